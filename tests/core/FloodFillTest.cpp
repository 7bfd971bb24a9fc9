/*
 * Compares the fill behind Rules::OpenCell with a small recursive model of the same rules. Both
 * get identical copies of a randomly dealt board and open the same start cell; then every cell's
 * flags, the selection, the state and the number of victories must agree. A second test opens a
 * board of 65,535 cells with one call, which the recursive model could not be relied on to
 * survive.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/Rules.h"
#include "support/RecordingHost.h"
#include "support/TestBoards.h"

namespace {

// The opening exactly as the rules describe it, recursion and all, with the
// end check after every opened cell. Slow, but plainly right.
struct ReferenceGame {
    Board board;
    std::uint32_t state = GAME_RUNNING;
    std::int32_t selectedCell = -1;
    int victories = 0;

    // Won when every mine is flagged and every other cell open. Clearing state makes the calls
    // from the outer levels of the recursion return at once, so a victory is counted once.
    void CheckEnd() {
        if (state == 0)
            return;
        for (const Cell& cell : board.cells) {
            if (cell.IsMine() ? !cell.IsFlagged() : !cell.IsOpened())
                return;
        }
        state = 0;
        ++victories;
    }

    void Open(int index) {
        if (state == 0)
            return;
        // Set before the flag check, so a flagged neighbour takes the selection although it stays
        // closed. Once the game has ended, the return above keeps the selection where the victory
        // found it.
        selectedCell = index;
        Cell& cell = board.cells[static_cast<std::size_t>(index)];
        if (!cell.IsOpened()) {
            if (cell.IsFlagged())
                return;
            cell.flags |= CELL_OPENED;
            if (cell.Count() == 0) {
                for (int k = 0; k < cell.neighbourCount; ++k) {
                    if (!board.cells[cell.neighbours[k]].IsOpened()) {
                        Open(cell.neighbours[k]);
                    }
                }
            }
        }
        CheckEnd();
    }
};

void DealRandomly(Board& board, std::mt19937& random, double density, double flagged,
                  bool flagExactly) {
    std::bernoulli_distribution mine(density), flag(flagged);
    for (Cell& cell : board.cells) {
        cell.flags = mine(random) ? CELL_MINE : 0;
    }
    // Needs a second pass, since a count is right only when all the mines around the cell have
    // been laid.
    for (Cell& cell : board.cells) {
        for (int k = 0; k < cell.neighbourCount; ++k) {
            cell.flags = static_cast<std::uint16_t>(
                cell.flags + (board.cells[cell.neighbours[k]].IsMine() ? 1 : 0));
        }
        cell.flags &= static_cast<std::uint16_t>(~CELL_COUNT_MASK | 7);
        if (flagExactly ? cell.IsMine() : flag(random)) {
            cell.flags |= CELL_FLAG;
        }
    }
}

}  // namespace

// The explicit-stack fill must open the same cells, leave the same selection
// and end the game at the same moment as the recursive description.
TEST(FloodFill, MatchesTheRecursiveOpeningOnSeededBoards) {
    const Board shapes[] = {TriangleTorusBoard(30, 30), QuadTorusBoard(25, 40)};
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        const Board& shape = shapes[seed % 2];
        // The remainders mix the settings: seed 12 gets triangles, the low density and exact
        // flags, so one opening may flood the board and win. Exact flags need an even seed and
        // thus occur on triangles only.
        double density = (seed % 3 == 0) ? 0.002 : 0.03;
        bool flagExactly = seed % 4 == 0;

        ReferenceGame reference;
        reference.board = shape;
        DealRandomly(reference.board, random, density, 0.05, flagExactly);
        Board board = reference.board;

        RecordingHost host;
        PlayState game;
        game.board = &board;
        game.host = &host;
        game.state = GAME_RUNNING;
        std::uniform_int_distribution<int> pick(0, static_cast<int>(board.cellCount) - 1);
        int start = pick(random);
        // Opening a flagged cell would test nothing, and the model has no rule for losing on a
        // mine, so the start moves on, wrapping at the end, to a cell that is neither.
        while (board.cells[static_cast<std::size_t>(start)].IsMine() ||
               board.cells[static_cast<std::size_t>(start)].IsFlagged()) {
            start = (start + 1) % static_cast<int>(board.cellCount);
        }

        reference.Open(start);
        Rules::OpenCell(game, start);
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (std::uint32_t i = 0; i < board.cellCount; ++i) {
            ASSERT_EQ(board.cells[i].flags, reference.board.cells[i].flags) << "cell " << i;
        }
        EXPECT_EQ(game.selectedCell, reference.selectedCell);
        EXPECT_EQ(game.state, reference.state);
        // Catches a victory announced twice during the fill, which the final flags and state would
        // not show.
        EXPECT_EQ(host.Count("play 0"), reference.victories);
    }
}

// 65,535 cells opened by one click: a recursive fill would overflow the stack.
TEST(FloodFill, OpensTheLargestBoardWithoutRecursion) {
    Board board = QuadTorusBoard(255, 257);
    ASSERT_EQ(board.cellCount, 65535u);
    // Without mines every count is 0, so the fill must pass through every cell, and opening the
    // last one wins because no mine is left to flag.
    for (Cell& cell : board.cells) {
        cell.flags = 0;
    }
    PlayState game;
    game.board = &board;
    game.state = GAME_RUNNING;
    Rules::OpenCell(game, 0);
    for (const Cell& cell : board.cells) {
        ASSERT_TRUE(cell.IsOpened());
    }
    EXPECT_EQ(game.face, FACE_WON);
}
