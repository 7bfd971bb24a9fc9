#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "base/TextBuffer.h"
#include "game/GameBestTimes.h"
#include "lang/LanguageCatalog.h"
#include "settings/BestTimeList.h"
#include "store/Registry.h"

namespace {

class BestTimeListTest : public DialogTest {
  protected:
    // Entries A..J with the times 10 20 20 30 40 50 60 70 80 90.
    void FillList() {
        const std::uint32_t times[BEST_TIMES_COUNT] = {10, 20, 20, 30, 40, 50, 60, 70, 80, 90};
        for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
            const char16_t name[2] = {static_cast<char16_t>(u'A' + n), 0};
            CopyText(game->bestNames[n], name);
            game->bestTimes[n] = times[n];
        }
    }

    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (const auto& name : game->bestNames) {
            names.emplace_back(name);
        }
        return names;
    }
    std::vector<std::uint32_t> Times() const {
        return std::vector<std::uint32_t>(std::begin(game->bestTimes), std::end(game->bestTimes));
    }
};

struct InsertCase {
    const char* what;
    std::uint32_t clock;
    std::u16string name;
    int position;
    std::vector<std::u16string> names;
    std::vector<std::uint32_t> times;
};

TEST_F(BestTimeListTest, InsertsBelowEqualTimesCutsNamesAndDropsTheLastEntry) {
    const std::u16string forty(40, u'x');
    // U+1F600 as two units, its first unit the 31st of the name.
    const std::u16string split = std::u16string(30, u'y') + u"\U0001F600" + u"zz";
    const std::vector<InsertCase> cases = {
        {"best of all",
         5,
         u"New",
         0,
         {u"New", u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I"},
         {5, 10, 20, 20, 30, 40, 50, 60, 70, 80}},
        {"equal times: the earlier winners stay above",
         20,
         u"New",
         3,
         {u"A", u"B", u"C", u"New", u"D", u"E", u"F", u"G", u"H", u"I"},
         {10, 20, 20, 20, 30, 40, 50, 60, 70, 80}},
        {"one second below entry 9",
         89,
         u"New",
         9,
         {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"New"},
         {10, 20, 20, 30, 40, 50, 60, 70, 80, 89}},
        {"40 characters keep the first 31",
         0,
         forty,
         0,
         {std::u16string(31, u'x'), u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I"},
         {0, 10, 20, 20, 30, 40, 50, 60, 70, 80}},
        {"a character is never cut in half",
         0,
         split,
         0,
         {std::u16string(30, u'y'), u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I"},
         {0, 10, 20, 20, 30, 40, 50, 60, 70, 80}},
        {"empty name",
         45,
         u"",
         5,
         {u"A", u"B", u"C", u"D", u"E", u"", u"F", u"G", u"H", u"I"},
         {10, 20, 20, 30, 40, 45, 50, 60, 70, 80}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.what);
        FillList();
        game->clock = c.clock;
        EXPECT_EQ(InsertBestTime(*game, c.name), c.position);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Times(), c.times);
        for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
            EXPECT_EQ(StoredName(0, 0, u"Cube", n), c.names[n]) << "entry " << n;
            EXPECT_EQ(StoredTime(0, 0, u"Cube", n), c.times[n]) << "entry " << n;
        }
    }
}

TEST_F(BestTimeListTest, ATimeNotBelowEntryNineChangesNothing) {
    for (std::uint32_t clock : {90u, 999u}) {
        SCOPED_TRACE(clock);
        FillList();
        game->clock = clock;
        EXPECT_EQ(InsertBestTime(*game, u"Late"), -1);
        EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B", u"C", u"D", u"E", u"F", u"G",
                                                        u"H", u"I", u"J"}));
        EXPECT_EQ(StoredName(0, 0, u"Cube", 0), u"<missing>");
    }
}

TEST_F(BestTimeListTest, AWinGoesIntoTheListOfTheCurrentLevelOnly) {
    game->level = 2;
    game->division = 3;
    game->clock = 42;
    EXPECT_EQ(InsertBestTime(*game, u"Expert"), 0);
    EXPECT_EQ(StoredName(2, 3, u"Cube", 0), u"Expert");
    EXPECT_EQ(StoredTime(2, 3, u"Cube", 0), 42u);
    EXPECT_EQ(StoredName(0, 3, u"Cube", 0), u"<missing>");
    EXPECT_EQ(StoredName(2, 0, u"Cube", 0), u"<missing>");
}

// Each set of rules keeps lists of its own beside the classic ones, which
// stay stored under their old names.
TEST_F(BestTimeListTest, EachSetOfRulesKeepsItsOwnList) {
    struct Case {
        DealRules rules;
        const char16_t* winner;
        std::uint32_t time;
    };
    const Case cases[] = {{DealRules::Classic, u"Classic", 30},
                          {DealRules::SafeStart, u"Safe", 20},
                          {DealRules::NoGuess, u"Logic", 10}};
    for (const Case& c : cases) {
        game->bestRules = c.rules;
        game->LoadBestTimes();
        game->clock = c.time;
        EXPECT_EQ(InsertBestTime(*game, c.winner), 0);
    }
    for (const Case& c : cases) {
        BestTimeTable table = ReadBestTimes(0, 0, u"Cube", c.rules);
        EXPECT_EQ(std::u16string(table.names[0]), c.winner);
        EXPECT_EQ(table.times[0], c.time);
        EXPECT_EQ(table.times[1], 999u) << "one win a list";
    }
    // The classic list is where it always was.
    EXPECT_EQ(StoredName(0, 0, u"Cube", 0), u"Classic");
    game->bestRules = DealRules::Classic;
    game->LoadBestTimes();
    EXPECT_EQ(game->bestTimes[0], 30u);
}

TEST_F(BestTimeListTest, ResetClearsTheGameListInMemoryAndInTheStore) {
    FillList();
    game->SaveBestTimes();
    ResetBestTimes(*game);
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        EXPECT_EQ(std::u16string(game->bestNames[n]), LookupText(u"NONAME"));
        EXPECT_EQ(game->bestTimes[n], 999u);
        EXPECT_EQ(StoredName(0, 0, u"Cube", n), LookupText(u"NONAME"));
        EXPECT_EQ(StoredTime(0, 0, u"Cube", n), 999u);
    }
}

TEST_F(BestTimeListTest, ReadingAnotherCombinationLeavesTheGameListAlone) {
    FillList();
    StoreList(1, 2, u"Torus", u"T", 100);
    // Entry 4 lost its time value: it reads as unwon, the others as stored.
    theRegistry->WriteString(u"time l%i d%i n%.2i o%s", u"not a number", 1u, 2u, 4u, u"Torus");

    const BestTimeTable torus = ReadBestTimes(1, 2, u"Torus");
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        EXPECT_EQ(std::u16string(torus.names[n]),
                  u"T" + std::u16string(1, static_cast<char16_t>(u'0' + n)));
        EXPECT_EQ(torus.times[n], n == 4 ? 999u : 100 + n);
    }
    const BestTimeTable fresh = ReadBestTimes(2, 0, u"Torus");
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        EXPECT_EQ(std::u16string(fresh.names[n]), LookupText(u"NONAME"));
        EXPECT_EQ(fresh.times[n], 999u);
    }
    EXPECT_EQ(Names()[0], u"A");
    EXPECT_EQ(game->bestTimes[0], 10u);
}

}  // namespace
