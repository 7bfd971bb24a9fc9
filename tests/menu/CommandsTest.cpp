#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>

#include "base/Log.h"
#include "board/ObjectLibrary.h"
#include "board/ObjectWriter.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "menu/Commands.h"
#include "menu/MenuModel.h"
#include "settings/Settings.h"
#include "store/Registry.h"
#include "support/RecordingHost.h"
#include "support/TemporaryFolder.h"

namespace {

// A folder laid out like the program's, with two boards, one language file,
// a settings file, and the program's globals pointing at it all.
class Commands : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(folder.Path() / "objects");
        std::filesystem::create_directories(folder.Path() / "locale");
        WriteBoard("objects/a.qvm", u"Cube", Cube());
        WriteBoard("objects/b.qvm", u"Box", Cube());
        std::u16string german = u"\uFEFFLANG_NAME = \"Deutsch\"\r\nGAME_NEW = \"&Neu\"\r\n";
        WriteWholeFile(
            folder.File("locale/deutsch.lang"),
            std::string(reinterpret_cast<const char*>(german.data()), german.size() * 2));
        std::filesystem::current_path(folder.Path());
        theLog = new utlLog("quarvel.log");
        theRegistry = new utlRegistry(folder.File("settings.conf"));
        theCatalog = new LanguageCatalog();
        game = std::make_unique<Game>();
        game->host = &host;
        theCatalog->user = game.get();
        theLibrary = new ObjectLibrary(game.get());
        theLibrary->BuildByName(game->boardName, game->division);
        game->NewGame();
        host.calls.clear();
    }

    void TearDown() override {
        delete theLibrary;
        delete theCatalog;
        game.reset();
        delete theRegistry;
        delete theLog;
        theLibrary = nullptr;
        theCatalog = nullptr;
        theRegistry = nullptr;
        theLog = nullptr;
        std::filesystem::current_path(previous);
    }

    static BoardMesh Cube() {
        BoardMesh mesh;
        mesh.points = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
        for (auto& division : mesh.divisions) {
            division = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                        {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
        }
        return mesh;
    }

    void WriteBoard(const std::string& path, const std::u16string& name, BoardMesh mesh) {
        mesh.name = name;
        StoredObject stored;
        ASSERT_TRUE(StoreMesh(mesh, stored));
        ASSERT_TRUE(WriteFileBytes(folder.File(path), EncodeObject(stored)));
    }

    std::uint32_t Stored(const char16_t* name) {
        std::uint32_t value = 12345;
        theRegistry->ReadDword(name, &value);
        return value;
    }

    TemporaryFolder folder;
    std::filesystem::path previous;
    RecordingHost host;
    std::unique_ptr<Game> game;
};

}  // namespace

TEST_F(Commands, LevelChecksItsItemStoresReloadsBestTimesAndDeals) {
    // A best time stored for Expert on the board in play must show up.
    theRegistry->WriteDword(u"time l%i d%i n%.2i o%s", 77, 2, game->division, 0, game->boardName);
    ExecuteCommand(*game, COMMAND_EXPERT);
    EXPECT_EQ(game->level, 2u);
    EXPECT_EQ(Stored(u"Level"), 2u);
    EXPECT_EQ(game->bestTimes[0], 77u);
    EXPECT_EQ(host.calls[0], "item 40002 off");
    EXPECT_EQ(host.calls[1], "item 40003 off");
    EXPECT_EQ(host.calls[2], "item 40004 on");
    EXPECT_TRUE(host.Has("atlas")) << "a new game was dealt";
    EXPECT_EQ(game->state, GAME_RUNNING | GAME_WAITING);
}

TEST_F(Commands, MarksToggleTurnsAnyOtherValueOff) {
    struct Case {
        std::uint32_t before, after;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{7, 0}}) {
        game->marks = c.before;
        host.calls.clear();
        ExecuteCommand(*game, COMMAND_MARKS);
        EXPECT_EQ(game->marks, c.after);
        EXPECT_EQ(Stored(u"Marks"), c.after);
        EXPECT_EQ(host.calls,
                  (std::vector<std::string>{c.after == 1 ? "item 40009 on" : "item 40009 off"}));
    }
}

