#pragma once

#include <cstdint>

#include "menu/MenuCommands.h"

class Game;

// The main window's command table: menu items, and the best-times command
// that a victory posts. Every other identifier does nothing.
void ExecuteCommand(Game& game, std::uint32_t command);
