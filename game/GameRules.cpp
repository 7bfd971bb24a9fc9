#include "game/Game.h"

std::uint32_t Game::NewGame() {
    return Rules::NewGame(*this);
}

std::uint32_t Game::OpenCell(std::int32_t index) {
    return Rules::OpenCell(*this, index);
}

std::uint32_t Game::MarkCell(std::int32_t index) {
    return Rules::MarkCell(*this, index);
}

// A press or chord may be the start of a drag, which turns from the view
// as it is now.
std::uint32_t Game::Chord(std::int32_t index) {
    Render::KeepDragStart(*this);
    return Rules::Chord(*this, index);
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

void Game::Tick() {
    Rules::Tick(*this);
}

bool Game::InPlay() const {
    return Rules::InPlay(*this);
}

bool Game::SetPaused(bool on) {
    return Rules::SetPaused(*this, on);
}

void Game::SwitchSound(bool on) {
    Rules::SwitchSound(*this, on);
}

std::uint32_t Game::DealAgain(const Deal& again) {
    return Rules::DealAgain(*this, again);
}

void Game::LetGo() {
    Rules::LetGo(*this);
}
