#pragma once

#include <cstdint>
#include <optional>

#include "core/GameHost.h"
#include "settings/SettingsTable.h"

// The fixed menu commands. The board items (COMMAND_BOARD_FIRST + n) and the
// language items (COMMAND_LANGUAGE_FIRST + n) are numbered by their owners;
// the best-times command is the one the rules post after a victory.
inline constexpr std::uint32_t COMMAND_NEW = 40001;
inline constexpr std::uint32_t COMMAND_BEGINNER = 40002;
inline constexpr std::uint32_t COMMAND_INTERMEDIATE = 40003;
inline constexpr std::uint32_t COMMAND_EXPERT = 40004;
inline constexpr std::uint32_t COMMAND_SUBDIVISION_FIRST = 40005;
inline constexpr std::uint32_t COMMAND_MARKS = 40009;
inline constexpr std::uint32_t COMMAND_SOUND = 40011;
inline constexpr std::uint32_t COMMAND_RESET_VIEW = 40012;
inline constexpr std::uint32_t COMMAND_EXIT = 40014;
inline constexpr std::uint32_t COMMAND_HELP_CONTENTS = 40015;
inline constexpr std::uint32_t COMMAND_ABOUT = 40017;
inline constexpr std::uint32_t COMMAND_OPTIONS = 114;
inline constexpr std::uint32_t COMMAND_PAUSE = 40090;
// Fair play: the rules of the next deal, a hint, and deals by number.
inline constexpr std::uint32_t COMMAND_HINT = 40095;
inline constexpr std::uint32_t COMMAND_DEAL_NUMBER = 40096;
inline constexpr std::uint32_t COMMAND_SAFE_START = 40097;
inline constexpr std::uint32_t COMMAND_NO_GUESS = 40098;
// Replays: watching the last game, stopping and speeding up a replay, saving
// the last game and opening a replay file.
inline constexpr std::uint32_t COMMAND_WATCH_LAST = 40170;
inline constexpr std::uint32_t COMMAND_STOP_WATCHING = 40171;
inline constexpr std::uint32_t COMMAND_REPLAY_SPEED = 40172;
inline constexpr std::uint32_t COMMAND_SAVE_REPLAY = 40173;
inline constexpr std::uint32_t COMMAND_OPEN_REPLAY = 40174;
// The statistics of every board.
inline constexpr std::uint32_t COMMAND_STATISTICS = 40093;

// The menu of the bar an item stands in; the Board menu is made from the
// object library and stands between Game and Tools.
enum class MenuGroup : std::uint8_t { Game, Tools, Help };

// What an item does (menu/Commands.cpp carries each out).
enum class CommandHandler : std::uint8_t {
    NewGame,
    ChooseLevel,     // choice: the level
    ChooseDivision,  // choice: the division
    ResetView,
    ShowBestTimes,
    Exit,
    ToggleSetting,  // the setting shown, between 0 and 1
    ToggleSound,
    ShowOptions,
    ShowHelp,
    ShowAbout,
    // Fair play.
    ShowHint,
    ShowDealNumber,
    ToggleRules,  // the setting shown: Safe start or No guessing
    TogglePause,
    // Replays: the host carries out the command.
    Replay,
    ShowStatistics,
};

// When an item can do something; at other times it is greyed, and its key
// does nothing.
enum class Availability : std::uint8_t {
    Always,
    // Only while a replay is being played back (not once it has ended).
    WhileReplayPlays,
};

// What the items' availability depends on, as the window knows it now.
struct MenuState {
    bool replayPlaying = false;
};

struct MenuCommand {
    std::uint32_t id;
    const char16_t* textKey;
    MenuGroup group;
    CommandHandler handler;
    std::uint32_t choice;
    bool separatorBefore;
    // A check item names the setting it shows: checked while the setting
    // holds `choice` (1 for a switch).
    std::optional<Setting> shows;
    // The key that gives the command without the menu, as the menu shows it
    // (in the portable form of a key sequence); null for none.
    const char* shortcut = nullptr;
    Availability available = Availability::Always;
};

