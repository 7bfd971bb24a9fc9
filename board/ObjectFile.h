#pragma once

#include <cstdint>
#include <string>

#include "board/BoardObject.h"

// Reads one object file into a zeroed record with every structural check of
// the format. On failure the record is left partly filled and reason, when
// given, says which check failed (for the board tool; the program only logs
// that the object could not be loaded).
bool ReadObjectFile(const char* path, BoardObject& object, std::string* reason = nullptr);
