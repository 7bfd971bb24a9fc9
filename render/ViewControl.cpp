#include "render/ViewControl.h"

#include <algorithm>
#include <cmath>

#include "render/Picking.h"
#include "render/RotationBlock.h"
#include "render/ViewSize.h"

namespace {

// One notch of the wheel changes the distance by this factor.
constexpr double ZOOM_STEP = 1.1;
// Room kept between the solid and the near and far planes.
constexpr double CLEARANCE = 0.05;
constexpr double HALF_FIELD_OF_VIEW = FIELD_OF_VIEW_DEGREES / 360.0 * M_PI;
// Room left free around the fitted solid, as a share of the view's half size.
constexpr double FIT_MARGIN = 0.06;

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

struct DistanceBounds {
    double nearest, farthest;
    bool Valid() const { return nearest <= farthest; }
};

// The distance stays where the whole solid lies between the near and far
// planes, and where the background sphere, which grows with the distance so
// that it looks the same at every zoom, still fits before the far plane.
DistanceBounds Bounds(const ViewState& view, double radius) {
    return {view.nearDistance + radius + CLEARANCE,
            std::min(view.farDistance - radius,
                     view.farDistance / (1.0 + SPHERE_RADIUS / START_VIEW_DISTANCE)) -
                CLEARANCE};
}

// The pointer's ray in eye coordinates (the eye at the origin looking along
// -z), through the middle of the pixel as picking takes it.
void PointerDirection(std::int16_t pointerX, std::int16_t pointerY, double (&direction)[3]) {
    const double t = std::tan(HALF_FIELD_OF_VIEW);
    const double width = static_cast<double>(static_cast<std::uint32_t>(viewWidth));
    const double height = static_cast<double>(static_cast<std::uint32_t>(viewHeight));
    const double x = static_cast<double>(static_cast<std::uint16_t>(pointerX));
    const double y = static_cast<double>(static_cast<std::uint16_t>(pointerY));
    direction[0] = (2.0 * (x - 0.5) / width - 1.0) * t * (width / height);
    direction[1] = (1.0 - 2.0 * (y - 0.5) / height) * t;
    direction[2] = -1.0;
}

// Turns the rotation block so that the eye-space direction from goes to to,
// about their common normal.
void TurnOnto(double (&rotation)[16], const double (&from)[3], const double (&to)[3]) {
    double axis[3] = {from[1] * to[2] - from[2] * to[1], from[2] * to[0] - from[0] * to[2],
                      from[0] * to[1] - from[1] * to[0]};
    const double sine = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const double cosine = from[0] * to[0] + from[1] * to[1] + from[2] * to[2];
    if (!(sine > 1e-12)) {
        return;
    }
    for (double& a : axis) {
        a /= sine;
    }
    TurnAbout(rotation, axis[0], axis[1], axis[2], std::atan2(sine, cosine));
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

bool Render::ZoomView(ViewState& view, const Board* board, int steps) {
    if (steps == 0 || board == nullptr || board->vertices.empty()) {
        return false;
    }
    const DistanceBounds bounds = Bounds(view, SolidRadius(*board));
    if (!bounds.Valid()) {
        return false;
    }
    const double wanted = view.viewDistance * std::pow(ZOOM_STEP, -steps);
    const double distance = std::clamp(wanted, bounds.nearest, bounds.farthest);
    if (distance == view.viewDistance) {
        return false;
    }
    view.viewDistance = distance;
    view.viewFitted = false;
    RefreshHover(view, board);
    return true;
}

// The view only turns and moves along its axis, so the point under the
// pointer is kept there by turning the solid: after the zoom the point goes
// where the pointer's new ray meets the sphere through it.
bool Render::ZoomViewAt(ViewState& view, const Board* board, int steps, std::int16_t x,
                        std::int16_t y) {
    double point[3];
    const bool onSolid = SurfacePointAt(board, view, x, y, point);
    double before[3] = {};
    if (onSolid) {
        const double* m = view.viewRotation;
        for (int i = 0; i < 3; ++i) {
            before[i] = m[i] * point[0] + m[4 + i] * point[1] + m[8 + i] * point[2];
        }
    }
    if (!ZoomView(view, board, steps)) {
        return false;
    }
    if (!onSolid) {
        return true;
    }
    const double radius =
        std::sqrt(before[0] * before[0] + before[1] * before[1] + before[2] * before[2]);
    double u[3];
    PointerDirection(x, y, u);
    const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& c : u) {
        c /= length;
    }
    // The ray s u meets the sphere of that radius round (0, 0, -d) where
    // s^2 - 2 s d (-u_z) + d^2 - radius^2 = 0; a ray that now misses it is
    // taken at its closest approach.
    const double d = view.viewDistance;
    const double along = -u[2] * d;
    const double discriminant = along * along - (d * d - radius * radius);
    const double s = discriminant > 0.0 ? along - std::sqrt(discriminant) : along;
    const double after[3] = {s * u[0], s * u[1], s * u[2] + d};
    TurnOnto(view.viewRotation, before, after);
    UpdateViewInverse(view);
    KeepDragStart(view);
    RefreshHover(view, board);
    return true;
}

double Render::FitDistance(const ViewState& view, const Board* board) {
    if (board == nullptr || board->vertices.empty() || viewWidth <= 0 || viewHeight <= 0) {
        return START_VIEW_DISTANCE;
    }
    const double radius = SolidRadius(*board);
    const double halfWidth = 0.5 * viewWidth;
    const double halfHeight = 0.5 * viewHeight;
    // The projection is centred on the whole area; the covered rows at the
    // top take the same room from the bottom half.
    const double room = std::min(halfWidth, halfHeight - viewTopCovered) * (1.0 - FIT_MARGIN);
    const double focal = halfHeight / std::tan(HALF_FIELD_OF_VIEW);
    if (!(room > 0.0) || !(radius > 0.0)) {
        return START_VIEW_DISTANCE;
    }
    // A sphere of radius r at distance d shows a silhouette of focal r /
    // sqrt(d^2 - r^2) pixels: the bounding sphere's must fit the room.
    const double share = room / focal;
    const double distance = radius * std::sqrt(1.0 + 1.0 / (share * share));
    const DistanceBounds bounds = Bounds(view, radius);
    return bounds.Valid() ? std::clamp(distance, bounds.nearest, bounds.farthest) : distance;
}

bool Render::FitView(ViewState& view, const Board* board) {
    view.homeDistance = FitDistance(view, board);
    view.viewFitted = true;
    if (view.homeDistance == view.viewDistance) {
        return false;
    }
    view.viewDistance = view.homeDistance;
    RefreshHover(view, board);
    return true;
}

bool Render::FollowView(ViewState& view, const Board* board) {
    if (view.viewFitted) {
        return FitView(view, board);
    }
    view.homeDistance = FitDistance(view, board);
    if (board == nullptr || board->vertices.empty()) {
        return false;
    }
    const DistanceBounds bounds = Bounds(view, SolidRadius(*board));
    const double kept = bounds.Valid()
                            ? std::clamp(view.viewDistance, bounds.nearest, bounds.farthest)
                            : view.viewDistance;
    if (kept == view.viewDistance) {
        return false;
    }
    view.viewDistance = kept;
    RefreshHover(view, board);
    return true;
}

// The front of the solid moves on the screen in proportion to the turn and
// inversely to its distance from the eye; the turn is scaled so that it
// moves as it does at the start distance.
double Render::TurnScale(const ViewState& view, const Board* board) {
    if (board == nullptr || board->vertices.empty()) {
        return 1.0;
    }
    const double radius = SolidRadius(*board);
    const double atHome = view.homeDistance - radius;
    const double now = view.viewDistance - radius;
    if (!(atHome > 0.0) || !(now > 0.0)) {
        return 1.0;
    }
    return now / atHome;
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

// The start turn, at the distance that shows the whole solid.
bool Render::ResetView(ViewState& view, const Board* board) {
    StartView(view);
    FitView(view, board);
    view.viewDistance = view.homeDistance;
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
