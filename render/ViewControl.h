#pragma once

#include <cstdint>
#include <vector>

#include "core/Board.h"
#include "render/ViewState.h"

// The view aids. Each returns whether the picture changed, so that the window
// can ask for a frame; board is the board in play, or null.
namespace Render {

bool HoverAt(ViewState& view, const Board* board, std::int16_t x, std::int16_t y);
bool ClearHover(ViewState& view);
// The mark follows what now lies under the resting pointer.
bool RefreshHover(ViewState& view, const Board* board);
bool ZoomView(ViewState& view, const Board* board, int steps);
bool TurnView(ViewState& view, const Board* board, double rightDegrees, double upDegrees);
bool ResetView(ViewState& view, const Board* board);
// Turns the board so that the middle of these cells faces the viewer.
bool LookAt(ViewState& view, const Board* board, const std::vector<std::uint16_t>& cells);

// The distance that fits the whole solid into the view's current shape,
// below the covered top rows; FitView goes there, FollowView does so only
// for a fitted view and otherwise keeps the distance in bounds.
double FitDistance(const ViewState& view, const Board* board);
bool FitView(ViewState& view, const Board* board);
bool FollowView(ViewState& view, const Board* board);
// Zooms keeping the point of the solid under the pointer there.
bool ZoomViewAt(ViewState& view, const Board* board, int steps, std::int16_t x, std::int16_t y);
// How much a drag or an arrow key turns, against the start distance: closer
// in, the same movement turns less, so that the picture keeps up with it.
double TurnScale(const ViewState& view, const Board* board);

}  // namespace Render
