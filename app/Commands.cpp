#include "app/Commands.h"

#include "board/ObjectLibrary.h"
#include "core/Game.h"
#include "lang/LanguageCatalog.h"
#include "store/Registry.h"

namespace {

// Checks one item of a group of commands and clears the others.
void CheckOneOf(Game& game, std::uint32_t first, std::uint32_t count, std::uint32_t chosen) {
    for (std::uint32_t command = first; command < first + count; ++command) {
        game.host->CheckMenuItem(command, command == chosen);
    }
}

void ChooseLevel(Game& game, std::uint32_t level) {
    CheckOneOf(game, COMMAND_BEGINNER, 3, COMMAND_BEGINNER + level);
    game.level = level;
    if (theRegistry != nullptr) {
        theRegistry->WriteDword(u"Level", level);
    }
    game.LoadBestTimes();
    game.NewGame();
}

void ChooseDivision(Game& game, std::uint32_t division) {
    CheckOneOf(game, COMMAND_SUBDIVISION_FIRST, 4, COMMAND_SUBDIVISION_FIRST + division);
    if (theLibrary != nullptr) {
        theLibrary->Rebuild(division);
    }
    game.NewGame();
}

void ToggleMarks(Game& game) {
    game.marks = game.marks == 0 ? 1 : 0;
    game.host->CheckMenuItem(COMMAND_MARKS, game.marks == 1);
    if (theRegistry != nullptr) {
        theRegistry->WriteDword(u"Marks", game.marks);
    }
}

}  // namespace

void ExecuteCommand(Game& game, std::uint32_t command) {
    switch (command) {
        case COMMAND_NEW:
            game.NewGame();
            return;
        case COMMAND_BEGINNER:
        case COMMAND_INTERMEDIATE:
        case COMMAND_EXPERT:
            ChooseLevel(game, command - COMMAND_BEGINNER);
            return;
        case COMMAND_SUBDIVISION_FIRST:
        case COMMAND_SUBDIVISION_FIRST + 1:
        case COMMAND_SUBDIVISION_FIRST + 2:
        case COMMAND_SUBDIVISION_FIRST + 3:
            ChooseDivision(game, command - COMMAND_SUBDIVISION_FIRST);
            return;
        case COMMAND_MARKS:
            ToggleMarks(game);
            return;
        case COMMAND_HIGH_SCORES:
            game.host->ShowDialog(DIALOG_BEST_TIMES);
            return;
        case COMMAND_EXIT:
            game.host->DestroyMainWindow();
            return;
        case COMMAND_HELP_CONTENTS:
            game.host->ShowHelpTopic(LookupText(u"HELP_FILE"));
            return;
        case COMMAND_ABOUT:
            game.host->ShowDialog(DIALOG_ABOUT);
            return;
        case COMMAND_OPTIONS:
            game.host->ShowDialog(DIALOG_OPTIONS);
            return;
        default:
            break;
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
