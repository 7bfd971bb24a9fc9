#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Solver.h"
#include "support/TestBoards.h"

namespace {

// A board that is only a neighbour graph: what the solver reads. Counts
// follow from the mines.
Board MakeGraph(std::uint32_t cells, const std::vector<std::pair<int, int>>& edges,
                const std::vector<int>& mines) {
    Board board;
    board.cells.resize(cells);
    board.cellCount = cells;
    for (auto [a, b] : edges) {
        Cell& first = board.cells[static_cast<std::size_t>(a)];
        Cell& second = board.cells[static_cast<std::size_t>(b)];
        first.neighbours[first.neighbourCount++] = static_cast<std::uint16_t>(b);
        second.neighbours[second.neighbourCount++] = static_cast<std::uint16_t>(a);
    }
    for (Cell& cell : board.cells) {
        std::sort(cell.neighbours, cell.neighbours + cell.neighbourCount);
    }
    for (int mine : mines) {
        Cell& cell = board.cells[static_cast<std::size_t>(mine)];
        cell.flags |= CELL_MINE;
        for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
            ++board.cells[cell.neighbours[k]].flags;
        }
    }
    return board;
}

std::uint32_t MinesOn(const Board& board) {
    return static_cast<std::uint32_t>(std::count_if(board.cells.begin(), board.cells.end(),
                                                    [](const Cell& c) { return c.IsMine(); }));
}

std::vector<std::uint16_t> Sorted(std::vector<std::uint16_t> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

const char* RuleName(ProofRule rule) {
    switch (rule) {
        case ProofRule::NumberSatisfied:
            return "satisfied";
        case ProofRule::NumberFull:
            return "full";
        case ProofRule::Pair:
            return "pair";
        case ProofRule::Piece:
            return "piece";
        case ProofRule::PieceAndCount:
            return "piece and count";
        case ProofRule::MineCount:
            return "mine count";
    }
    return "?";
}

}  // namespace

