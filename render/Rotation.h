#pragma once

#include <cstdint>

#include "core/GameHost.h"
#include "core/PointerState.h"
#include "render/ViewState.h"

namespace Render {

// One step of a drag: turns the board as a trackball would from the last
// pointer position to (x, y), which becomes the last position.
void RotateView(ViewState& view, PointerState& pointer, GameHost& host, std::int16_t x,
                std::int16_t y);

}  // namespace Render
