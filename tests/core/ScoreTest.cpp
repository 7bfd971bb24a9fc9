#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/Score.h"
#include "support/NaiveBoardValue.h"
#include "tests/core/GameFixture.h"

namespace {

// A layout on a torus of quadrilaterals drawn as text, a row a ring: '*' is a
// mine. Each cell touches the eight around it, across the seams too.
struct Drawn {
    const char* name;
    std::vector<std::string> rows;
    std::uint32_t boardValue;
};

Board Lay(const Drawn& drawn, std::vector<std::uint32_t>* mines = nullptr) {
    const int rings = static_cast<int>(drawn.rows.size());
    const int segments = static_cast<int>(drawn.rows[0].size());
    Board board = QuadTorusBoard(rings, segments);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            if (drawn.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(s)] == '*') {
                const auto index = static_cast<std::uint32_t>(r * segments + s);
                board.cells[index].flags |= CELL_MINE;
                if (mines != nullptr) {
                    mines->push_back(index);
                }
            }
        }
    }
    return board;
}

// The values were counted by hand on the drawings.
TEST(BoardValue, CountsOpeningsAndTheNumbersNoOpeningReaches) {
    const Drawn cases[] = {
        {"no mine: the whole board is one opening", {".....", ".....", ".....", "....."}, 1},
        {"no opening: every safe cell touches a mine", {"*.*.", "....", "*.*.", "...."}, 12},
        // Two openings whose borders share six numbers: each opening is one
        // click, and a shared number is no click of its own.
        {"openings touching", {"......", ".....*", "...*..", "......", ".*....", ".*...."}, 2},
        // A wall of mines with one gap: the 2 in the gap touches no empty cell
        // of either side, so it takes a click of its own.
        {"a number between two openings",
         {"*...*...", "*...*...", "*.......", "*...*...", "*...*...", "*...*..."},
         3},
        {"a ring of mines cut by a single gap",
         {"*...*...", "*.......", "*.......", "*.......", "*...*...", "*...*..."},
         1},
    };
    for (const Drawn& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> mines;
        Board board = Lay(c, &mines);
        EXPECT_EQ(BoardValue(board), c.boardValue);
        EXPECT_EQ(ClicksToClear(board), c.boardValue) << "the reference disagrees with the drawing";
        // Flags, marks and opened cells change nothing; the list form agrees.
        for (Cell& cell : board.cells) {
            cell.flags |= cell.IsMine() ? CELL_FLAG : CELL_OPENED;
        }
        EXPECT_EQ(BoardValue(board), c.boardValue);
        Board bare =
            QuadTorusBoard(static_cast<int>(c.rows.size()), static_cast<int>(c.rows[0].size()));
        std::uint32_t listed = 0;
        ASSERT_TRUE(BoardValueOfMines(bare, mines, listed));
        EXPECT_EQ(listed, c.boardValue);
    }
    Board cube = CubeBoard();
    std::uint32_t unused = 0;
    EXPECT_FALSE(BoardValueOfMines(cube, {6}, unused)) << "a cell beyond the board";
}

// Against the player's count on seeded random layouts of boards with corner
// neighbours of several shapes.
TEST(BoardValue, AgreesWithOpeningCellByCellOnRandomLayouts) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const Board shapes[] = {QuadTorusBoard(9, 13), TriangleTorusBoard(7, 9), RingBoard(17)};
    for (const Board& shape : shapes) {
        for (int round = 0; round < 200; ++round) {
            Board board = shape;
            // Few enough mines that no count passes the seven the cell keeps.
            std::bernoulli_distribution mine(std::uniform_real_distribution<>(0.0, 0.2)(random));
            for (Cell& cell : board.cells) {
                cell.flags = mine(random) ? CELL_MINE : 0;
            }
            bool countsFit = true;
            for (const Cell& cell : board.cells) {
                int around = 0;
                for (int k = 0; k < cell.neighbourCount; ++k) {
                    around += board.cells[cell.neighbours[k]].IsMine() ? 1 : 0;
                }
                countsFit = countsFit && around <= 7;
            }
            if (!countsFit) {
                continue;
            }
            ASSERT_EQ(BoardValue(board), ClicksToClear(board)) << "round " << round;
        }
    }
}

}  // namespace

// Scores through the rules: the clicks, the true time and the record of every
// ended game.
class Scores : public GameFixture {
  protected:
    void SetUp() override { Use(QuadTorusBoard(6, 6)); }

    // Mines at 0 and 21 of the 6 x 6 torus, dealt by hand.
    void Deal() {
        Arrange({0, 21});
        game.score = GameScore{};
        game.score.boardValue = BoardValue(board);
        game.score.boardName = u"Torus";
    }

    void OpenEverySafeCell() {
        for (int i = 0; i < 36; ++i) {
            if (!At(i).IsMine()) {
                Rules::OpenCell(game, i);
            }
        }
    }
};

