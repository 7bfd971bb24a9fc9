#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board/NeighbourSearch.h"
#include "support/TestBoards.h"

namespace {

// The plain search: every other cell, in ascending order, compared corner by
// corner. Lists are kept whole, past the record's limit.
std::vector<std::vector<std::uint16_t>> PairwiseNeighbours(const std::vector<Cell>& cells) {
    std::vector<std::vector<std::uint16_t>> lists(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = 0; j < cells.size(); ++j) {
            bool shares = false;
            for (std::uint32_t a = 0; a < cells[i].vertexCount && !shares; ++a) {
                for (std::uint32_t b = 0; b < cells[j].vertexCount && !shares; ++b) {
                    shares = cells[i].corners[a] == cells[j].corners[b];
                }
            }
            if (i != j && shares) {
                lists[i].push_back(static_cast<std::uint16_t>(j));
            }
        }
    }
    return lists;
}

void ExpectSameAsPairwise(std::vector<Cell> cells, std::uint32_t vertexCount) {
    auto expected = PairwiseNeighbours(cells);
    NeighbourSummary summary =
        FindNeighbours(cells.data(), static_cast<std::uint32_t>(cells.size()), vertexCount);
    std::uint32_t largest = 0;
    std::int64_t firstOverfull = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& list = expected[i];
        largest = std::max(largest, static_cast<std::uint32_t>(list.size()));
        if (list.size() > MAX_NEIGHBOURS && firstOverfull < 0) {
            firstOverfull = static_cast<std::int64_t>(i);
        }
        std::size_t kept = std::min<std::size_t>(list.size(), MAX_NEIGHBOURS);
        ASSERT_EQ(cells[i].neighbourCount, kept) << "cell " << i;
        ASSERT_TRUE(std::equal(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(kept),
                               cells[i].neighbours))
            << "cell " << i;
    }
    EXPECT_EQ(summary.largest, largest);
    EXPECT_EQ(summary.firstOverfull, firstOverfull);
}

std::uint32_t VertexCount(const Board& board) {
    return static_cast<std::uint32_t>(board.vertices.size());
}

TEST(NeighbourSearch, MatchesThePairwiseSearchOnMadeBoards) {
    const std::vector<std::pair<const char*, Board>> boards = {
        {"cube", CubeBoard()},
        {"quad torus", QuadTorusBoard(7, 5)},
        {"triangle torus", TriangleTorusBoard(6, 9)},
        {"thin triangle torus", TriangleTorusBoard(3, 3)},
        {"ring", RingBoard(5)},
        {"ring of three", RingBoard(3)},
    };
    for (const auto& [name, board] : boards) {
        SCOPED_TRACE(name);
        ExpectSameAsPairwise(board.cells, VertexCount(board));
        // The test boards' own pairwise lists, which stop at the limit.
        std::vector<Cell> cells = board.cells;
        FindNeighbours(cells.data(), static_cast<std::uint32_t>(cells.size()), VertexCount(board));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            ASSERT_EQ(cells[i].neighbourCount, board.cells[i].neighbourCount);
            EXPECT_TRUE(std::equal(cells[i].neighbours,
                                   cells[i].neighbours + cells[i].neighbourCount,
                                   board.cells[i].neighbours));
        }
    }
}

TEST(NeighbourSearch, MatchesThePairwiseSearchOnRandomCells) {
    // Random corner lists over small vertex pools: repeated corners, cells
    // sharing two or more corners, isolated cells and overfull cells all occur.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto vertexCount = static_cast<std::uint32_t>(3 + random() % (seed % 3 == 0 ? 12 : 400));
        auto cellCount = static_cast<std::uint32_t>(1 + random() % 250);
        std::vector<Cell> cells(cellCount);
        for (Cell& cell : cells) {
            cell.vertexCount = static_cast<std::uint8_t>(3 + random() % 4);
            for (std::uint32_t k = 0; k < cell.vertexCount; ++k) {
                cell.corners[k] = static_cast<std::uint16_t>(random() % vertexCount);
            }
            // Stale entries past the corner count must not count.
            for (std::uint32_t k = cell.vertexCount; k < MAX_CORNERS; ++k) {
                cell.corners[k] = static_cast<std::uint16_t>(random() % vertexCount);
            }
        }
        ExpectSameAsPairwise(cells, vertexCount);
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(NeighbourSearch, HandlesNoCellsAndHighVertexIds) {
    EXPECT_EQ(FindNeighbours(nullptr, 0, 0).largest, 0u);
    std::vector<Cell> cells(2);
    for (Cell& cell : cells) {
        cell.vertexCount = 3;
    }
    cells[0].corners[0] = 65535;
    cells[0].corners[1] = 1;
    cells[0].corners[2] = 2;
    cells[1].corners[0] = 3;
    cells[1].corners[1] = 65535;
    cells[1].corners[2] = 4;
    FindNeighbours(cells.data(), 2, 65536);
    EXPECT_EQ(cells[0].neighbourCount, 1);
    EXPECT_EQ(cells[0].neighbours[0], 1);
    EXPECT_EQ(cells[1].neighbours[0], 0);
}

}  // namespace
