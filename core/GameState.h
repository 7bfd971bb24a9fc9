#pragma once

#include <cstdint>

#include "core/Board.h"
#include "core/Constants.h"
#include "core/GameHost.h"
#include "core/Random.h"

// The game-state group of the Game, with the board in play (owned by the
// object library), the window side and the dealer's numbers.
struct GameState {
    std::uint32_t state = 0;
    std::int32_t minesLeft = 0;
    std::uint32_t face = FACE_NORMAL;
    std::uint32_t clock = 0;
    std::int32_t selectedCell = -1;
    // While paused nothing can be opened and the board is hidden.
    bool paused = false;

    Board* board = nullptr;
    GameHost* host = &NullGameHost();
    Random random;
};
