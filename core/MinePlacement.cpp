/*
 * Works out how many mines a board gets and lays them through the cells' neighbour lists. A cell's
 * flags word holds the mine bit and, in its low bits, the count of mines around it, so each mine
 * laid raises the flags of its neighbours by one. SafeZone gives one byte per cell, the form
 * PlaceMines takes as keepClear.
 */
#include "core/MinePlacement.h"

#include <algorithm>

namespace {

double Density(std::uint32_t level) {
    switch (level) {
        case 1:
            return 0.10;
        case 2:
            return 0.15;
        default:
            return 0.05;
    }
}

bool Refused(const Board& board, std::uint32_t index, const std::vector<std::uint8_t>* keepClear) {
    const Cell& cell = board.cells[index];
    if (cell.IsMine() || (keepClear != nullptr && (*keepClear)[index] != 0)) {
        return true;
    }
    // A mine here would raise each neighbour's count by one, so a neighbour at 7 would reach 8.
    for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
        if ((board.cells[cell.neighbours[k]].flags & CELL_COUNT_MASK) >= 7) {
            return true;
        }
    }
    return false;
}

std::uint32_t UsableCells(const Board& board) {
    return std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
}

}  // namespace

std::uint32_t MineCountFor(std::uint32_t cells, std::uint32_t level) {
    // At level 2, 25 cells give 3.75, cut to 3. At level 1, 5 cells give 0.5, cut to 0 and raised
    // to 1 below.
    auto mines = static_cast<std::uint32_t>(static_cast<double>(cells) * Density(level));
    return cells >= 2 ? std::max<std::uint32_t>(mines, 1) : mines;
}

std::uint32_t PlaceMines(Board& board, Random& random, std::uint32_t attempts,
                         const std::vector<std::uint8_t>* keepClear) {
    const std::uint32_t count = UsableCells(board);
    for (std::uint32_t i = 0; i < count; ++i) {
        board.cells[i].flags &= static_cast<std::uint16_t>(~(CELL_MINE | CELL_COUNT_MASK));
    }
    if (count == 0) {
        return 0;
    }
    std::uint32_t placed = 0;
    for (std::uint32_t attempt = 0; attempt < attempts; ++attempt) {
        // Drawn once per attempt even if every cell is then refused, so the draws used depend on
        // attempts alone.
        std::uint32_t start = static_cast<std::uint32_t>(random.Next()) % count;
        for (std::uint32_t probe = 0; probe < count; ++probe) {
            std::uint32_t index = (start + probe) % count;
            if (Refused(board, index, keepClear)) {
                continue;
            }
            Cell& cell = board.cells[index];
            cell.flags |= CELL_MINE;
            for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
                ++board.cells[cell.neighbours[k]].flags;
            }
            ++placed;
            break;
        }
    }
    return placed;
}

std::vector<std::uint8_t> SafeZone(const Board& board, std::uint16_t start, std::uint32_t mines) {
    const std::uint32_t count = UsableCells(board);
    std::vector<std::uint8_t> zone(count, 0);
    if (start >= count) {
        return zone;
    }
    zone[start] = 1;
    const Cell& cell = board.cells[start];
    // With 9 cells and 3 neighbours, 5 mines still fit outside the zone (1 + 3 + 5 = 9); with 6,
    // only the start stays clear.
    if (count >= 1u + cell.neighbourCount + mines) {
        for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
            zone[cell.neighbours[k]] = 1;
        }
    }
    return zone;
}
