#pragma once

#include <string>

#include "game/Game.h"

// Enters the Game's clock as a new best time under the name (below every
// equal or better time, the name cut to its first 31 units) and stores the
// list. Returns the new entry's number, or -1 (nothing changed) when the time
// does not beat entry 9.
int InsertBestTime(Game& game, const std::u16string& name);

// Clears the Game's list (current board, subdivision and level) to the
// unwon entry, in memory and in the store.
void ResetBestTimes(Game& game);