TEST_F(Commands, SubdivisionRebuildsTheBoardInPlayAndDeals) {
    ExecuteCommand(*game, COMMAND_BOARD_FIRST + 1);
    std::u16string chosen = game->boardName;
    ExecuteCommand(*game, COMMAND_SUBDIVISION_FIRST + 3);
    EXPECT_EQ(game->division, 3u);
    EXPECT_EQ(std::u16string(game->boardName), chosen);
    EXPECT_EQ(Stored(u"Division"), 3u);
    EXPECT_TRUE(host.Has("item 40008 on"));
    EXPECT_TRUE(host.Has("item 40005 off"));
    EXPECT_EQ(game->state, GAME_RUNNING | GAME_WAITING);
}

TEST_F(Commands, BoardItemBuildsMovesTheCheckAndDeals) {
    std::int32_t before = theLibrary->current;
    std::int32_t other = 1 - before;
    ExecuteCommand(*game, COMMAND_BOARD_FIRST + static_cast<std::uint32_t>(other));
    EXPECT_EQ(theLibrary->current, other);
    EXPECT_TRUE(host.Has("check " + std::to_string(before) + " " + std::to_string(other)));
    EXPECT_EQ(std::u16string(game->boardName), theLibrary->objects[other]->name);
    EXPECT_TRUE(host.Has("atlas"));
    // An item past the last object builds nothing but still deals.
    host.calls.clear();
    ExecuteCommand(*game, COMMAND_BOARD_FIRST + 40);
    EXPECT_EQ(theLibrary->current, other);
    EXPECT_TRUE(host.Has("atlas"));
}

TEST_F(Commands, LanguageItemRebuildsTheMenuKeepingTheChecks) {
    game->level = 1;
    game->division = 2;
    game->marks = 1;
    ExecuteCommand(*game, COMMAND_LANGUAGE_FIRST + 1);
    EXPECT_TRUE(host.Has("menu"));
    EXPECT_EQ(std::u16string(game->languageName), u"Deutsch");
    EXPECT_EQ(std::u16string(LookupText(u"GAME_NEW")), u"&Neu");

    std::vector<std::u16string> boards;
    for (std::uint32_t i = 0; i < theLibrary->objectCount; ++i) {
        boards.push_back(theLibrary->objects[i]->name);
    }
    MenuBarModel model = BuildMenuModel(*theCatalog, boards, theLibrary->current, *game);
    auto checked = [&](std::uint32_t command) {
        for (const Menu& menu : model.menus) {
            for (const MenuItem& item : menu.items) {
                if (item.command == command)
                    return item.checked;
                for (const MenuItem& inner : item.submenu) {
                    if (inner.command == command)
                        return inner.checked;
                }
            }
        }
        for (const MenuItem& item : model.languages.items) {
            if (item.command == command)
                return item.checked;
        }
        ADD_FAILURE() << "no item " << command;
        return false;
    };
    EXPECT_EQ(model.menus[0].items[0].text, u"&Neu");
    EXPECT_TRUE(checked(40003));
    EXPECT_FALSE(checked(40002));
    EXPECT_TRUE(checked(40007));
    EXPECT_TRUE(checked(40009));
    EXPECT_TRUE(checked(40019 + static_cast<std::uint32_t>(theLibrary->current)));
    EXPECT_TRUE(checked(40101));
    EXPECT_FALSE(checked(40100));
    ASSERT_EQ(model.languages.items.size(), 2u);
    EXPECT_EQ(model.languages.items[0].text, u"English") << "each language under its own name";
    EXPECT_EQ(model.languages.items[1].text, u"Deutsch");
    EXPECT_EQ(model.menus[1].items.size(), 2u);
}

TEST_F(Commands, DialogsHelpAndExitGoToTheWindow) {
    ExecuteCommand(*game, COMMAND_HIGH_SCORES);
    ExecuteCommand(*game, COMMAND_ABOUT);
    ExecuteCommand(*game, COMMAND_OPTIONS);
    ExecuteCommand(*game, COMMAND_HELP_CONTENTS);
    ExecuteCommand(*game, COMMAND_EXIT);
    ExecuteCommand(*game, 12345);
    ExecuteCommand(*game, COMMAND_STATISTICS);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"dialog 105", "dialog 107", "dialog 113",
                                                    "help english.chm", "destroy", "dialog 127"}));
}

