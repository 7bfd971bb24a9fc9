#pragma once

#include <cstdint>
#include <string>

#include "board/BoardObject.h"

// Reads one object file into a zeroed record with every structural check of
// the format. On failure the record is left partly filled and reason, when
// given, says which check failed (for the board tool; the program only logs
// that the object could not be loaded).
bool ReadObjectFile(const char* path, BoardObject& object, std::string* reason = nullptr);

// As ReadObjectFile, for a reader that may read only so many bytes in all: a
// file larger than what is left of budget is not read (OverBudget), nothing
// allocated for it; a file read takes its size from the budget.
enum class ObjectFileRead { Read, Refused, OverBudget };
ObjectFileRead ReadObjectFileWithin(const char* path, BoardObject& object, std::uint64_t& budget);
