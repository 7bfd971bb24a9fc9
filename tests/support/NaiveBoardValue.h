#pragma once

#include <cstdint>

#include "core/Board.h"

// The 3BV as a player finds it: on a copy of the board (mines as laid, counts
// made afresh), open every closed cell with no mine beside it through the
// rules' own flood fill, one click each, then one click for every safe cell
// still closed. Slow and plain, to check the fast count against.
std::uint32_t ClicksToClear(const Board& board);