TEST_F(Commands, SoundTogglesChecksItsItemAndIsKeptForTheNextStart) {
    EXPECT_EQ(game->sound, 1u) << "a first run plays sound";
    auto soundItem = [&](const Game& shown) {
        MenuBarModel model = BuildMenuModel(*theCatalog, {}, 0, shown);
        for (const MenuItem& item : model.menus[2].items) {
            if (item.command == COMMAND_SOUND)
                return item;
        }
        ADD_FAILURE() << "no Sound item in the Tools menu";
        return MenuItem{};
    };
    EXPECT_TRUE(soundItem(*game).checkable);
    EXPECT_TRUE(soundItem(*game).checked);
    EXPECT_EQ(soundItem(*game).text, u"&Sound");

    ExecuteCommand(*game, COMMAND_SOUND);
    EXPECT_EQ(game->sound, 0u);
    EXPECT_EQ(Stored(u"Sound"), 0u);
    EXPECT_EQ(host.calls.back(), "item 40011 off");
    EXPECT_EQ(host.Count("stop 0"), 3) << "whatever sounds is silenced";
    {
        Game restarted;
        EXPECT_EQ(restarted.sound, 0u);
        EXPECT_FALSE(soundItem(restarted).checked);
    }

    // The dealt game is still waiting for its first move: its music returns.
    host.calls.clear();
    ExecuteCommand(*game, COMMAND_SOUND);
    EXPECT_EQ(game->sound, 1u);
    EXPECT_EQ(Stored(u"Sound"), 1u);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"loop 0", "item 40011 on"}));
}

// Exit closes the Game menu and the statistics follow the best times.
TEST_F(Commands, ExitClosesTheGameMenuAndTheStatisticsFollowTheBestTimes) {
    const std::vector<MenuItem> items = BuildMenuModel(*theCatalog, {}, 0, *game).menus[0].items;
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items.back().command, COMMAND_EXIT);
    EXPECT_TRUE(items[items.size() - 2].separator);
    auto bestTimes = std::find_if(items.begin(), items.end(), [](const MenuItem& item) {
        return item.command == COMMAND_HIGH_SCORES;
    });
    ASSERT_NE(bestTimes, items.end());
    ASSERT_NE(bestTimes + 1, items.end());
    EXPECT_EQ((bestTimes + 1)->command, COMMAND_STATISTICS);
}

// Every row of the command table stands on its menu under its text, and
// choosing it reaches the window side or the view; the fixed menus hold
// nothing else.
TEST_F(Commands, EveryMenuItemIsOnItsMenuAndDispatches) {
    MenuBarModel model = BuildMenuModel(*theCatalog, {u"Cube", u"Box"}, 0, *game);
    const std::size_t menuOf[] = {0, 2, 3};  // Game, Tools, Help in the bar
    std::size_t fixedItems = 0;
    for (std::size_t menu : menuOf) {
        for (const MenuItem& item : model.menus[menu].items) {
            fixedItems += item.separator || item.opensLanguageMenu ? 0 : 1;
        }
    }
    EXPECT_EQ(fixedItems, std::size(MENU_COMMANDS));
    for (const MenuCommand& command : MENU_COMMANDS) {
        const std::vector<MenuItem>& items =
            model.menus[menuOf[static_cast<std::size_t>(command.group)]].items;
        auto item = std::find_if(items.begin(), items.end(),
                                 [&](const MenuItem& i) { return i.command == command.id; });
        ASSERT_NE(item, items.end()) << command.id;
        EXPECT_EQ(item->text, std::u16string(theCatalog->Lookup(command.textKey))) << command.id;
        host.calls.clear();
        game->viewRotation[1] = 0.5;  // a turned view, for Reset view to undo
        // A game in play, for Pause to hide.
        game->state = GAME_RUNNING;
        game->paused = false;
        const int frames = host.frameRequests;
        ExecuteCommand(*game, command.id);
        EXPECT_TRUE(!host.calls.empty() || game->viewRotation[1] == 0.0 ||
                    (game->paused && host.frameRequests > frames))
            << "item " << command.id << " did nothing";
    }
}

