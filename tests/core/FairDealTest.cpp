#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Deal.h"
#include "core/Hint.h"
#include "core/MinePlacement.h"
#include "tests/core/GameFixture.h"

namespace {

std::vector<int> Mines(const Board& board) {
    std::vector<int> mines;
    for (std::size_t i = 0; i < board.cells.size(); ++i) {
        if (board.cells[i].IsMine()) {
            mines.push_back(static_cast<int>(i));
        }
    }
    return mines;
}

const char* RulesName(DealRules rules) {
    return rules == DealRules::Classic     ? "classic"
           : rules == DealRules::SafeStart ? "safe"
                                           : "no guess";
}

}  // namespace

TEST(DealNumber, CarriesEveryPartOfTheDealAndRefusesWhatNoDealGives) {
    const Deal deals[] = {
        {0, DealRules::Classic, NO_START_CELL, 0, 0},
        {DEAL_SEED_MASK, DealRules::Classic, NO_START_CELL, 2, 3},
        {12345, DealRules::SafeStart, NO_START_CELL, 1, 2},
        {77, DealRules::SafeStart, 0, 0, 1},
        {0x5EADBEEFu, DealRules::NoGuess, 65534, 2, 3},
    };
    for (const Deal& deal : deals) {
        Deal back;
        ASSERT_TRUE(DealFromNumber(DealNumber(deal), back)) << DealNumber(deal);
        EXPECT_TRUE(back == deal) << DealNumber(deal);
        ASSERT_TRUE(ParseDealNumber(u" " + DealNumberText(deal) + u" ", back));
        EXPECT_TRUE(back == deal);
        EXPECT_LE(DealNumberText(deal).size(), 16u);
    }
    struct Bad {
        const char16_t* text;
    };
    const Bad refused[] = {{u""},
                           {u"  "},
                           {u"12a"},
                           {u"-5"},
                           {u"99999999999999999999999"},
                           // a classic deal with a first cell
                           {u"2147483648"},
                           // past the last division
                           {u"5066549580791808"}};
    for (const Bad& bad : refused) {
        Deal deal;
        EXPECT_FALSE(ParseDealNumber(bad.text, deal)) << std::string(bad.text, bad.text + 0);
    }
}

class FairDeal : public GameFixture {
  protected:
    // Deals under the rules from a seed and opens the start cell when the
    // rules wait for it; returns the layout.
    std::vector<int> DealFrom(std::uint32_t seed, DealRules rules, int start) {
        game.random.state = seed;
        game.safeStart = rules != DealRules::Classic ? 1 : 0;
        game.noGuess = rules == DealRules::NoGuess ? 1 : 0;
        Rules::NewGame(game);
        if (WaitsForStart(game.deal)) {
            Rules::OpenCell(game, start);
        }
        return Mines(board);
    }
};

// Every start seeds the generator anew, so games differ from start to start;
// a deal number deals its game again, also in another run (a fresh Game).
TEST_F(FairDeal, DifferentSeedsDealDifferentGamesAndANumberDealsItsGameAgain) {
    Use(QuadTorusBoard(12, 12));
    game.level = 2;
    for (DealRules rules : {DealRules::Classic, DealRules::SafeStart, DealRules::NoGuess}) {
        SCOPED_TRACE(RulesName(rules));
        std::set<std::vector<int>> layouts;
        const std::uint32_t seeds[] = {1, 2, 3, 1000, 0x7FFFFFFF, 0x12345678};
        for (std::uint32_t seed : seeds) {
            std::vector<int> layout = DealFrom(seed, rules, 40);
            EXPECT_FALSE(layout.empty());
            layouts.insert(layout);
            const std::u16string number = DealNumberText(game.deal);

            Board again = QuadTorusBoard(12, 12);
            PlayState other;
            other.board = &again;
            other.level = 2;
            Deal deal;
            ASSERT_TRUE(ParseDealNumber(number, deal));
            ASSERT_EQ(Rules::DealAgain(other, deal), 1u);
            EXPECT_EQ(Mines(again), layout) << "seed " << seed;
            if (rules != DealRules::Classic) {
                EXPECT_TRUE(again.cells[40].IsOpened()) << "the first cell opened again";
                EXPECT_EQ(other.state, GAME_RUNNING | GAME_WAITING) << "the clock still waits";
            }
        }
        EXPECT_EQ(layouts.size(), std::size(seeds));
    }
    EXPECT_NE(SystemSeed() ^ SystemSeed() ^ SystemSeed(),
              SystemSeed() ^ SystemSeed() ^ SystemSeed());
}

