#include "game/Game.h"

// Every deal is recorded, and a replay being watched ends with it.
std::uint32_t Game::NewGame() {
    StopWatching();
    const std::uint32_t dealt = Rules::NewGame(*this);
    BeginRecording();
    return dealt;
}

std::uint32_t Game::OpenCell(std::int32_t index) {
    return Recorded(ReplayStepKind::Open, index, Rules::OpenCell(*this, index));
}

std::uint32_t Game::MarkCell(std::int32_t index) {
    return Recorded(ReplayStepKind::Mark, index, Rules::MarkCell(*this, index));
}

// A press or chord may be the start of a drag, which turns from the view
// as it is now.
std::uint32_t Game::Chord(std::int32_t index) {
    Render::KeepDragStart(*this);
    return Recorded(ReplayStepKind::Chord, index, Rules::Chord(*this, index));
}

std::uint32_t Game::PressCell() {
    Render::KeepDragStart(*this);
    return Rules::PressCell(*this);
}

std::uint32_t Game::ReleaseCells() {
    return Rules::ReleaseCells(*this);
}

void Game::CheckEnd() {
    Rules::CheckEnd(*this);
}

// A replay's clock shows the recorded game's time.
void Game::Tick() {
    if (!watching) {
        Rules::Tick(*this);
    }
}

bool Game::InPlay() const {
    return Rules::InPlay(*this);
}

// A replay plays on: its steps need a board that takes them. The paused
// time of a game is left out of its replay.
bool Game::SetPaused(bool on) {
    if (watching || !Rules::SetPaused(*this, on)) {
        return false;
    }
    if (on) {
        recorder.Pause(host->MillisecondClock());
    } else {
        recorder.Resume(host->MillisecondClock());
    }
    return true;
}

void Game::SwitchSound(bool on) {
    Rules::SwitchSound(*this, on);
}

std::uint32_t Game::DealAgain(const Deal& again, bool openStart) {
    StopWatching();
    const std::uint32_t dealt = Rules::DealAgain(*this, again, openStart);
    if (dealt != 0) {
        BeginRecording();
        // The deal opened its first cell itself: the replay opens it too.
        if (openStart && again.rules != DealRules::Classic && again.start >= 0) {
            recorder.Action(ReplayStepKind::Open, again.start, deal, host->MillisecondClock());
        }
    }
    return dealt;
}

// A watched game is ended while it is still known as watched: the deal that
// follows must not count it as the player's game left in play.
void Game::StopWatching() {
    if (watching) {
        Rules::LetGo(*this);
        watching = false;
    }
}

void Game::LetGo() {
    Rules::LetGo(*this);
}
