#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/core/GameFixture.h"

namespace {
int At6(int row, int column) {
    return ((row + 6) % 6) * 6 + (column + 6) % 6;
}
}  // namespace

class End : public GameFixture {
  protected:
    void SetUp() override { Use(QuadTorusBoard(6, 6)); }

    // Opens every safe cell but the given one, without running the rules.
    void OpenAllSafeBut(int keep) {
        for (int i = 0; i < 36; ++i) {
            if (!At(i).IsMine() && i != keep) {
                At(i).flags |= CELL_OPENED;
            }
        }
    }
};

// Won when every safe cell is open and every mine flagged, and only then: a
// flag on a safe cell is no cell done.
TEST_F(End, WinsOnlyWithEverySafeCellOpenAndEveryMineFlagged) {
    const int mineA = At6(0, 0), mineB = At6(3, 3), safe = At6(1, 4), other = At6(5, 5);
    struct Case {
        const char* name;
        std::vector<int> flags;   // besides these, every safe cell but `closed` is open
        std::vector<int> closed;  // safe cells left closed (flagged or not)
        bool openEverySafe;       // false: nothing opened at all
        int open;                 // the last action opens this cell (-1: marks `mark`)
        int mark;
        bool won;
    };
    const Case cases[] = {
        {"the last safe cell opened", {mineA, mineB}, {other}, true, other, -1, true},
        {"the last mine flagged", {mineA}, {}, true, -1, mineB, true},
        {"every cell flagged", {}, {}, false, -1, mineB, false},
        {"one wrong flag on the last safe cell", {mineA, mineB}, {safe}, true, -1, -1, false},
        {"a wrong flag beside an open board",
         {mineA, mineB, safe},
         {safe, other},
         true,
         other,
         -1,
         false},
        {"every safe cell open, a mine unflagged", {mineA}, {}, true, other, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({mineA, mineB});
        game.state = GAME_RUNNING;
        for (int i = 0; i < 36; ++i) {
            bool closed = std::find(c.closed.begin(), c.closed.end(), i) != c.closed.end();
            if (!c.openEverySafe) {
                if (i != mineB) {
                    At(i).flags |= CELL_FLAG;
                }
            } else if (!At(i).IsMine() && !closed) {
                At(i).flags |= CELL_OPENED;
            }
        }
        for (int cell : c.flags) {
            At(cell).flags |= CELL_FLAG;
        }
        if (c.closed == std::vector<int>{safe}) {
            At(safe).flags |= CELL_FLAG;  // the flag is on the one safe cell not open
        }
        if (c.open >= 0) {
            Rules::OpenCell(game, c.open);
        } else if (c.mark >= 0) {
            Rules::MarkCell(game, c.mark);
        } else {
            Rules::CheckEnd(game);
        }
        EXPECT_EQ(game.face == FACE_WON, c.won);
        EXPECT_EQ(game.state == 0, c.won);
    }
}

TEST_F(End, AnUnflaggedMineBlocksTheVictoryUntilItIsFlagged) {
    Arrange({At6(0, 0), At6(3, 3)});
    game.state = GAME_RUNNING;
    At(At6(0, 0)).flags |= CELL_FLAG;
    OpenAllSafeBut(-1);
    Rules::CheckEnd(game);
    EXPECT_EQ(game.state, GAME_RUNNING);
    game.mouseButtons = MOUSE_RIGHT;
    Rules::MarkCell(game, At6(3, 3));
    EXPECT_EQ(game.face, FACE_WON);
    EXPECT_EQ(game.mouseButtons, 0u);
    EXPECT_EQ(host.Count("play 2"), 1);
}

TEST_F(End, WinnerDialogOnlyForATimeBelowTheTenthBest) {
    struct Case {
        std::uint32_t clock;
        std::uint32_t tenth;
        bool dialog;
    };
    const Case cases[] = {{41, 42, true}, {42, 42, false}, {999, 999, false}, {0, 999, true}};
    for (const Case& c : cases) {
        Arrange({At6(0, 0)});
        game.state = GAME_RUNNING;
        At(At6(0, 0)).flags |= CELL_FLAG;
        OpenAllSafeBut(At6(2, 2));
        game.clock = c.clock;
        game.bestTimes[9] = c.tenth;
        Rules::OpenCell(game, At6(2, 2));
        EXPECT_EQ(game.face, FACE_WON);
        EXPECT_EQ(host.Has("winner"), c.dialog) << c.clock << " against " << c.tenth;
        EXPECT_EQ(host.Has("post 40013"), c.dialog);
    }
}

TEST_F(End, NoBoardOfTwoCellsOrMoreIsWonByItsFirstClick) {
    // 19 cells at Beginner would get no mine by the share alone.
    Use(RingBoard(19));
    Rules::NewGame(game);
    ASSERT_EQ(game.minesLeft, 1);
    int safe = 0;
    while (At(safe).IsMine() || At(safe).Count() != 0) {
        ++safe;
    }
    host.calls.clear();
    Rules::OpenCell(game, safe);
    EXPECT_NE(game.face, FACE_WON);
    EXPECT_FALSE(host.Has("winner"));
}

TEST_F(End, ClockCountsFromTheFirstActionAndStopsAt999) {
    Arrange({At6(0, 0)});
    Rules::Tick(game);
    EXPECT_EQ(game.clock, 0u) << "a dealt game waits for its first action";
    EXPECT_FALSE(host.Has("clock"));
    Rules::MarkCell(game, At6(2, 2));
    Rules::Tick(game);
    EXPECT_EQ(game.clock, 1u);
    EXPECT_TRUE(host.Has("clock"));
    game.clock = 998;
    Rules::Tick(game);
    Rules::Tick(game);
    EXPECT_EQ(game.clock, 999u);

    // The game can still be won at 999, which never qualifies against 999.
    Rules::MarkCell(game, At6(2, 2));  // take the flag back
    At(At6(0, 0)).flags |= CELL_FLAG;
    OpenAllSafeBut(At6(4, 4));
    host.calls.clear();
    Rules::OpenCell(game, At6(4, 4));
    EXPECT_EQ(game.face, FACE_WON);
    EXPECT_FALSE(host.Has("winner"));
    Rules::Tick(game);
    EXPECT_EQ(game.clock, 999u) << "after a victory the clock keeps its value";
}

TEST_F(End, VictoryInsideAFloodFillHappensOnce) {
    // One flagged mine; opening a far zero cell floods the whole rest.
    Arrange({At6(0, 0)});
    At(At6(0, 0)).flags |= CELL_FLAG;
    Rules::OpenCell(game, At6(3, 3));
    EXPECT_EQ(game.face, FACE_WON);
    EXPECT_EQ(host.Count("winner"), 1);
    EXPECT_EQ(host.Count("play 2"), 1);
}
