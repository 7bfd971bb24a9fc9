#include "base/TextBuffer.h"
#include "game/Game.h"
#include "settings/Settings.h"

const Decoder* Game::BoardDecoders() const {
    return decoders;
}

const char16_t* Game::ChosenBoardName() const {
    return boardName;
}

void Game::BoardReady(Board* built) {
    board = built;
}

void Game::BoardGone(const Board* gone) {
    if (board == gone) {
        board = nullptr;
    }
}

// The board chosen is the setting, kept for the next start, and its best
// times are the ones a victory competes with.
void Game::BoardChosen(const std::u16string& name, std::uint32_t chosenDivision,
                       std::int32_t previous, std::int32_t current) {
    CopyText(boardName, name.c_str());
    division = chosenDivision;
    WriteSetting(Setting::Board, boardName);
    WriteSetting(Setting::Division, division);
    host->MoveBoardCheck(previous, current);
    LoadBestTimes();
}

// The menu bar is built anew in the language chosen, which is kept for the
// next start.
void Game::LanguageChosen(const char16_t* name) {
    host->InstallMenuBar();
    CopyText(languageName, name);
    WriteSetting(Setting::Language, name);
}
