#pragma once

#include <cstdint>

#include "core/Board.h"
#include "render/ViewState.h"

// The keyboard's cell cursor (ViewState::cursorCell). Each call that may
// change the picture returns whether it did; board is the board in play, or
// null.
namespace Render {

// On the cell in the middle of the view.
bool CursorOn(ViewState& view, const Board* board);
bool CursorOff(ViewState& view);
// To the neighbour of the cursor cell lying nearest the screen direction
// (right, up); the view follows it when it strays from the middle.
bool MoveCursor(ViewState& view, const Board* board, double right, double up);
// Puts the cursor on that cell; toFront turns the cell to the front.
bool CursorTo(ViewState& view, const Board* board, std::int32_t cell, bool toFront);
// The next cell after that one, in board order, that is still to be worked
// on: closed and not flagged, or an opened number that has such neighbours;
// -1 when none is left.
std::int32_t NextWorkCell(const Board* board, std::int32_t after);
// Whether an opened number has every neighbour opened or flagged.
bool IsFinishedNumber(const Board& board, std::int32_t cell);

}  // namespace Render
