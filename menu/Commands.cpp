#include "menu/Commands.h"

#include "board/ObjectLibrary.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "settings/Settings.h"

namespace {

// Every check item that shows the setting is checked as the value asks.
void CheckItemsOf(Game& game, Setting setting, std::uint32_t value) {
    for (const MenuCommand& command : MENU_COMMANDS) {
        if (command.shows == setting) {
            game.host->CheckMenuItem(command.id, command.choice == value);
        }
    }
}

void ChooseLevel(Game& game, std::uint32_t level) {
    CheckItemsOf(game, Setting::Level, level);
    ChangeSetting(game, Setting::Level, level);
    game.LoadBestTimes();
    game.NewGame();
}

// The build keeps the division, as it keeps the board.
void ChooseDivision(Game& game, std::uint32_t division) {
    CheckItemsOf(game, Setting::Division, division);
    if (theLibrary != nullptr) {
        theLibrary->BuildByName(game.boardName, division);
    }
    game.NewGame();
}

void ToggleSetting(Game& game, Setting setting) {
    const std::uint32_t value = SettingValue(game, setting) == 0 ? 1 : 0;
    ChangeSetting(game, setting, value);
    CheckItemsOf(game, setting, value);
}

void ToggleSound(Game& game) {
    game.SwitchSound(game.sound == 0);
    CheckItemsOf(game, Setting::Sound, game.sound);
    WriteSetting(Setting::Sound, game.sound);
}

// No guessing implies a safe start: turning it on turns the safe start on,
// turning the safe start off turns it off. A deal nobody has touched yet
// follows the new rules at once; a game in play keeps its own.
void ToggleRules(Game& game, Setting setting) {
    const bool on = SettingValue(game, setting) == 0;
    ChangeSetting(game, setting, on ? 1 : 0);
    if (setting == Setting::NoGuess && on) {
        ChangeSetting(game, Setting::SafeStart, 1);
    }
    if (setting == Setting::SafeStart && !on) {
        ChangeSetting(game, Setting::NoGuess, 0);
    }
    CheckItemsOf(game, Setting::SafeStart, game.safeStart);
    CheckItemsOf(game, Setting::NoGuess, game.noGuess);
    game.bestRules = Rules::ChosenRules(game);
    game.LoadBestTimes();
    if ((game.state & GAME_WAITING) != 0) {
        game.NewGame();
    }
}

}  // namespace

std::uint32_t DealByNumber(Game& game, const Deal& deal, bool openStart) {
    if (game.board == nullptr || !game.board->IsReady()) {
        return 0;
    }
    if (deal.start >= 0 && static_cast<std::uint32_t>(deal.start) >= game.board->cellCount) {
        return 0;
    }
    if (deal.division != game.division) {
        CheckItemsOf(game, Setting::Division, deal.division);
        if (theLibrary != nullptr) {
            theLibrary->BuildByName(game.boardName, deal.division);
        }
        if (game.division != deal.division) {
            return 0;
        }
    }
    if (deal.level != game.level) {
        CheckItemsOf(game, Setting::Level, deal.level);
        ChangeSetting(game, Setting::Level, deal.level);
        game.LoadBestTimes();
    }
    return game.DealAgain(deal, openStart);
}

void ExecuteCommand(Game& game, std::uint32_t command) {
    if (const MenuCommand* item = FindMenuCommand(command)) {
        switch (item->handler) {
            case CommandHandler::NewGame:
                game.NewGame();
                return;
            case CommandHandler::ChooseLevel:
                ChooseLevel(game, item->choice);
                return;
            case CommandHandler::ChooseDivision:
                ChooseDivision(game, item->choice);
                return;
            case CommandHandler::ToggleSetting:
                if (item->shows) {
                    ToggleSetting(game, *item->shows);
                }
                return;
            case CommandHandler::ToggleSound:
                ToggleSound(game);
                return;
            case CommandHandler::TogglePause:
                game.SetPaused(!game.paused);
                return;
            case CommandHandler::ResetView:
                game.ResetView();
                return;
            case CommandHandler::ShowBestTimes:
                game.host->ShowDialog(DIALOG_BEST_TIMES);
                return;
            case CommandHandler::Exit:
                game.host->DestroyMainWindow();
                return;
            case CommandHandler::ShowHelp:
                game.host->ShowHelpTopic(LookupText(u"HELP_FILE"));
                return;
            case CommandHandler::ShowAbout:
                game.host->ShowDialog(DIALOG_ABOUT);
                return;
            case CommandHandler::ShowOptions:
                game.host->ShowDialog(DIALOG_OPTIONS);
                return;
            case CommandHandler::ShowHint:
                game.ShowHint();
                return;
            case CommandHandler::ShowDealNumber:
                game.host->ShowDialog(DIALOG_DEAL_NUMBER);
                return;
            case CommandHandler::ShowStatistics:
                game.host->ShowDialog(DIALOG_STATISTICS);
                return;
            case CommandHandler::ToggleRules:
                if (item->shows) {
                    ToggleRules(game, *item->shows);
                }
                return;
            case CommandHandler::Replay:
                game.host->ReplayCommand(item->id);
                return;
        }
        return;
    }
    if (command >= COMMAND_BOARD_FIRST && command < COMMAND_BOARD_FIRST + MAX_OBJECTS) {
        if (theLibrary != nullptr) {
            theLibrary->Build(static_cast<std::int32_t>(command - COMMAND_BOARD_FIRST),
                              game.division);
        }
        game.NewGame();
        return;
    }
    if (command >= COMMAND_LANGUAGE_FIRST && command < COMMAND_LANGUAGE_FIRST + LANGUAGE_SLOTS) {
        // Only items for existing languages are ever on the menu.
        if (theCatalog != nullptr && command - COMMAND_LANGUAGE_FIRST < theCatalog->count) {
            theCatalog->BuildMenu(command);
        }
    }
}
