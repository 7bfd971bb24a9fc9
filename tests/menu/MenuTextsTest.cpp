#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/ObjectLibrary.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "lang/LanguageTable.h"
#include "menu/MenuCommands.h"
#include "menu/MenuModel.h"

#ifndef QUARVEL_LOCALE_SOURCE_DIR
#error "QUARVEL_LOCALE_SOURCE_DIR names the folder of the shipped language files"
#endif

namespace {

namespace fs = std::filesystem;

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// A new row of the command table is only done when every language can show
// it: a key without a text would put the bare key on the menu.
TEST(MenuTexts, EveryRowHasABuiltInTextAndOneInEveryShippedLanguage) {
    std::set<std::u16string> builtIn;
    for (const BuiltInText& entry : BUILT_IN_TEXTS) {
        builtIn.insert(entry.key);
    }
    std::vector<fs::path> languages;
    for (const auto& entry : fs::directory_iterator(QUARVEL_LOCALE_SOURCE_DIR)) {
        if (entry.path().extension() == ".lang") {
            languages.push_back(entry.path());
        }
    }
    ASSERT_FALSE(languages.empty());

    for (const MenuCommand& command : MENU_COMMANDS) {
        const std::u16string key = command.textKey;
        SCOPED_TRACE(Narrow(key));
        EXPECT_EQ(builtIn.count(key), 1u) << "no built-in text";
        for (const fs::path& file : languages) {
            LanguageTable table;
            ASSERT_EQ(table.LoadFile(file.c_str()), 1) << file;
            const auto text = table.Entries().find(key);
            EXPECT_TRUE(text != table.Entries().end() && !text->second.empty())
                << "no text in " << file.filename();
        }
    }
}

// Each row is found again by its command, and a check item shows a stored
// setting: the table is the one place a command is defined.
TEST(MenuTexts, EveryCommandIsOneRow) {
    std::set<std::uint32_t> ids;
    for (const MenuCommand& command : MENU_COMMANDS) {
        EXPECT_TRUE(ids.insert(command.id).second) << command.id << " is on two rows";
        // The board and language items are numbered from their own firsts.
        EXPECT_FALSE(command.id >= COMMAND_BOARD_FIRST &&
                     command.id < COMMAND_BOARD_FIRST + MAX_OBJECTS)
            << command.id << " is a board's item";
        EXPECT_FALSE(command.id >= COMMAND_LANGUAGE_FIRST &&
                     command.id < COMMAND_LANGUAGE_FIRST + LANGUAGE_SLOTS)
            << command.id << " is a language's item";
        EXPECT_EQ(FindMenuCommand(command.id), &command);
        if (command.shows) {
            const SettingRow& row = SettingOf(*command.shows);
            EXPECT_TRUE(row.type == SettingType::Number || row.type == SettingType::Switch)
                << Narrow(command.textKey) << " shows a setting that is no number";
        }
    }
}

// The items that can do nothing in a state are greyed, whichever menu they
// stand in; every other item stays enabled.
std::set<std::uint32_t> GreyedItems(const MenuState& state) {
    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
    Game game;
    const MenuBarModel model = BuildMenuModel(catalog, {u"Cube", u"Torus"}, 0, game, state);
    std::set<std::uint32_t> greyed;
    auto collect = [&greyed](const std::vector<MenuItem>& items, auto& self) -> void {
        for (const MenuItem& item : items) {
            if (!item.enabled) {
                greyed.insert(item.command);
            }
            self(item.submenu, self);
        }
    };
    for (const Menu& menu : model.menus) {
        collect(menu.items, collect);
    }
    collect(model.languages.items, collect);
    return greyed;
}

TEST(MenuAvailability, TheReplayItemsAreGreyedWhileNoReplayPlays) {
    struct Case {
        bool replayPlaying;
        std::set<std::uint32_t> greyed;
    } cases[] = {
        {false, {COMMAND_REPLAY_SPEED, COMMAND_STOP_WATCHING}},
        {true, {}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.replayPlaying ? "a replay plays" : "no replay plays");
        MenuState state;
        state.replayPlaying = entry.replayPlaying;
        EXPECT_EQ(GreyedItems(state), entry.greyed);
        for (const MenuCommand& command : MENU_COMMANDS) {
            EXPECT_EQ(IsCommandAvailable(command.id, state), entry.greyed.count(command.id) == 0)
                << Narrow(command.textKey);
        }
        EXPECT_TRUE(IsCommandAvailable(COMMAND_BOARD_FIRST, state));
        EXPECT_TRUE(IsCommandAvailable(COMMAND_LANGUAGE_FIRST, state));
    }
}

}  // namespace
