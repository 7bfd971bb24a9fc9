/*
 * Finds pairs of cells that have the same neighbours once the two cells themselves are left out.
 * For each cell it collects the neighbours of its neighbours as candidates, removes repeats and
 * compares the two lists; a cell with no neighbours is therefore never paired.
 */
#include "core/TwinCells.h"

#include <algorithm>

namespace {

std::vector<std::uint16_t> NeighboursBut(const Cell& cell, std::uint16_t leave) {
    std::vector<std::uint16_t> list;
    for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
        if (cell.neighbours[k] != leave) {
            list.push_back(cell.neighbours[k]);
        }
    }
    return list;
}

}  // namespace

std::vector<std::pair<std::uint16_t, std::uint16_t>> TwinCells(const Board& board) {
    const std::uint32_t count =
        std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
    std::vector<std::pair<std::uint16_t, std::uint16_t>> twins;
    std::vector<std::uint16_t> candidates;
    for (std::uint32_t a = 0; a < count; ++a) {
        // A twin shares every neighbour, so it is a neighbour's neighbour.
        candidates.clear();
        const Cell& cell = board.cells[a];
        for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
            const Cell& around = board.cells[cell.neighbours[k]];
            for (std::uint32_t j = 0; j < around.neighbourCount; ++j) {
                // Taking higher indices alone reports a pair once, lower cell first, and keeps a
                // cell from matching itself.
                if (around.neighbours[j] > a) {
                    candidates.push_back(around.neighbours[j]);
                }
            }
        }
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        const auto self = static_cast<std::uint16_t>(a);
        for (std::uint16_t b : candidates) {
            // Touching twins list each other: 4 with 3, 5, 7 and 5 with 3, 4, 7 both reduce to 3,
            // 7. The comparison depends on order, so shared neighbours must be listed in the same
            // sequence.
            if (NeighboursBut(cell, b) == NeighboursBut(board.cells[b], self)) {
                twins.emplace_back(self, b);
            }
        }
    }
    return twins;
}