// One small position per rule: the first deduction that proves the cell
// follows the cheapest rule that proves it and names the numbers it reads.
TEST(Solver, ProvesEachRuleOnACraftedPosition) {
    struct Case {
        const char* name;
        std::uint32_t cells;
        std::vector<std::pair<int, int>> edges;
        std::vector<int> mines;
        std::vector<int> revealed;
        std::vector<int> knownMines;
        int cell;
        bool mine;
        ProofRule rule;
        std::vector<std::uint16_t> numbers;
        std::vector<std::uint16_t> proofMines;
    };
    // Cells 0 and 1 (and 2) are the numbers, the others closed.
    const Case cases[] = {
        // A 1 beside a known mine: its other cell is safe.
        {"satisfied",
         4,
         {{0, 2}, {0, 3}, {2, 3}},
         {2},
         {0},
         {2},
         3,
         false,
         ProofRule::NumberSatisfied,
         {0},
         {2}},
        // A 2 with two closed cells: both mines.
        {"full",
         4,
         {{0, 2}, {0, 3}, {1, 2}},
         {2, 3},
         {0, 1},
         {},
         3,
         true,
         ProofRule::NumberFull,
         {0},
         {}},
        // The 1-2 pattern: the 2 needs one mine more than the shared cells can
        // give (the 1's share), so its own cell is a mine...
        {"pair mine",
         6,
         {{0, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4}, {1, 5}},
         {3, 5},
         {0, 1},
         {},
         5,
         true,
         ProofRule::Pair,
         {1, 0},
         {}},
        // ... and once it is known, the 1's mine lies in the shared cells.
        {"pair safe",
         6,
         {{0, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4}, {1, 5}},
         {3, 5},
         {0, 1},
         {5},
         2,
         false,
         ProofRule::Pair,
         {1, 0},
         {5}},
        // Three numbers: the 2 takes one mine from each side, so the cell the
        // two 1s share is safe; no two numbers alone show it.
        {"piece",
         8,
         {{0, 3}, {0, 4}, {0, 5}, {1, 5}, {1, 6}, {1, 7}, {2, 3}, {2, 4}, {2, 6}, {2, 7}},
         {3, 6},
         {0, 1, 2},
         {},
         5,
         false,
         ProofRule::Piece,
         {0, 1, 2},
         {}},
        // Locally one mine (the middle) or two (the ends); one mine is left.
        {"piece and count",
         5,
         {{0, 2}, {0, 3}, {1, 3}, {1, 4}},
         {3},
         {0, 1},
         {},
         2,
         false,
         ProofRule::PieceAndCount,
         {0, 1},
         {}},
        // The one mine is beside the 1, so the cell no number touches is safe.
        {"mine count",
         4,
         {{0, 1}, {0, 2}, {1, 3}, {2, 3}},
         {1},
         {0},
         {},
         3,
         false,
         ProofRule::MineCount,
         {0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board = MakeGraph(c.cells, c.edges, c.mines);
        Solver solver(board, MinesOn(board));
        for (int cell : c.revealed) {
            solver.Reveal(static_cast<std::uint16_t>(cell));
        }
        for (int cell : c.knownMines) {
            solver.SetMine(static_cast<std::uint16_t>(cell));
        }
        Deduction deduction;
        bool found = false;
        while (solver.Next(deduction) == SolverOutcome::Found) {
            if (std::find(deduction.cells.begin(), deduction.cells.end(), c.cell) !=
                deduction.cells.end()) {
                found = true;
                break;
            }
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(deduction.mine, c.mine);
        EXPECT_STREQ(RuleName(deduction.rule), RuleName(c.rule));
        EXPECT_EQ(c.rule == ProofRule::Pair ? deduction.numbers : Sorted(deduction.numbers),
                  c.numbers);
        EXPECT_EQ(Sorted(deduction.knownMines), c.proofMines);
    }
}

// Checks the solver against trying every layout of the closed cells: it
// proves exactly the cells that are the same in every layout that fits the
// numbers and the mine total, and each of them rightly.
TEST(Solver, FindsExactlyWhatEveryFittingLayoutAgreesOn) {
    // QUARVEL_TEST_SEED deals a reported failure again.
    const char* given = std::getenv("QUARVEL_TEST_SEED");
    const std::uint32_t seed = given != nullptr
                                   ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10))
                                   : std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto cells = static_cast<std::uint32_t>(4 + random() % 11);
        std::vector<std::pair<int, int>> edges;
        std::vector<int> degree(cells, 0);
        const auto density = static_cast<std::uint32_t>(2 + random() % 4);
        for (std::uint32_t a = 0; a < cells; ++a) {
            for (std::uint32_t b = a + 1; b < cells; ++b) {
                if (random() % 8 < density && degree[a] < 15 && degree[b] < 15) {
                    edges.emplace_back(a, b);
                    ++degree[a];
                    ++degree[b];
                }
            }
        }
        // As the placement rule does, no cell counts more than 7 mines: the
        // count is read from three bits.
        std::vector<int> mines;
        std::vector<int> minesAround(cells, 0);
        for (std::uint32_t c = 0; c < cells; ++c) {
            bool full = false;
            for (auto [a, b] : edges) {
                if ((a == static_cast<int>(c) && minesAround[static_cast<std::size_t>(b)] >= 7) ||
                    (b == static_cast<int>(c) && minesAround[static_cast<std::size_t>(a)] >= 7)) {
                    full = true;
                }
            }
            if (random() % 4 == 0 && !full) {
                mines.push_back(static_cast<int>(c));
                for (auto [a, b] : edges) {
                    if (a == static_cast<int>(c)) {
                        ++minesAround[static_cast<std::size_t>(b)];
                    } else if (b == static_cast<int>(c)) {
                        ++minesAround[static_cast<std::size_t>(a)];
                    }
                }
            }
        }
        Board board = MakeGraph(cells, edges, mines);
        const std::uint32_t total = MinesOn(board);
        Solver solver(board, total);
        std::vector<int> known(cells, 0);  // 1 revealed, 2 known mine
        for (std::uint32_t c = 0; c < cells; ++c) {
            auto pick = random() % 3;
            if (pick == 0 && !board.cells[c].IsMine()) {
                solver.Reveal(static_cast<std::uint16_t>(c));
                known[c] = 1;
            } else if (pick == 1 && board.cells[c].IsMine() && random() % 2 == 0) {
                solver.SetMine(static_cast<std::uint16_t>(c));
                known[c] = 2;
            }
        }
        // The reference: every layout of the closed cells.
        std::vector<std::uint16_t> closed;
        for (std::uint32_t c = 0; c < cells; ++c) {
            if (known[c] == 0) {
                closed.push_back(static_cast<std::uint16_t>(c));
            }
        }
        std::vector<int> everMine(cells, 0);
        std::vector<int> everSafe(cells, 0);
        for (std::uint32_t layout = 0; layout < (1u << closed.size()); ++layout) {
            std::vector<int> mine(cells, 0);
            std::uint32_t count = 0;
            for (std::uint32_t c = 0; c < cells; ++c) {
                mine[c] = known[c] == 2 ? 1 : 0;
                count += static_cast<std::uint32_t>(mine[c]);
            }
            for (std::size_t i = 0; i < closed.size(); ++i) {
                if ((layout >> i) & 1u) {
                    mine[closed[i]] = 1;
                    ++count;
                }
            }
            bool fits = count == total;
            for (std::uint32_t c = 0; c < cells && fits; ++c) {
                if (known[c] != 1) {
                    continue;
                }
                std::uint32_t around = 0;
                for (std::uint32_t k = 0; k < board.cells[c].neighbourCount; ++k) {
                    around += static_cast<std::uint32_t>(mine[board.cells[c].neighbours[k]]);
                }
                fits = around == board.cells[c].Count();
            }
            if (fits) {
                for (std::uint16_t c : closed) {
                    (mine[c] != 0 ? everMine : everSafe)[c] = 1;
                }
            }
        }
        std::set<std::uint16_t> expected;
        for (std::uint16_t c : closed) {
            if (everMine[c] != everSafe[c]) {
                expected.insert(c);
            }
        }
        std::set<std::uint16_t> proven;
        Deduction deduction;
        while (solver.Next(deduction) == SolverOutcome::Found) {
            for (std::uint16_t c : deduction.cells) {
                EXPECT_EQ(deduction.mine, board.cells[c].IsMine()) << "cell " << c;
                proven.insert(c);
            }
        }
        EXPECT_EQ(proven, expected);
        if (HasFailure()) {
            std::string shown =
                "cells " + std::to_string(cells) + ", mines " + std::to_string(total) + ", edges";
            for (auto [a, b] : edges) {
                shown += " " + std::to_string(a) + "-" + std::to_string(b);
            }
            shown += ", known";
            for (std::uint32_t c = 0; c < cells; ++c) {
                shown += " " + std::to_string(known[c]) + (board.cells[c].IsMine() ? "*" : "");
            }
            ADD_FAILURE() << shown;
            break;
        }
    }
}

