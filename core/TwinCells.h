#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/Board.h"

// Pairs of twin cells: each touches every neighbour of the other, so no
// number ever tells a mine on one from a mine on the other, and a deal that
// puts one mine on such a pair cannot be won without a guess.
std::vector<std::pair<std::uint16_t, std::uint16_t>> TwinCells(const Board& board);
