#include <gtest/gtest.h>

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

TEST_F(End, WinsWithEveryMineFlaggedEvenWithAnExtraFlag) {
    Arrange({At6(0, 0), At6(3, 3)});
    game.state = GAME_RUNNING;
    At(At6(0, 0)).flags |= CELL_FLAG;
    At(At6(3, 3)).flags |= CELL_FLAG;
    At(At6(1, 4)).flags |= CELL_FLAG;  // a wrong flag does not stop the victory
    game.minesLeft = -1;
    OpenAllSafeBut(At6(1, 4));
    OpenAllSafeBut(At6(5, 5));
    At(At6(5, 5)).flags &= static_cast<std::uint16_t>(~CELL_OPENED);
    game.clock = 42;
    Rules::OpenCell(game, At6(5, 5));
    EXPECT_EQ(game.state, 0u);
    EXPECT_EQ(game.face, FACE_WON);
    EXPECT_EQ(game.minesLeft, -1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"stop 1", "play 2", "face", "winner",
                                                    "post 40013", "counter"}));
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

TEST_F(End, FirstActionCanWinAtOnceOnABoardWithoutMines) {
    // 19 cells at Beginner get no mine: any opening wins.
    Use(RingBoard(19));
    Rules::NewGame(game);
    ASSERT_EQ(game.minesLeft, 0);
    host.calls.clear();
    Rules::OpenCell(game, 5);
    EXPECT_EQ(game.face, FACE_WON);
    EXPECT_EQ(host.Count("winner"), 1);
    EXPECT_EQ(host.Count("play 2"), 1);
    EXPECT_EQ(game.clock, 0u);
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