TEST(Solver, SolvesFromTheFirstCellOrSaysAGuessIsNeeded) {
    struct Case {
        const char* name;
        Board board;
        std::vector<int> mines;
        std::uint16_t start;
        SolverOutcome outcome;
    };
    Case cases[] = {
        // The flood stops at the two 1s beside the mine, which each see it alone.
        {"ring", RingBoard(10), {5}, 0, SolverOutcome::Found},
        // Opposite faces of a cube touch the same four faces: a mine on one
        // of them can never be told from a mine on the other.
        {"cube twins", CubeBoard(), {0}, 2, SolverOutcome::Stuck},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Cell& cell : c.board.cells) {
            cell.flags = 0;
        }
        for (int mine : c.mines) {
            Cell& cell = c.board.cells[static_cast<std::size_t>(mine)];
            cell.flags |= CELL_MINE;
            for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
                ++c.board.cells[cell.neighbours[k]].flags;
            }
        }
        EXPECT_EQ(SolveFrom(c.board, MinesOn(c.board), c.start), c.outcome);
    }
}

// A piece that would need more work than the budget allows is reported, not
// reasoned about half-way.
TEST(Solver, ReportsAPieceBeyondItsBudget) {
    // One 5 among ten closed cells: 252 arrangements.
    std::vector<std::pair<int, int>> edges;
    for (int c = 1; c <= 10; ++c) {
        edges.emplace_back(0, c);
    }
    Board board = MakeGraph(11, edges, {1, 2, 3, 4, 5});
    SolverBudget tiny;
    tiny.pieceSteps = 4;
    for (SolverBudget budget : {tiny, SolverBudget{}}) {
        Solver solver(board, 5, budget);
        solver.Reveal(0);
        Deduction deduction;
        EXPECT_EQ(solver.Next(deduction),
                  budget.pieceSteps == 4 ? SolverOutcome::TooLarge : SolverOutcome::Stuck);
    }
}

// A position the random check once found wanting: every cell that the
// numbers and the mine total settle is proven.
TEST(Solver, ProvesEverySettledCellOfAFoundPosition) {
    const std::vector<std::pair<int, int>> edges = {
        {0, 2},  {0, 5},   {0, 6},   {0, 8},   {0, 9},  {0, 11}, {0, 12}, {0, 13}, {1, 2},  {1, 3},
        {1, 5},  {1, 7},   {1, 8},   {1, 9},   {2, 3},  {2, 4},  {2, 8},  {2, 13}, {3, 4},  {3, 6},
        {3, 8},  {3, 9},   {3, 13},  {4, 7},   {4, 9},  {4, 10}, {4, 11}, {4, 13}, {5, 6},  {5, 7},
        {5, 8},  {5, 12},  {5, 13},  {6, 7},   {6, 8},  {6, 9},  {6, 10}, {6, 11}, {6, 12}, {6, 13},
        {7, 9},  {7, 10},  {7, 12},  {7, 13},  {8, 9},  {8, 10}, {8, 13}, {9, 10}, {9, 11}, {9, 12},
        {9, 13}, {10, 11}, {10, 12}, {10, 13}, {12, 13}};
    Board board = MakeGraph(14, edges, {3, 4, 10});
    Solver solver(board, 3);
    for (int c : {1, 2, 5, 8, 11, 13}) {
        solver.Reveal(static_cast<std::uint16_t>(c));
    }
    solver.SetMine(3);
    std::set<std::uint16_t> proven;
    Deduction deduction;
    while (solver.Next(deduction) == SolverOutcome::Found) {
        proven.insert(deduction.cells.begin(), deduction.cells.end());
    }
    EXPECT_EQ(proven, (std::set<std::uint16_t>{0, 4, 6, 7, 9, 10, 12}));
}
