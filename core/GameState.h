#pragma once

#include <cstdint>

#include "core/Board.h"
#include "core/Constants.h"
#include "core/Deal.h"
#include "core/GameHost.h"
#include "core/GameMessage.h"
#include "core/Hint.h"
#include "core/Random.h"
#include "core/Score.h"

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

    // The deal in play; its mines wait for the first opened cell while
    // WaitsForStart(deal).
    Deal deal;
    // The mines laid, or to be laid at the first opening.
    std::uint32_t mineTotal = 0;
    // A hint was taken, or the deal was typed in: no best time.
    bool hintTaken = false;
    bool dealTyped = false;
    // A game played back from a replay: no best time, no statistics.
    bool watching = false;
    // The line under the view; empty when there is nothing to say.
    GameMessage message;
    // The last hint, outlined until the board changes.
    Hint hint;
    bool hintShown = false;
    // The deal's 3BV, the clicks and the time in milliseconds.
    GameScore score;

    Board* board = nullptr;
    GameHost* host = &NullGameHost();
    Random random;
};
