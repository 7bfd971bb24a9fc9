#include "render/Rotation.h"

#include <algorithm>
#include <cmath>

#include "render/RotationBlock.h"
#include "render/ViewSize.h"

namespace {

struct Lifted {
    double x, y, z;
};

// Lifts a client position onto the trackball sphere; half the diagonal is the
// radius, so every point of the client area lands on the front hemisphere.
Lifted Lift(double px, double py) {
    double halfWidth = 0.5 * static_cast<double>(static_cast<std::uint32_t>(viewWidth));
    double halfHeight = 0.5 * static_cast<double>(static_cast<std::uint32_t>(viewHeight));
    double radius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
    if (!(radius > 0.0)) {
        // A drawing area of no size: every position is the sphere's front
        // point, so the step turns nothing instead of filling the view with
        // NaNs that no later step could undo.
        return {0.0, 0.0, 1.0};
    }
    Lifted point{(px - halfWidth) / radius, (halfHeight - py) / radius, 0.0};
    double radicand = 1.0 - point.x * point.x - point.y * point.y;
    point.z = radicand > 0.0 ? std::sqrt(radicand) : 0.0;
    return point;
}

}  // namespace

ViewState::ViewState() {
    Render::StartView(*this);
}

void Render::StartView(ViewState& view) {
    for (int i = 0; i < 16; ++i) {
        view.viewRotation[i] = i % 5 == 0 ? 1.0 : 0.0;
    }
    UpdateViewInverse(view);
    KeepDragStart(view);
    view.viewDistance = START_VIEW_DISTANCE;
}

void Render::KeepDragStart(ViewState& view) {
    std::copy(std::begin(view.viewRotation), std::end(view.viewRotation),
              std::begin(view.dragStartRotation));
}

void Render::RotateView(ViewState& view, PointerState& pointer, GameHost& host, std::int16_t x,
                        std::int16_t y, double scale) {
    Lifted a = Lift(pointer.mouseX, pointer.mouseY);
    Lifted b = Lift(x, y);
    double qx = a.y * b.z - a.z * b.y;
    double qy = a.z * b.x - a.x * b.z;
    double qz = a.x * b.y - a.y * b.x;
    double qw = a.x * b.x + a.y * b.y + a.z * b.z;
    double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (length > 0.0) {
        qx /= length;
        qy /= length;
        qz /= length;
        qw /= length;
    } else {
        qx = qy = qz = 0.0;
        qw = 1.0;
    }
    // Nearer than the start distance the picture is larger, and the same
    // drag turns by less so that the solid keeps up with the pointer.
    if (scale != 1.0) {
        const double sine = std::sqrt(qx * qx + qy * qy + qz * qz);
        if (sine > 0.0) {
            const double half = std::atan2(sine, qw) * scale;
            const double factor = std::sin(half) / sine;
            qx *= factor;
            qy *= factor;
            qz *= factor;
            qw = std::cos(half);
        }
    }
    const double q[3][3] = {
        {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy - qw * qz), 2 * (qx * qz + qw * qy)},
        {2 * (qx * qy + qw * qz), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz - qw * qx)},
        {2 * (qx * qz - qw * qy), 2 * (qy * qz + qw * qx), 1 - 2 * (qx * qx + qy * qy)},
    };
    TurnBlock(q, view.dragStartRotation, view.viewRotation);
    UpdateViewInverse(view);
    pointer.mouseX = x;
    pointer.mouseY = y;
    KeepDragStart(view);
    host.RequestFrame();
}

// The adjugate of the rotation block, not divided by the determinant: for a
// rotation it is the inverse, and it keeps the composed steps unnormalised.
void Render::UpdateViewInverse(ViewState& view) {
    auto r = [&view](int row, int column) { return view.viewRotation[4 * column + row]; };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Cofactor of element (column, row) of the rotation.
            int r0 = (column + 1) % 3, r1 = (column + 2) % 3;
            int c0 = (row + 1) % 3, c1 = (row + 2) % 3;
            view.viewInverse[4 * column + row] = r(r0, c0) * r(r1, c1) - r(r0, c1) * r(r1, c0);
        }
    }
    view.viewInverse[3] = view.viewInverse[7] = view.viewInverse[11] = 0.0;
    view.viewInverse[12] = view.viewInverse[13] = view.viewInverse[14] = 0.0;
    view.viewInverse[15] = 1.0;
}