// Games dealt one after another never share their draws: a safe start waiting
// for its first cell has moved the generator on all the same.
TEST_F(FairDeal, SuccessiveDealsDiffer) {
    Use(QuadTorusBoard(12, 12));
    game.level = 1;
    for (DealRules rules : {DealRules::Classic, DealRules::SafeStart}) {
        game.random.state = 99;
        game.safeStart = rules == DealRules::SafeStart ? 1 : 0;
        std::set<std::uint32_t> seeds;
        for (int n = 0; n < 5; ++n) {
            Rules::NewGame(game);
            seeds.insert(game.deal.seed);
        }
        EXPECT_EQ(seeds.size(), 5u) << RulesName(rules);
    }
}

TEST_F(FairDeal, SafeStartLaysTheMinesAtTheFirstOpeningAroundIt) {
    struct Case {
        const char* name;
        Board board;
        std::uint32_t level;
        int start;
        bool zero;  // the board leaves room for the cell's neighbourhood
    };
    Case cases[] = {
        {"torus", QuadTorusBoard(10, 10), 2, 17, true},
        {"triangles", TriangleTorusBoard(8, 8), 2, 0, true},
        {"cube", CubeBoard(), 2, 3, true},
        // Every cell of a ring of three touches the others: the first cell
        // is kept clear, its neighbours cannot be.
        {"ring of three", RingBoard(3), 2, 1, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(std::move(c.board));
        game.level = c.level;
        game.safeStart = 1;
        game.random.state = 5;
        Rules::NewGame(game);
        EXPECT_TRUE(Mines(board).empty()) << "no mine before the first opening";
        const std::uint32_t expected = MineCountFor(board.cellCount, c.level);
        EXPECT_EQ(game.minesLeft, static_cast<std::int32_t>(expected));
        Rules::MarkCell(game, c.start + 1 < static_cast<int>(board.cellCount) ? c.start + 1 : 0);
        Rules::OpenCell(game, c.start);
        EXPECT_FALSE(At(c.start).IsMine());
        EXPECT_EQ(At(c.start).Count() == 0, c.zero);
        EXPECT_EQ(Mines(board).size(), expected);
        EXPECT_EQ(game.minesLeft, static_cast<std::int32_t>(expected) - 1) << "one flag was set";
        for (const Cell& cell : board.cells) {
            EXPECT_LE(cell.flags & CELL_COUNT_MASK, 7);
        }
    }
}

// The hint reads the opened numbers only: flags that agree are taken as
// known, a flag the numbers prove wrong is the hint, and a game with a hint
// taken enters no best times; a paused game takes none.
TEST_F(FairDeal, HintTrustsNoFlagAndBarsTheBestTimes) {
    // A ring with one mine: opening the far side floods up to the two 1s.
    Use(RingBoard(10));
    Arrange({5});
    Rules::OpenCell(game, 0);
    Hint hint = FindHint(board, 1);
    EXPECT_EQ(hint.kind, Hint::Kind::Flag);
    EXPECT_EQ(hint.cells, (std::vector<std::uint16_t>{5}));
    EXPECT_EQ(hint.proof.rule, ProofRule::NumberFull);

    // A flag set before the flood stops it; the 0 beside it proves it wrong,
    // and that comes before the mine still to flag.
    Arrange({5});
    Rules::MarkCell(game, 6);
    Rules::OpenCell(game, 0);
    ASSERT_FALSE(At(6).IsOpened());
    hint = FindHint(board, 1);
    EXPECT_EQ(hint.kind, Hint::Kind::WrongFlag);
    EXPECT_EQ(hint.cells, (std::vector<std::uint16_t>{6}));
    GameMessage reason = HintReason(hint, board);
    ASSERT_EQ(reason.parts.size(), 2u);
    EXPECT_EQ(reason.parts[0].key, u"HINT_WRONG_FLAG");

    game.mineTotal = 1;
    // A paused game hides the board: no hint, and none counted against it.
    ASSERT_TRUE(Rules::SetPaused(game, true));
    EXPECT_EQ(Rules::TakeHint(game), 0u);
    EXPECT_FALSE(game.hintTaken);
    EXPECT_FALSE(game.hintShown);
    ASSERT_TRUE(Rules::SetPaused(game, false));
    Rules::TakeHint(game);
    EXPECT_TRUE(game.hintTaken);
    EXPECT_TRUE(game.hintShown);
    Rules::MarkCell(game, 6);
    EXPECT_FALSE(game.hintShown) << "the hint goes with the next change";
    Rules::OpenCell(game, 6);
    Rules::MarkCell(game, 5);
    EXPECT_EQ(game.face, FACE_WON);
    EXPECT_FALSE(host.Has("winner"));
}
