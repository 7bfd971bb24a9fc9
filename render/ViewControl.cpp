#include "render/ViewControl.h"

#include <algorithm>
#include <cmath>

#include "render/Picking.h"
#include "render/RotationBlock.h"

namespace {

// One notch of the wheel changes the distance by this factor.
constexpr double ZOOM_STEP = 1.1;
// Room kept between the solid and the near and far planes.
constexpr double CLEARANCE = 0.05;

// The farthest any corner of the board lies from its centre.
double SolidRadius(const Board& board) {
    double largest = 0.0;
    for (const VertexPosition& p : board.vertices) {
        largest = std::max(largest, p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    }
    return std::sqrt(largest);
}

// Left-multiplies the rotation block by the turn of angle radians about a
// unit axis given in eye coordinates, so that the board turns about an axis
// fixed to the screen, as a drag does.
void TurnAbout(double (&rotation)[16], double ax, double ay, double az, double angle) {
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double q[3][3] = {
        {t * ax * ax + c, t * ax * ay - s * az, t * ax * az + s * ay},
        {t * ax * ay + s * az, t * ay * ay + c, t * ay * az - s * ax},
        {t * ax * az - s * ay, t * ay * az + s * ax, t * az * az + c},
    };
    TurnBlock(q, rotation, rotation);
}

}  // namespace

bool Render::HoverAt(ViewState& view, const Board* board, std::int16_t x, std::int16_t y) {
    view.hovering = true;
    view.hoverX = x;
    view.hoverY = y;
    return RefreshHover(view, board);
}

bool Render::ClearHover(ViewState& view) {
    view.hovering = false;
    const bool changed = view.hoverCell != -1;
    view.hoverCell = -1;
    return changed;
}

bool Render::RefreshHover(ViewState& view, const Board* board) {
    const std::int32_t cell = view.hovering ? CellAt(board, view, view.hoverX, view.hoverY) : -1;
    const bool changed = cell != view.hoverCell;
    view.hoverCell = cell;
    return changed;
}

// The distance stays where the whole solid lies between the near and far
// planes, and where the background sphere, which grows with the distance so
// that it looks the same at every zoom, still fits before the far plane.
bool Render::ZoomView(ViewState& view, const Board* board, int steps) {
    if (steps == 0 || board == nullptr || board->vertices.empty()) {
        return false;
    }
    const double radius = SolidRadius(*board);
    const double nearest = view.nearDistance + radius + CLEARANCE;
    const double farthest =
        std::min(view.farDistance - radius,
                 view.farDistance / (1.0 + SPHERE_RADIUS / START_VIEW_DISTANCE)) -
        CLEARANCE;
    if (!(nearest <= farthest)) {
        return false;
    }
    const double wanted = view.viewDistance * std::pow(ZOOM_STEP, -steps);
    const double distance = std::clamp(wanted, nearest, farthest);
    if (distance == view.viewDistance) {
        return false;
    }
    view.viewDistance = distance;
    RefreshHover(view, board);
    return true;
}

bool Render::TurnView(ViewState& view, const Board* board, double rightDegrees, double upDegrees) {
    if (rightDegrees == 0.0 && upDegrees == 0.0) {
        return false;
    }
    // A turn to the right moves the facing side towards +x: about the screen's
    // vertical axis; a turn upwards moves it towards +y: about -x.
    TurnAbout(view.viewRotation, 0.0, 1.0, 0.0, rightDegrees * M_PI / 180.0);
    TurnAbout(view.viewRotation, -1.0, 0.0, 0.0, upDegrees * M_PI / 180.0);
    UpdateViewInverse(view);
    KeepDragStart(view);
    RefreshHover(view, board);
    return true;
}

bool Render::ResetView(ViewState& view, const Board* board) {
    StartView(view);
    RefreshHover(view, board);
    return true;
}

bool Render::LookAt(ViewState& view, const Board* board, const std::vector<std::uint16_t>& cells) {
    if (board == nullptr || cells.empty()) {
        return false;
    }
    double d[3] = {0.0, 0.0, 0.0};
    for (std::uint16_t c : cells) {
        if (c < board->cells.size()) {
            for (int axis = 0; axis < 3; ++axis) {
                d[axis] += board->cells[c].centre[axis];
            }
        }
    }
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(length > 1e-9)) {
        return false;
    }
    // Where the cells' middle points now, in eye coordinates; it should point
    // at the eye (+z).
    double e[3];
    for (int r = 0; r < 3; ++r) {
        e[r] = (view.viewRotation[r] * d[0] + view.viewRotation[4 + r] * d[1] +
                view.viewRotation[8 + r] * d[2]) /
               length;
    }
    const double cosine = std::clamp(e[2], -1.0, 1.0);
    double axis[3] = {e[1], -e[0], 0.0};  // e x z
    const double sine = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1]);
    if (sine < 1e-9) {
        if (cosine > 0.0) {
            return false;
        }
        axis[0] = 0.0;
        axis[1] = 1.0;
    } else {
        axis[0] /= sine;
        axis[1] /= sine;
    }
    TurnAbout(view.viewRotation, axis[0], axis[1], axis[2], std::atan2(sine, cosine));
    UpdateViewInverse(view);
    KeepDragStart(view);
    RefreshHover(view, board);
    return true;
}
