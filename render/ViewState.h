#pragma once

#include <cstdint>

#include "render/BackgroundSphere.h"

// The distance from the eye to the board's centre at the start and after the
// view is reset.
inline constexpr double START_VIEW_DISTANCE = 2.6;
// The angle the perspective takes in from the bottom of the view to its top;
// picking casts its rays through the same frustum.
inline constexpr double FIELD_OF_VIEW_DEGREES = 45.0;

// The view group of the Game: the camera, the turn of the board, the sphere
// behind it and the mark under the resting pointer. Starts as the view is
// after a reset.
struct ViewState {
    ViewState();

    double nearDistance = 0.5;
    double farDistance = 11.6;
    double viewDistance = 0.0;
    // Column-major 4 x 4 matrices, as OpenGL takes them.
    double viewRotation[16] = {};
    double viewInverse[16] = {};
    // The rotation a drag turns from.
    double dragStartRotation[16] = {};
    BackgroundSphere background;
    // The cell under the pointer while it rests over the view with no button
    // held (-1 for none), and where the pointer is then.
    std::int32_t hoverCell = -1;
    bool hovering = false;
    std::int16_t hoverX = 0;
    std::int16_t hoverY = 0;
    // The distance at which the whole solid fits the view (the start and
    // Home distance), and whether the view is there: a fitted view follows
    // the window's shape and the board.
    double homeDistance = START_VIEW_DISTANCE;
    bool viewFitted = true;
    // The keyboard's cell cursor (-1 while it is off).
    std::int32_t cursorCell = -1;
};

namespace Render {

// The board unturned at the start distance (the mark is left as it is).
void StartView(ViewState& view);
// The next drag turns from the rotation shown now.
void KeepDragStart(ViewState& view);
// viewInverse follows viewRotation.
void UpdateViewInverse(ViewState& view);

}  // namespace Render
