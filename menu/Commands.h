#pragma once

#include <cstdint>

#include "menu/MenuCommands.h"

#include "core/Deal.h"

class Game;

// The main window's command table: menu items, and the best-times command
// that a victory posts. Every other identifier does nothing.
void ExecuteCommand(Game& game, std::uint32_t command);

// Deals the game of a deal number on the current board, first switching to
// the level and division it was made for (as their menu items would). 0 when
// the board cannot take it (a first cell beyond its cells).
// openStart as for Game::DealAgain.
std::uint32_t DealByNumber(Game& game, const Deal& deal, bool openStart = true);