TEST_F(Scores, ClicksAreTheActionsTakenOnCellsOfAGameNotOver) {
    struct Step {
        enum Kind { Open, Mark, Chord } kind;
        int cell;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::uint32_t clicks;
    };
    const Case cases[] = {
        {"an open, a flag and its removal", {{Step::Open, 9}, {Step::Mark, 1}, {Step::Mark, 1}}, 3},
        {"an open on a flag and a mark on an open cell change nothing, and count",
         {{Step::Mark, 2}, {Step::Open, 2}, {Step::Open, 9}, {Step::Mark, 9}, {Step::Mark, 9}},
         5},
        {"a chord is one click, whatever it opens",
         {{Step::Mark, 0}, {Step::Open, 1}, {Step::Chord, 1}},
         3},
        // With the right button first, the chord begins as a mark on the
        // open cell: the gesture is one click.
        {"a chord begun with the right button",
         {{Step::Open, 1}, {Step::Mark, 1}, {Step::Chord, 1}},
         2},
        {"a chord on a closed cell", {{Step::Chord, 3}}, 1},
        {"cells that are not on the board",
         {{Step::Open, -1}, {Step::Mark, 36}, {Step::Chord, 99}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deal();
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Step::Open:
                    Rules::OpenCell(game, step.cell);
                    break;
                case Step::Mark:
                    Rules::MarkCell(game, step.cell);
                    break;
                case Step::Chord:
                    Rules::Chord(game, step.cell);
                    break;
            }
        }
        EXPECT_EQ(game.score.clicks, c.clicks);
    }
    // Nothing counts once the game is over, or while it is paused.
    Deal();
    Rules::OpenCell(game, 9);
    ASSERT_TRUE(Rules::SetPaused(game, true));
    Rules::OpenCell(game, 10);
    Rules::MarkCell(game, 11);
    Rules::SetPaused(game, false);
    Rules::OpenCell(game, 0);
    ASSERT_EQ(game.state, 0u);
    Rules::OpenCell(game, 10);
    EXPECT_EQ(game.score.clicks, 2u);
}

TEST_F(Scores, TheTimeRunsFromTheFirstActionToTheEndAndStandsStillWhilePaused) {
    Deal();
    host.now = 0xFFFFF000u;  // the counter wraps during the game
    Rules::PressCell(game);  // picks nothing: no action, the clock waits
    EXPECT_FALSE(game.score.running);
    host.pickResult = 9;
    Rules::PressCell(game);
    Rules::ReleaseCells(game);
    host.now += 1500;
    Rules::OpenCell(game, 9);
    ASSERT_TRUE(Rules::SetPaused(game, true));
    host.now += 60000;
    Rules::HoldTime(game, false);  // a dialog closing over the pause
    host.now += 60000;
    Rules::SetPaused(game, false);
    Rules::HoldTime(game, true);  // a dialog over the game
    host.now += 5000;
    Rules::HoldTime(game, false);
    host.now += 2345;
    EXPECT_EQ(ScoreMilliseconds(game.score, host.now), 3845u);
    for (int i = 0; i < 36; ++i) {
        if (At(i).IsMine()) {
            Rules::MarkCell(game, i);
        }
    }
    OpenEverySafeCell();
    ASSERT_EQ(game.face, FACE_WON);
    host.now += 999999;
    EXPECT_EQ(ScoreMilliseconds(game.score, host.now), 3845u);
    ASSERT_EQ(host.records.size(), 1u);
    const GameRecord& won = host.records[0];
    EXPECT_TRUE(won.won);
    EXPECT_TRUE(won.ranked);
    EXPECT_EQ(won.milliseconds, 3845u);
    EXPECT_EQ(won.boardValue, BoardValue(board));
    EXPECT_EQ(won.clicks, game.score.clicks);
    EXPECT_EQ(won.boardName, u"Torus");
    // The message line tells every winner the scores.
    ASSERT_EQ(game.message.parts.size(), 1u);
    EXPECT_EQ(game.message.parts[0].key, u"MESSAGE_WON");
    EXPECT_TRUE(game.message.parts[0].decimals);
    EXPECT_EQ(game.message.parts[0].values[0], u"3.845");
    EXPECT_EQ(game.message.parts[0].values[3], NumberText(won.clicks));
}

// Each ended game is recorded once: a loss, a win, a game let go in play.
// A game nobody touched, or one watched from a replay, is not.
TEST_F(Scores, EveryGameBegunIsRecordedOnceWhenItEnds) {
    Deal();
    Rules::OpenCell(game, 0);  // a mine
    Rules::LetGo(game);
    Rules::OpenCell(game, 9);
    ASSERT_EQ(host.records.size(), 1u);
    EXPECT_FALSE(host.records[0].won);

    Deal();
    Rules::LetGo(game);  // untouched
    EXPECT_EQ(host.records.size(), 1u);
    Rules::MarkCell(game, 4);
    host.now = 700;
    Rules::LetGo(game);
    ASSERT_EQ(host.records.size(), 2u);
    EXPECT_FALSE(host.records[1].won);
    EXPECT_EQ(host.records[1].clicks, 1u);
    EXPECT_EQ(game.state, 0u) << "a game let go is over";

    Deal();
    game.watching = true;
    Rules::OpenCell(game, 0);
    Rules::LetGo(game);
    EXPECT_EQ(host.records.size(), 2u);
    game.watching = false;

    Deal();
    game.hintTaken = true;
    for (int i : {0, 21}) {
        Rules::MarkCell(game, i);
    }
    OpenEverySafeCell();
    ASSERT_EQ(host.records.size(), 3u);
    EXPECT_TRUE(host.records[2].won);
    EXPECT_FALSE(host.records[2].ranked);
}

TEST(ScoreRates, RateAndEfficiencyRoundAndNeverDivideByZero) {
    EXPECT_EQ(BoardValueRate(30, 10000), 3000u);
    EXPECT_EQ(BoardValueRate(2, 3000), 667u);
    EXPECT_EQ(BoardValueRate(5, 0), 0u);
    EXPECT_EQ(Efficiency(30, 40), 75u);
    EXPECT_EQ(Efficiency(2, 3), 67u);
    EXPECT_EQ(Efficiency(10, 8), 125u) << "chords can beat the 3BV";
    EXPECT_EQ(Efficiency(10, 0), 0u);
    EXPECT_EQ(DecimalText(12345, 3), u"12.345");
    EXPECT_EQ(DecimalText(7, 3), u"0.007");
    EXPECT_EQ(DecimalText(42, 0), u"42");
}
