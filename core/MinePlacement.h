#pragma once

#include <cstdint>
#include <vector>

#include "core/Board.h"
#include "core/Random.h"

// The number of mines a board of that many cells gets at a level: the level's
// share of the cells, cut toward zero, but never none on a board of two cells
// or more, so that no game is won by its first click.
std::uint32_t MineCountFor(std::uint32_t cells, std::uint32_t level);

// Clears every mine and count, then makes that many placement attempts with
// the program's placement rule: each draws one number, starts there and
// probes on to the first cell that is not a mine, has no neighbour that
// already counts 7, and is not kept clear. Returns the mines placed, which
// falls short of the attempts only where every cell is refused.
std::uint32_t PlaceMines(Board& board, Random& random, std::uint32_t attempts,
                         const std::vector<std::uint8_t>* keepClear = nullptr);

// The cells a safe start keeps free of mines around the first opened cell:
// the cell and its neighbours, or the cell alone on a board too small to take
// the mines elsewhere.
std::vector<std::uint8_t> SafeZone(const Board& board, std::uint16_t start, std::uint32_t mines);