// No guessing implies a safe start: the two items move together, are kept for
// the next start, and a deal nobody has touched follows them at once.
TEST_F(Commands, TheRulesItemsKeepNoGuessingWithinASafeStart) {
    struct Case {
        std::uint32_t safeBefore, noGuessBefore, command, safeAfter, noGuessAfter;
        DealRules dealt;
    };
    const Case cases[] = {
        {0, 0, COMMAND_SAFE_START, 1, 0, DealRules::SafeStart},
        {0, 0, COMMAND_NO_GUESS, 1, 1, DealRules::NoGuess},
        {1, 1, COMMAND_SAFE_START, 0, 0, DealRules::Classic},
        {1, 1, COMMAND_NO_GUESS, 1, 0, DealRules::SafeStart},
    };
    for (const Case& c : cases) {
        ChangeSetting(*game, Setting::SafeStart, c.safeBefore);
        ChangeSetting(*game, Setting::NoGuess, c.noGuessBefore);
        game->NewGame();
        host.calls.clear();
        ExecuteCommand(*game, c.command);
        EXPECT_EQ(game->safeStart, c.safeAfter);
        EXPECT_EQ(game->noGuess, c.noGuessAfter);
        // A switch never stored reads as off.
        EXPECT_EQ(Stored(u"Safe start") % 12345, c.safeAfter);
        EXPECT_EQ(Stored(u"No guessing") % 12345, c.noGuessAfter);
        EXPECT_TRUE(host.Has(c.safeAfter ? "item 40097 on" : "item 40097 off"));
        EXPECT_TRUE(host.Has(c.noGuessAfter ? "item 40098 on" : "item 40098 off"));
        EXPECT_EQ(game->deal.rules, c.dealt) << "the untouched deal follows the rules";
        EXPECT_EQ(game->bestRules, c.dealt);
    }
    // A game in play keeps its rules.
    game->OpenCell(0);
    ExecuteCommand(*game, COMMAND_SAFE_START);
    EXPECT_EQ(game->deal.rules, DealRules::SafeStart);
}

// A deal number deals its game again, at its level and division, on the board
// in play; a number for a cell the board lacks is refused.
TEST_F(Commands, ADealNumberSwitchesToItsLevelAndDivision) {
    game->level = 0;
    game->division = 0;
    Deal deal{12345, DealRules::SafeStart, 2, 2, 1};
    ASSERT_EQ(DealByNumber(*game, deal), 1u);
    EXPECT_EQ(game->level, 2u);
    EXPECT_EQ(game->division, 1u);
    EXPECT_EQ(Stored(u"Level"), 2u);
    EXPECT_EQ(Stored(u"Division"), 1u);
    EXPECT_TRUE(game->deal == deal);
    EXPECT_TRUE(game->dealTyped);
    EXPECT_TRUE(game->board->cells[2].IsOpened());
    deal.start = 60000;
    EXPECT_EQ(DealByNumber(*game, deal), 0u);
}

// Pause hides a game in play until it is chosen again; a game not yet begun
// or ended has nothing to pause, and a new deal ends a pause.
TEST_F(Commands, PauseHoldsAGameInPlayUntilChosenAgain) {
    game->state = GAME_RUNNING | GAME_WAITING;
    ExecuteCommand(*game, COMMAND_PAUSE);
    EXPECT_FALSE(game->paused) << "nothing is in play before the first move";
    game->state = GAME_RUNNING;
    game->clock = 5;
    ExecuteCommand(*game, COMMAND_PAUSE);
    ASSERT_TRUE(game->paused);
    game->Tick();
    EXPECT_EQ(game->clock, 5u) << "the clock stands while paused";
    ExecuteCommand(*game, COMMAND_PAUSE);
    EXPECT_FALSE(game->paused);
    game->Tick();
    EXPECT_EQ(game->clock, 6u);
    ExecuteCommand(*game, COMMAND_PAUSE);
    game->NewGame();
    EXPECT_FALSE(game->paused) << "a new deal is not paused";
}

// The replay items hand their command to the window.
TEST_F(Commands, ReplayItemsGoToTheWindow) {
    for (std::uint32_t command : {COMMAND_WATCH_LAST, COMMAND_STOP_WATCHING, COMMAND_REPLAY_SPEED,
                                  COMMAND_SAVE_REPLAY, COMMAND_OPEN_REPLAY}) {
        host.calls.clear();
        ExecuteCommand(*game, command);
        EXPECT_EQ(host.calls, std::vector<std::string>{"replay " + std::to_string(command)});
    }
}