// Every fixed item, in menu order: the menu model and the command dispatch
// are both made from this table. Exit closes the Game menu whatever rows
// of the Game menu follow it.
inline constexpr MenuCommand MENU_COMMANDS[] = {
    {COMMAND_NEW, u"GAME_NEW", MenuGroup::Game, CommandHandler::NewGame, 0, false, std::nullopt,
     "F2"},
    // Fair play: the hint, deals by number and the rules of the next deal.
    {COMMAND_HINT, u"GAME_HINT", MenuGroup::Game, CommandHandler::ShowHint, 0, false, std::nullopt,
     "H"},
    {COMMAND_DEAL_NUMBER, u"GAME_DEAL_NUMBER", MenuGroup::Game, CommandHandler::ShowDealNumber, 0,
     false, std::nullopt},
    {COMMAND_SAFE_START, u"GAME_SAFE_START", MenuGroup::Game, CommandHandler::ToggleRules, 1, true,
     Setting::SafeStart},
    {COMMAND_NO_GUESS, u"GAME_NO_GUESS", MenuGroup::Game, CommandHandler::ToggleRules, 1, false,
     Setting::NoGuess},
    {COMMAND_BEGINNER, u"GAME_BEGINNER", MenuGroup::Game, CommandHandler::ChooseLevel, 0, true,
     Setting::Level},
    {COMMAND_INTERMEDIATE, u"GAME_INTERMEDIATE", MenuGroup::Game, CommandHandler::ChooseLevel, 1,
     false, Setting::Level},
    {COMMAND_EXPERT, u"GAME_EXPERT", MenuGroup::Game, CommandHandler::ChooseLevel, 2, false,
     Setting::Level},
    {COMMAND_SUBDIVISION_FIRST, u"GAME_SUBDIVISION_1", MenuGroup::Game,
     CommandHandler::ChooseDivision, 0, true, Setting::Division},
    {COMMAND_SUBDIVISION_FIRST + 1, u"GAME_SUBDIVISION_2", MenuGroup::Game,
     CommandHandler::ChooseDivision, 1, false, Setting::Division},
    {COMMAND_SUBDIVISION_FIRST + 2, u"GAME_SUBDIVISION_3", MenuGroup::Game,
     CommandHandler::ChooseDivision, 2, false, Setting::Division},
    {COMMAND_SUBDIVISION_FIRST + 3, u"GAME_SUBDIVISION_4", MenuGroup::Game,
     CommandHandler::ChooseDivision, 3, false, Setting::Division},
    {COMMAND_PAUSE, u"GAME_PAUSE", MenuGroup::Game, CommandHandler::TogglePause, 0, true,
     std::nullopt, "P"},
    {COMMAND_RESET_VIEW, u"GAME_RESET_VIEW", MenuGroup::Game, CommandHandler::ResetView, 0, false,
     std::nullopt, "Home"},
    {COMMAND_HIGH_SCORES, u"GAME_TABLE", MenuGroup::Game, CommandHandler::ShowBestTimes, 0, true,
     std::nullopt},
    // The statistics, under the best times.
    {COMMAND_STATISTICS, u"GAME_STATISTICS", MenuGroup::Game, CommandHandler::ShowStatistics, 0,
     false, std::nullopt},
    // Replays.
    {COMMAND_WATCH_LAST, u"GAME_WATCH_LAST", MenuGroup::Game, CommandHandler::Replay, 0, true,
     std::nullopt, "W"},
    {COMMAND_REPLAY_SPEED, u"GAME_REPLAY_SPEED", MenuGroup::Game, CommandHandler::Replay, 0, false,
     std::nullopt, "S", Availability::WhileReplayPlays},
    {COMMAND_STOP_WATCHING, u"GAME_STOP_WATCHING", MenuGroup::Game, CommandHandler::Replay, 0,
     false, std::nullopt, nullptr, Availability::WhileReplayPlays},
    {COMMAND_SAVE_REPLAY, u"GAME_SAVE_REPLAY", MenuGroup::Game, CommandHandler::Replay, 0, false,
     std::nullopt, "Ctrl+S"},
    {COMMAND_OPEN_REPLAY, u"GAME_OPEN_REPLAY", MenuGroup::Game, CommandHandler::Replay, 0, false,
     std::nullopt, "Ctrl+O"},
    {COMMAND_EXIT, u"GAME_EXIT", MenuGroup::Game, CommandHandler::Exit, 0, true, std::nullopt,
     "Ctrl+Q"},
    // The Tools menu opens with the languages submenu and a separator.
    {COMMAND_MARKS, u"TOOLS_MARKS", MenuGroup::Tools, CommandHandler::ToggleSetting, 1, true,
     Setting::Marks},
    {COMMAND_SOUND, u"TOOLS_SOUND", MenuGroup::Tools, CommandHandler::ToggleSound, 1, false,
     Setting::Sound},
    {COMMAND_OPTIONS, u"TOOLS_OPTIONS", MenuGroup::Tools, CommandHandler::ShowOptions, 0, true,
     std::nullopt},
    {COMMAND_HELP_CONTENTS, u"HELP_CONTENTS", MenuGroup::Help, CommandHandler::ShowHelp, 0, false,
     std::nullopt},
    {COMMAND_ABOUT, u"HELP_ABOUT", MenuGroup::Help, CommandHandler::ShowAbout, 0, true,
     std::nullopt},
};

// The table's row for a command, or null for any other identifier.
inline const MenuCommand* FindMenuCommand(std::uint32_t id) {
    for (const MenuCommand& command : MENU_COMMANDS) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

// Whether the command can do something in this state. Commands outside the
// table (boards, languages) always can.
inline bool IsCommandAvailable(std::uint32_t id, const MenuState& state) {
    const MenuCommand* command = FindMenuCommand(id);
    if (command == nullptr) {
        return true;
    }
    switch (command->available) {
        case Availability::Always:
            return true;
        case Availability::WhileReplayPlays:
            return state.replayPlaying;
    }
    return true;
}
