#pragma once

#include <cstdint>

#include "core/GameHost.h"
#include "core/PointerState.h"
#include "render/ViewState.h"

namespace Render {

// One step of a drag: turns the board as a trackball would from the last
// pointer position to (x, y), which becomes the last position; scale times
// the trackball's angle (1 at the start distance, TurnScale).
void RotateView(ViewState& view, PointerState& pointer, GameHost& host, std::int16_t x,
                std::int16_t y, double scale = 1.0);

}  // namespace Render
