#pragma once

#include <cstdint>

#include "core/Board.h"
#include "render/ViewState.h"

namespace Render {

// The cell under a client position of the view, as a click there picks it;
// -1 for none (also while no board with cells is in play).
std::int32_t CellAt(const Board* board, const ViewState& view, std::int16_t x, std::int16_t y);
// Where the pointer's ray first meets the solid, in board coordinates; false
// when it misses.
bool SurfacePointAt(const Board* board, const ViewState& view, std::int16_t x, std::int16_t y,
                    double (&point)[3]);

}  // namespace Render
