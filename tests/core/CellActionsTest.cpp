/*
 * Checks how opening, marking, chording, pressing, pausing and ticking change the cells, the game
 * state, the face and the calls the host receives. Each test starts on a 6 x 6 torus, lays its
 * mines with Arrange, often sets flag bits directly on cells so that no rule runs yet, then calls
 * Rules and reads the results back. An arranged game has both GAME_RUNNING and GAME_WAITING set,
 * and the first accepted action takes GAME_WAITING away. Game, board and host are shared within a
 * test, so the table-driven tests call Arrange again for each case.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/core/GameFixture.h"

namespace {

// On a 6 x 6 torus of quadrilaterals every cell has the eight cells around
// it as neighbours, like a wrapped classic grid.
int At6(int row, int column) {
    // Adding 6 before the remainder keeps it from going negative for coordinates down to -6:
    // At6(-1, 6) gives 5 * 6 + 0 = 30, the first cell of the last row.
    return ((row + 6) % 6) * 6 + (column + 6) % 6;
}

}  // namespace

class Actions : public GameFixture {
  protected:
    void SetUp() override { Use(QuadTorusBoard(6, 6)); }
};

TEST_F(Actions, FloodFillStopsAtAFlaggedSafeCellAndGoesAroundIt) {
    // With one mine at (0,0), only the eight cells around it count 1 and all other safe cells
    // count 0, so the fill can reach 34 cells: 36 less the mine and the flagged one.
    Arrange({At6(0, 0)});
    At(At6(3, 3)).flags |= CELL_FLAG;  // a wrong flag in the middle of the zero area
    ASSERT_EQ(Rules::OpenCell(game, At6(3, 2)), 1u);
    for (int i = 0; i < 36; ++i) {
        if (i == At6(0, 0) || i == At6(3, 3)) {
            EXPECT_FALSE(Opened(i)) << i;
        } else {
            EXPECT_TRUE(Opened(i)) << i;
        }
    }
    EXPECT_TRUE(At(At6(3, 3)).IsFlagged());
    EXPECT_EQ(game.state, GAME_RUNNING) << "an unflagged mine is left";
}

TEST_F(Actions, OpeningAMineLosesAndRevealsMinesAndWrongFlags) {
    Arrange({At6(0, 0), At6(2, 2), At6(4, 4)});
    At(At6(2, 2)).flags |= CELL_FLAG;      // right flag: stays closed
    At(At6(3, 0)).flags |= CELL_FLAG;      // wrong flag: opened, keeps the flag
    At(At6(5, 5)).flags |= CELL_QUESTION;  // safe and marked: stays as it is
    // Drops GAME_WAITING, so the loss is checked in a game already under way; the next test covers
    // a loss on the first action.
    game.state = GAME_RUNNING;
    host.now = 777;
    ASSERT_EQ(Rules::OpenCell(game, At6(0, 0)), 1u);

    // The mask leaves out the count and mark bits, so only the three bits named here decide the
    // result.
    EXPECT_EQ(At(At6(0, 0)).flags & (CELL_OPENED | CELL_EXPLODED | CELL_MINE),
              CELL_OPENED | CELL_EXPLODED | CELL_MINE);
    EXPECT_TRUE(Opened(At6(4, 4)));
    EXPECT_FALSE(At(At6(4, 4)).flags & CELL_EXPLODED);
    EXPECT_FALSE(Opened(At6(2, 2)));
    EXPECT_TRUE(At(At6(2, 2)).IsFlagged());
    EXPECT_EQ(At(At6(3, 0)).flags & (CELL_OPENED | CELL_FLAG), CELL_OPENED | CELL_FLAG);
    EXPECT_FALSE(Opened(At6(5, 5)));
    EXPECT_FALSE(Opened(At6(1, 3)));
    // The loss opens the unflagged mine at (4,4) too, but only the clicked mine may carry
    // CELL_EXPLODED.
    int exploded = 0;
    for (const Cell& cell : board.cells) {
        exploded += (cell.flags & CELL_EXPLODED) ? 1 : 0;
    }
    EXPECT_EQ(exploded, 1);
    EXPECT_EQ(game.state, 0u);
    EXPECT_EQ(game.face, FACE_LOST);
    EXPECT_EQ(board.animation, ANIM_EXPLODING);
    EXPECT_EQ(board.animationStart, 777u);
    // Compares the whole list, so an extra call, a lacking one or another order fails as well.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"stop 1", "play 3", "timer stop", "face", "counter"}));

    // After the loss every action does nothing.
    EXPECT_EQ(Rules::OpenCell(game, At6(1, 3)), 0u);
    EXPECT_EQ(Rules::MarkCell(game, At6(1, 3)), 0u);
    Rules::Tick(game);
    EXPECT_EQ(game.clock, 0u);
}

TEST_F(Actions, FirstActionCanLoseAtOnceAndTheClockStaysAtZero) {
    Arrange({At6(1, 1)});
    Rules::OpenCell(game, At6(1, 1));
    EXPECT_EQ(game.face, FACE_LOST);
    EXPECT_EQ(board.animation, ANIM_EXPLODING);
    // Even an action that ends the game at once counts as the first one, and the first action
    // clears CELL_FRESH on the whole board, not just on the clicked cell.
    for (const Cell& cell : board.cells) {
        EXPECT_FALSE(cell.flags & CELL_FRESH);
    }
    Rules::Tick(game);
    EXPECT_EQ(game.clock, 0u);
}

TEST_F(Actions, FlaggedCellDoesNotOpenQuestionMarkedCellOpensAndKeepsItsMark) {
    Arrange({At6(0, 0)});
    At(At6(0, 1)).flags |= CELL_FLAG;
    At(At6(1, 1)).flags |= CELL_QUESTION;
    EXPECT_EQ(Rules::OpenCell(game, At6(0, 1)), 0u);
    EXPECT_FALSE(Opened(At6(0, 1)));
    EXPECT_EQ(Rules::OpenCell(game, At6(1, 1)), 1u);
    EXPECT_EQ(At(At6(1, 1)).flags & (CELL_OPENED | CELL_QUESTION), CELL_OPENED | CELL_QUESTION);
}

TEST_F(Actions, InvalidIndicesAndEmptyBoardsAreRefused) {
    Arrange({});
    // -1 lies just below the valid range 0 to 35 and 36 just above it.
    for (int index : {-1, 36, 1000}) {
        EXPECT_EQ(Rules::OpenCell(game, index), 0u);
        EXPECT_EQ(Rules::MarkCell(game, index), 0u);
        EXPECT_EQ(Rules::Chord(game, index), 0u);
    }
    EXPECT_EQ(game.state, GAME_RUNNING | GAME_WAITING) << "a refused action is no first action";
    Board empty;
    empty.vertices.push_back({0, 0, 0});
    Use(empty);
    // A state of 0 would already make every action do nothing; a nonzero one leaves the lack of
    // cells as the reason for the refusals, since even index 0 is out of range here.
    game.state = 3;
    EXPECT_EQ(Rules::OpenCell(game, 0), 0u);
    EXPECT_EQ(Rules::PressCell(game), 0u);
    EXPECT_EQ(Rules::ReleaseCells(game), 0u);
}

TEST_F(Actions, APausedGameTakesNoActionAndItsClockStands) {
    // The second mine keeps the game alive. With (0,0) flagged as the only mine, opening (3,3)
    // below would flood the rest of the board and win, and the last Tick would no longer move the
    // clock.
    Arrange({At6(0, 0), At6(0, 3)});
    EXPECT_FALSE(Rules::SetPaused(game, true)) << "nothing is in play before the first move";
    // Marking is the first action, which puts the game in play; before it SetPaused refuses.
    ASSERT_EQ(Rules::MarkCell(game, At6(0, 0)), 1u);
    ASSERT_TRUE(Rules::InPlay(game));
    At(At6(4, 4)).flags |= CELL_PRESSED;
    ASSERT_TRUE(Rules::SetPaused(game, true));
    EXPECT_FALSE(At(At6(4, 4)).flags & CELL_PRESSED) << "a pressed cell goes up";
    EXPECT_EQ(Rules::OpenCell(game, At6(3, 3)), 0u);
    EXPECT_EQ(Rules::MarkCell(game, At6(3, 3)), 0u);
    EXPECT_EQ(Rules::Chord(game, At6(0, 1)), 0u);
    EXPECT_FALSE(Opened(At6(3, 3)));
    const std::uint32_t clock = game.clock;
    Rules::Tick(game);
    EXPECT_EQ(game.clock, clock);
    ASSERT_TRUE(Rules::SetPaused(game, false));
    EXPECT_EQ(Rules::OpenCell(game, At6(3, 3)), 1u);
    Rules::Tick(game);
    EXPECT_EQ(game.clock, clock + 1);
}

TEST_F(Actions, MarkCyclesWithAndWithoutQuestionMarks) {
    struct Case {
        std::uint32_t marks;
        std::uint16_t before;
        std::uint16_t after;
        int counterChange;
    };
    // The counter goes down by one when a flag is set and up by one when it is taken away; a
    // question mark never counts. With marks at 1 the cycle is none, flag, question, none; with
    // other values the flag goes straight to none.
    const Case cases[] = {
        {1, 0, CELL_FLAG, -1},
        {1, CELL_FLAG, CELL_QUESTION, +1},
        {1, CELL_QUESTION, 0, 0},
        {0, 0, CELL_FLAG, -1},
        {0, CELL_FLAG, 0, +1},
        {0, CELL_QUESTION, 0, 0},  // left over from before marks were switched off
        {7, CELL_FLAG, 0, +1},     // only exactly 1 enables question marks
    };
    for (const Case& c : cases) {
        Arrange({At6(0, 0)});
        game.marks = c.marks;
        // Setting the bit directly leaves minesLeft alone, so the change is measured against the
        // value read next and not against the number of mines.
        At(At6(2, 2)).flags |= c.before;
        std::int32_t left = game.minesLeft;
        EXPECT_EQ(Rules::MarkCell(game, At6(2, 2)), 1u);
        EXPECT_EQ(At(At6(2, 2)).flags & (CELL_FLAG | CELL_QUESTION), c.after)
            << "marks " << c.marks << " from " << c.before;
        EXPECT_EQ(game.minesLeft - left, c.counterChange);
        // The host is asked to update the counter only when the number changes. The check needs a
        // call log that starts empty in each case, as the second case logs a "counter" and the
        // third must not.
        EXPECT_EQ(host.Has("counter"), c.counterChange != 0);
        EXPECT_EQ(game.selectedCell, At6(2, 2));
    }
}

TEST_F(Actions, MarkingAnOpenedCellChangesNothingButMovesTheSelection) {
    Arrange({At6(0, 0)});
    Rules::OpenCell(game, At6(3, 3));
    // Clears what OpenCell left in the selection, so that the value found at the end can only come
    // from MarkCell.
    game.selectedCell = -1;
    std::uint16_t before = At(At6(3, 3)).flags;
    EXPECT_EQ(Rules::MarkCell(game, At6(3, 3)), 1u);
    EXPECT_EQ(At(At6(3, 3)).flags, before);
    EXPECT_EQ(game.selectedCell, At6(3, 3));
}

TEST_F(Actions, ChordOpensOnlyWhenTheFlagsMatchTheCount) {
    // (2,2) counts two mines, (1,1) and (3,3).
    struct Case {
        std::vector<int> flags;
        bool opens;
        bool loses;
    };
    // The rule compares the number of flags with the count and not their places: two flags on
    // (1,1) and (1,2) match the 2, so the chord opens the unflagged mine at (3,3) and loses. One
    // flag does not match and merely presses the neighbours.
    const Case cases[] = {
        {{At6(1, 1), At6(3, 3)}, true, false},
        {{At6(1, 1)}, false, false},
        {{At6(1, 1), At6(1, 2)}, true, true},  // one wrong flag: the other mine opens
    };
    for (const Case& c : cases) {
        Arrange({At6(1, 1), At6(3, 3), At6(5, 5)});  // (5,5) keeps the game from being won
        Rules::OpenCell(game, At6(2, 2));
        ASSERT_EQ(At(At6(2, 2)).Count(), 2u);
        for (int flag : c.flags) {
            At(flag).flags |= CELL_FLAG;
        }
        EXPECT_EQ(Rules::Chord(game, At6(2, 2)), 1u);
        std::set<int> flagged(c.flags.begin(), c.flags.end());
        // A lost case skips the loop, because the loss also opens the wrongly flagged (1,2), which
        // the check for flagged neighbours would reject.
        for (int k = 0; k < At(At6(2, 2)).neighbourCount && !c.loses; ++k) {
            int n = At(At6(2, 2)).neighbours[k];
            if (flagged.count(n) != 0) {
                EXPECT_FALSE(Opened(n));
                continue;
            }
            EXPECT_EQ(Opened(n), c.opens) << n;
            EXPECT_EQ((At(n).flags & CELL_PRESSED) != 0, !c.opens) << n;
        }
        // Without a loss the face stays pressed even after the chord has opened cells; it is
        // ReleaseCells that sets it back.
        EXPECT_EQ(game.face, c.loses ? FACE_LOST : FACE_PRESSED);
        int exploded = 0;
        for (const Cell& cell : board.cells) {
            exploded += (cell.flags & CELL_EXPLODED) ? 1 : 0;
        }
        EXPECT_EQ(exploded, c.loses ? 1 : 0);
        EXPECT_EQ(game.selectedCell, At6(2, 2));
    }
}

TEST_F(Actions, ChordOnAClosedCellPressesItAndItsClosedNeighbours) {
    Arrange({At6(0, 0)});
    At(At6(2, 3)).flags |= CELL_FLAG;
    Rules::Chord(game, At6(2, 2));
    EXPECT_TRUE(At(At6(2, 2)).flags & CELL_PRESSED);
    EXPECT_TRUE(At(At6(1, 1)).flags & CELL_PRESSED);
    EXPECT_FALSE(At(At6(2, 3)).flags & CELL_PRESSED) << "flagged cells are not pressed";
    // (4,4) is two steps from (2,2) and so outside its neighbourhood.
    EXPECT_FALSE(At(At6(4, 4)).flags & CELL_PRESSED);
    Rules::ReleaseCells(game);
    for (const Cell& cell : board.cells) {
        EXPECT_FALSE(cell.flags & CELL_PRESSED);
    }
    EXPECT_EQ(game.face, FACE_NORMAL);
}

TEST_F(Actions, PressHighlightsThePickedCellAndReleaseEndsIt) {
    Arrange({At6(0, 0)});
    host.pickResult = At6(4, 4);
    EXPECT_EQ(Rules::PressCell(game), 1u);
    // A press alone is already a first action and ends the waiting, although no cell has been
    // opened or marked.
    EXPECT_EQ(game.state, GAME_RUNNING);
    EXPECT_EQ(board.animation, ANIM_NORMAL);
    EXPECT_EQ(game.face, FACE_PRESSED);
    EXPECT_TRUE(At(At6(4, 4)).flags & CELL_PRESSED);
    EXPECT_EQ(game.selectedCell, At6(4, 4));
    EXPECT_EQ(Rules::ReleaseCells(game), 1u);
    EXPECT_FALSE(At(At6(4, 4)).flags & CELL_PRESSED);
    EXPECT_EQ(game.face, FACE_NORMAL);
}

TEST_F(Actions, PressOnTheBackgroundDoesNothingAndNeitherDoesTheRelease) {
    Arrange({At6(0, 0)});
    // Besides returning -1 for a miss, the callback clears the selection, so the release that
    // follows has no selected cell to act on.
    host.pick = [this] {
        game.selectedCell = -1;
        return -1;
    };
    EXPECT_EQ(Rules::PressCell(game), 0u);
    EXPECT_EQ(Rules::ReleaseCells(game), 0u);
    // Both state bits and CELL_FRESH survive, which shows that a miss does not count as the first
    // action.
    EXPECT_EQ(game.state, GAME_RUNNING | GAME_WAITING);
    EXPECT_EQ(game.face, FACE_NORMAL);
    EXPECT_TRUE(At(0).flags & CELL_FRESH);
}
