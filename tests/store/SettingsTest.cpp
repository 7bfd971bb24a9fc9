/*
 * Tests how a Game takes its settings and best times from a registry kept in a folder. The Game
 * constructor reads whatever theRegistry points to, so a test creates its GlobalStore first,
 * writes the values it needs, and only then builds the Game. Best times also move through
 * SaveBestTimes and LoadBestTimes, which pick their entries by the level, division and board name
 * the Game holds at that moment. Expected results cover missing, overlong and out-of-range values
 * as well as plain round trips.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "StoreTestSupport.h"
#include "base/TextBuffer.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "store/Registry.h"

namespace {

// The store of one test, reachable through the global pointer as at start-up.
struct GlobalStore : StoreFolder {
    // Takes path from the StoreFolder base, which C++ constructs before this member.
    utlRegistry registry{path};
    GlobalStore() { theRegistry = &registry; }
    // Cleared so that the next test does not find a pointer to a destroyed registry.
    ~GlobalStore() { theRegistry = nullptr; }
};

// Copies up to the terminating zero, so that EXPECT_EQ compares the characters and not the
// addresses of two buffers.
std::u16string Text(const char16_t* buffer) {
    return buffer;
}

// An unused slot holds the looked-up text for NONAME and the time 999. The streamed n names the
// slot that failed.
void ExpectDefaultBestTimes(const Game& game) {
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        EXPECT_EQ(Text(game.bestNames[n]), Text(LookupText(u"NONAME"))) << n;
        EXPECT_EQ(game.bestTimes[n], 999u) << n;
    }
}

}  // namespace

TEST(Settings, FirstRunGivesTheDefaultsAndWritesNothing) {
    GlobalStore store;
    // The second pass runs with a null theRegistry: a Game without a store must come up with the
    // same defaults as one with an empty store.
    for (bool withStore : {true, false}) {
        SCOPED_TRACE(withStore ? "empty store" : "no store");
        theRegistry = withStore ? &store.registry : nullptr;
        auto game = std::make_unique<Game>();
        EXPECT_EQ(Text(game->languageName), u"Default");
        EXPECT_EQ(game->marks, 0u);
        EXPECT_EQ(Text(game->boardName), FIRST_RUN_BOARD);
        EXPECT_EQ(game->level, 0u);
        EXPECT_EQ(game->division, 0u);
        ExpectDefaultBestTimes(*game);
        EXPECT_EQ(game->selectedCell, -1);
        EXPECT_EQ(game->state, 0u);
        EXPECT_EQ(game->viewRotation[0], 1.0);
        EXPECT_EQ(game->viewRotation[1], 0.0);
        EXPECT_EQ(game->viewRotation[15], 1.0);
        EXPECT_EQ(game->decoders[0] != nullptr, true);
    }
    // Checked after both games are destroyed, so neither building nor destroying a Game may create
    // the folder.
    EXPECT_FALSE(std::filesystem::exists(store.path));
}

TEST(Settings, StoredValuesAreLoaded) {
    GlobalStore store;
    store.registry.WriteString(u"Language", u"Deutsch");
    store.registry.WriteDword(u"Marks", 1);
    store.registry.WriteString(u"Board", u"Icosahedron");
    store.registry.WriteDword(u"Level", 2);
    store.registry.WriteDword(u"Division", 3);
    Game game;
    EXPECT_EQ(Text(game.languageName), u"Deutsch");
    EXPECT_EQ(game.marks, 1u);
    EXPECT_EQ(Text(game.boardName), u"Icosahedron");
    EXPECT_EQ(game.level, 2u);
    EXPECT_EQ(game.division, 3u);

    // Values out of range are kept as stored; their users deal with them.
    store.registry.WriteDword(u"Division", 5);
    store.registry.WriteDword(u"Level", 0xFFFFFFFF);
    // A stored empty string is a value of its own and must not turn into "Default", which stands
    // for a missing one.
    store.registry.WriteString(u"Language", u"");
    // A second Game is needed because the first read its settings before these writes.
    Game again;
    EXPECT_EQ(again.division, 5u);
    EXPECT_EQ(again.level, 0xFFFFFFFFu);
    EXPECT_EQ(Text(again.languageName), u"");
}

TEST(Settings, StoredTextsLongerThanTheBuffersAreCut) {
    GlobalStore store;
    std::u16string language(40, u'L');
    // The emoji takes two UTF-16 units, so the text has 30 + 2 + 100 = 132 units, with the pair
    // right where the cut falls.
    std::u16string board = std::u16string(30, u'B') + u"\U0001F600" + std::u16string(100, u'b');
    store.registry.WriteString(u"Language", language.c_str());
    store.registry.WriteDword(u"Marks", 1);
    store.registry.WriteString(u"Board", board.c_str());
    store.registry.WriteDword(u"Level", 7);
    Game game;
    EXPECT_EQ(Text(game.languageName), language.substr(0, NAME_CAPACITY - 1));
    // The pair of units at 30 and 31 does not fit: neither half is kept.
    EXPECT_EQ(Text(game.boardName), board.substr(0, 30));
    // The fields after the buffers are untouched.
    EXPECT_EQ(game.marks, 1u);
    EXPECT_EQ(game.level, 7u);
}

// A switch is on or off: a stored value that is neither (an edited file)
// reads as the switch's default, so the menu's check mark, the rules and the
// sound agree on it.
TEST(Settings, ASwitchStoredOutOfRangeReadsAsItsDefault) {
    GlobalStore store;
    store.registry.WriteDword(u"Marks", 7);
    // The two switches have different defaults, 0 and 1, so reading 7 simply as "on" would fail
    // for Marks, and reading it as "off" would fail for Sound.
    store.registry.WriteDword(u"Sound", 7);
    Game game;
    EXPECT_EQ(game.marks, 0u);
    EXPECT_EQ(game.sound, 1u);
}

TEST(Settings, BestTimesRoundTripUnderTheirOwnNames) {
    GlobalStore store;
    Game game;
    game.level = 1;
    game.division = 2;
    CopyText(game.boardName, u"Cube");
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        std::u16string name = u"Player " + std::u16string(1, static_cast<char16_t>(u'A' + n));
        CopyText(game.bestNames[n], name.c_str());
        // Gives 10, 17, 24 and so on up to 73 in slot 9; distinct times reveal swapped slots.
        game.bestTimes[n] = 10 + 7 * n;
    }
    // An empty name has to come back empty, not as the NONAME default.
    CopyText(game.bestNames[3], u"");
    CopyText(game.bestNames[4], u"Ünïcødé 名前");
    game.SaveBestTimes();

    // The names the values are kept under.
    std::uint32_t time = 0;
    // Read directly from the registry: a changed name pattern shared by saving and loading would
    // still pass the round trip below, but would lose lists already stored. Here level 1, division
    // 2 and slot 0 give "l1 d2 n00".
    EXPECT_EQ(store.registry.ReadDword(u"time l1 d2 n00 oCube", &time), 1);
    EXPECT_EQ(time, 10u);
    EXPECT_EQ(store.registry.ReadDword(u"time l1 d2 n09 oCube", &time), 1);
    EXPECT_EQ(time, 10u + 63u);
    char16_t name[NAME_CAPACITY] = {};
    EXPECT_EQ(store.registry.ReadString(u"name l1 d2 n00 oCube", name, NAME_CAPACITY), 1);
    EXPECT_EQ(Text(name), u"Player A");

    Game loaded;
    loaded.level = 1;
    loaded.division = 2;
    CopyText(loaded.boardName, u"Cube");
    // Must follow the three assignments above, since they select the list to load.
    loaded.LoadBestTimes();
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        EXPECT_EQ(Text(loaded.bestNames[n]), Text(game.bestNames[n])) << n;
        EXPECT_EQ(loaded.bestTimes[n], game.bestTimes[n]) << n;
    }
}

TEST(Settings, EachBoardDivisionAndLevelKeepsItsOwnList) {
    GlobalStore store;
    Game game;
    // The later choices each differ from the first in one part: level, division or board. "Cubes"
    // also begins with "Cube", so a match on the start of the name would mix their lists.
    struct Choice {
        std::uint32_t level, division;
        const char16_t* board;
    } choices[] = {
        {1, 2, u"Cube"}, {2, 2, u"Cube"}, {1, 0, u"Cube"}, {1, 2, u"Cone"}, {1, 2, u"Cubes"}};
    std::uint32_t first = 100;
    for (const Choice& c : choices) {
        game.level = c.level;
        game.division = c.division;
        CopyText(game.boardName, c.board);
        // The game still holds the previous choice's list here, so loading must overwrite it with
        // defaults.
        game.LoadBestTimes();
        ExpectDefaultBestTimes(game);  // nothing stored for it yet
        for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
            CopyText(game.bestNames[n], c.board);
            game.bestTimes[n] = first + n;
        }
        game.SaveBestTimes();
        first += 100;
    }
    // Restarts the count to revisit the choices in the same order: the third, for example, must
    // still hold 300 to 309 after two later saves.
    first = 100;
    for (const Choice& c : choices) {
        game.level = c.level;
        game.division = c.division;
        CopyText(game.boardName, c.board);
        game.LoadBestTimes();
        EXPECT_EQ(game.bestTimes[0], first);
        EXPECT_EQ(game.bestTimes[9], first + 9);
        EXPECT_EQ(Text(game.bestNames[5]), Text(c.board));
        first += 100;
    }
}

TEST(Settings, LoadingFillsMissingAndOverlongEntries) {
    GlobalStore store;
    Game game;
    game.level = 0;
    game.division = 1;
    CopyText(game.boardName, u"Torus");
    std::u16string overlong(60, u'w');
    // The arguments after the value fill the pattern in the name, giving "name l0 d1 n03 oTorus".
    store.registry.WriteString(u"name l%i d%i n%.2i o%s", overlong.c_str(), 0, 1, 3, u"Torus");
    store.registry.WriteDword(u"time l%i d%i n%.2i o%s", 42, 0, 1, 3, u"Torus");
    store.registry.WriteDword(u"time l%i d%i n%.2i o%s", 50, 0, 1, 4,
                              u"Torus");  // a time without a name
    // Stale contents show that loading writes every slot, including those with nothing stored.
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        CopyText(game.bestNames[n], u"stale");
        game.bestTimes[n] = 1;
    }
    game.LoadBestTimes();
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        SCOPED_TRACE(n);
        if (n == 3) {
            EXPECT_EQ(Text(game.bestNames[n]), overlong.substr(0, NAME_CAPACITY - 1));
            EXPECT_EQ(game.bestTimes[n], 42u);
        } else if (n == 4) {
            // Name and time fall back separately: the missing name becomes the default while the
            // stored 50 stays.
            EXPECT_EQ(Text(game.bestNames[n]), Text(LookupText(u"NONAME")));
            EXPECT_EQ(game.bestTimes[n], 50u);
        } else {
            EXPECT_EQ(Text(game.bestNames[n]), Text(LookupText(u"NONAME")));
            EXPECT_EQ(game.bestTimes[n], 999u);
        }
    }
}
