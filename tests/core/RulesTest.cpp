#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/Rules.h"
#include "tests/core/GameFixture.h"

// The generator is the C runtime's, reproduced: these are its first values
// from the unseeded state.
TEST(Random, MatchesTheRuntimeSequence) {
    Random random;
    std::vector<int> values;
    for (int i = 0; i < 5; ++i) {
        values.push_back(random.Next());
    }
    EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

class Dealing : public GameFixture {};

TEST_F(Dealing, MineCountFollowsDensityCutTowardZero) {
    struct Case {
        int cells;
        std::uint32_t level;
        int mines;
    };
    // Two cells or more always get a mine, so no game is won by one click.
    const Case cases[] = {{1, 0, 0},     {2, 2, 1},      {19, 0, 1},     {20, 0, 1},
                          {1280, 0, 64}, {1280, 1, 128}, {1280, 2, 192}, {1280, 7, 64}};
    for (const Case& c : cases) {
        Use(RingBoard(c.cells));
        game.level = c.level;
        ASSERT_EQ(Rules::NewGame(game), 1u);
        int mines = 0;
        for (const Cell& cell : board.cells) {
            mines += cell.IsMine() ? 1 : 0;
        }
        EXPECT_EQ(game.minesLeft, c.mines) << c.cells << " cells, level " << c.level;
        if (c.cells == 1280) {
            // A ring has two neighbours per cell, so nothing is ever refused.
            EXPECT_EQ(mines, c.mines);
        }
    }
}

TEST_F(Dealing, ResetsStateAndAsksForTimerSoundAndRedraws) {
    Use(QuadTorusBoard(8, 8));
    game.clock = 55;
    game.face = FACE_LOST;
    host.now = 1234;
    Rules::NewGame(game);
    EXPECT_EQ(game.state, GAME_RUNNING | GAME_WAITING);
    EXPECT_EQ(game.face, FACE_NORMAL);
    EXPECT_EQ(game.clock, 0u);
    EXPECT_EQ(board.animation, ANIM_NEW_GAME);
    EXPECT_EQ(board.animationStart, 1234u);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"atlas", "message", "timer start", "counter",
                                                    "face", "clock", "loop 1"}));
    for (const Cell& cell : board.cells) {
        EXPECT_TRUE(cell.flags & CELL_FRESH);
        EXPECT_FALSE(cell.flags & (CELL_OPENED | CELL_FLAG | CELL_QUESTION | CELL_PRESSED));
    }
}

TEST_F(Dealing, BoardWithoutVerticesDealsNothing) {
    Use(Board{});
    EXPECT_EQ(Rules::NewGame(game), 0u);
    EXPECT_EQ(game.state, GAME_RUNNING | GAME_WAITING);
    EXPECT_EQ(board.animation, ANIM_NEW_GAME);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(Dealing, SameLayoutInEveryFreshRunAndCountsStayAtMostSeven) {
    // Twelve neighbours per cell at Expert density pushes many counts to the
    // limit, so the refusal rule is exercised.
    auto layout = [](PlayState& g) {
        std::vector<std::uint16_t> flags;
        for (const Cell& cell : g.board->cells) {
            flags.push_back(cell.flags);
        }
        return flags;
    };
    Board first = TriangleTorusBoard(60, 60);
    Board second = first;
    PlayState a, b;
    a.board = &first;
    b.board = &second;
    a.level = b.level = 2;
    Rules::NewGame(a);
    Rules::NewGame(b);
    EXPECT_EQ(layout(a), layout(b));
    Rules::NewGame(a);
    EXPECT_NE(layout(a), layout(b)) << "the next deal of a run is a new layout";

    int sevens = 0;
    for (const Cell& cell : first.cells) {
        std::uint32_t mines = 0;
        for (int k = 0; k < cell.neighbourCount; ++k) {
            mines += first.cells[cell.neighbours[k]].IsMine() ? 1 : 0;
        }
        EXPECT_EQ(cell.flags & CELL_COUNT_MASK, mines);
        EXPECT_LE(mines, 7u);
        sevens += mines == 7 ? 1 : 0;
    }
    EXPECT_GT(sevens, 0) << "the deal never reached the limit, so it proves little";
    EXPECT_EQ(a.minesLeft, 1080);
}

TEST_F(Dealing, EqualDrawsProbeOnToTheNextFreeCell) {
    // 14 cells at Expert make two attempts. Find a generator state whose two
    // draws start at the same cell: the second mine then lands one further.
    Use(RingBoard(14));
    game.level = 2;
    std::uint32_t state = 1;
    int start = -1;
    for (; state < 100000; ++state) {
        Random probe;
        probe.state = state;
        int first = probe.Next() % 14;
        if (probe.Next() % 14 == first) {
            start = first;
            break;
        }
    }
    ASSERT_GE(start, 0);
    game.random.state = state;
    Rules::NewGame(game);
    EXPECT_EQ(game.minesLeft, 2);
    EXPECT_TRUE(At(start).IsMine());
    EXPECT_TRUE(At((start + 1) % 14).IsMine());
}
