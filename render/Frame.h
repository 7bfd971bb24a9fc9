#pragma once

#include "core/Board.h"
#include "core/GameHost.h"
#include "core/Hint.h"
#include "render/ViewState.h"

namespace Render {

// How the cells are shown: not at all (a paused game), and whether numbers
// with every neighbour settled are dimmed.
struct FrameLook {
    bool hidden = false;
    bool dimFinished = true;
};

// Draws one frame of the board in play as the view shows it, and fills the
// cells' symbol and colour class; 0 without a ready board. Asks the host for
// the next frame while the explosion goes on; outlines the hint when one is
// given. Needs the GL context.
int DrawFrame(Board* board, ViewState& view, GameHost& host, const FrameLook& look = {},
              const Hint* hint = nullptr);

}  // namespace Render
