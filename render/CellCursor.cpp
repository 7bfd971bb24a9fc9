#include "render/CellCursor.h"

#include <algorithm>
#include <cmath>

#include "render/Picking.h"
#include "render/RotationBlock.h"
#include "render/ViewControl.h"
#include "render/ViewSize.h"

namespace {

// The cursor cell may wander this far from the view's axis before the view
// turns after it; N and Tab turn their cell all the way to the front.
constexpr double FOLLOW_DEGREES = 18.0;
// A neighbour counts for an arrow only when it lies within this angle of the
// arrow's direction on the screen.
constexpr double WIDEST_DEGREES = 75.0;

struct Point {
    double x, y, z;
};

Point Turned(const double (&m)[16], const double (&p)[3]) {
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2], m[1] * p[0] + m[5] * p[1] + m[9] * p[2],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2]};
}

std::uint32_t CountedCells(const Board& board) {
    return std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
}

bool HasCell(const Board* board, std::int32_t cell) {
    return board != nullptr && cell >= 0 && static_cast<std::uint32_t>(cell) < CountedCells(*board);
}

// Turns the solid about the screen axis that carries the cell's centre
// towards the view's axis, until it lies within keep degrees of it.
bool TurnTowards(ViewState& view, const Board& board, std::int32_t cell, double keepDegrees) {
    const Point c = Turned(view.viewRotation, board.cells[static_cast<std::size_t>(cell)].centre);
    const double length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    if (!(length > 1e-9)) {
        return false;
    }
    // Axis c x (0, 0, 1), angle between c and the view's axis.
    const double ax = c.y / length, ay = -c.x / length;
    const double sine = std::sqrt(ax * ax + ay * ay);
    const double angle = std::atan2(sine, c.z / length);
    const double excess = angle - keepDegrees * M_PI / 180.0;
    if (!(excess > 1e-9) || !(sine > 1e-12)) {
        return false;
    }
    const double ux = ax / sine, uy = ay / sine;
    const double cosine = std::cos(excess), s = std::sin(excess), t = 1.0 - cosine;
    const double q[3][3] = {
        {t * ux * ux + cosine, t * ux * uy, s * uy},
        {t * ux * uy, t * uy * uy + cosine, -s * ux},
        {-s * uy, s * ux, cosine},
    };
    TurnBlock(q, view.viewRotation, view.viewRotation);
    Render::UpdateViewInverse(view);
    Render::KeepDragStart(view);
    Render::RefreshHover(view, &board);
    return true;
}

// The cell nearest the eye among those facing it: the one in front.
std::int32_t FrontCell(const ViewState& view, const Board& board) {
    std::int32_t best = -1;
    double nearest = 0.0;
    const std::uint32_t count = CountedCells(board);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Point c = Turned(view.viewRotation, board.cells[i].centre);
        const double dx = c.x, dy = c.y, dz = c.z - view.viewDistance;
        const double distance = dx * dx + dy * dy + dz * dz;
        if (best < 0 || distance < nearest) {
            best = static_cast<std::int32_t>(i);
            nearest = distance;
        }
    }
    return best;
}

bool ClosedAndFree(const Cell& cell) {
    return !cell.IsOpened() && !cell.IsFlagged();
}

}  // namespace

bool Render::CursorOn(ViewState& view, const Board* board) {
    if (view.cursorCell >= 0 || board == nullptr || !board->HasCells()) {
        return false;
    }
    // The cell under the middle of what is seen of the view; through the
    // hole of a ring, the one nearest the eye.
    std::int32_t cell = CellAt(board, view, static_cast<std::int16_t>(viewWidth / 2),
                               static_cast<std::int16_t>((viewHeight + viewTopCovered) / 2));
    if (cell < 0) {
        cell = FrontCell(view, *board);
    }
    view.cursorCell = cell;
    return cell >= 0;
}

bool Render::CursorOff(ViewState& view) {
    const bool changed = view.cursorCell >= 0;
    view.cursorCell = -1;
    return changed;
}

bool Render::MoveCursor(ViewState& view, const Board* board, double right, double up) {
    if (!HasCell(board, view.cursorCell)) {
        view.cursorCell = -1;
        return CursorOn(view, board);
    }
    const double wanted = std::sqrt(right * right + up * up);
    if (!(wanted > 0.0)) {
        return false;
    }
    // Centres as the perspective shows them; both screen axes share one
    // scale, so directions compare without the view's size.
    auto shown = [&view](const Cell& cell, double& x, double& y) {
        const Point c = Turned(view.viewRotation, cell.centre);
        const double depth = std::max(view.viewDistance - c.z, 1e-6);
        x = c.x / depth;
        y = c.y / depth;
    };
    const Cell& from = board->cells[static_cast<std::size_t>(view.cursorCell)];
    double fromX = 0.0, fromY = 0.0;
    shown(from, fromX, fromY);
    const std::uint32_t count = CountedCells(*board);
    const double widest = std::cos(WIDEST_DEGREES * M_PI / 180.0);
    std::int32_t best = -1;
    double bestScore = 0.0;
    for (std::uint32_t n = 0; n < from.neighbourCount && n < MAX_NEIGHBOURS; ++n) {
        const std::uint16_t neighbour = from.neighbours[n];
        if (neighbour >= count) {
            continue;
        }
        double x = 0.0, y = 0.0;
        shown(board->cells[neighbour], x, y);
        const double dx = x - fromX, dy = y - fromY;
        const double step = std::sqrt(dx * dx + dy * dy);
        if (!(step > 1e-12)) {
            continue;
        }
        const double cosine = (dx * right + dy * up) / (step * wanted);
        if (cosine < widest) {
            continue;
        }
        // The straightest way first; among cells about as straight, the
        // nearer (an edge neighbour before a corner one).
        const double score = cosine - 0.15 * step / (step + 0.05);
        if (best < 0 || score > bestScore) {
            best = neighbour;
            bestScore = score;
        }
    }
    if (best < 0) {
        return false;
    }
    return CursorTo(view, board, best, false);
}

bool Render::CursorTo(ViewState& view, const Board* board, std::int32_t cell, bool toFront) {
    if (!HasCell(board, cell)) {
        return false;
    }
    view.cursorCell = cell;
    TurnTowards(view, *board, cell, toFront ? 0.0 : FOLLOW_DEGREES);
    return true;
}

std::int32_t Render::NextWorkCell(const Board* board, std::int32_t after) {
    if (board == nullptr || !board->HasCells()) {
        return -1;
    }
    const std::uint32_t count = CountedCells(*board);
    const std::uint32_t start = after >= 0 ? static_cast<std::uint32_t>(after) + 1 : 0;
    for (std::uint32_t step = 0; step < count; ++step) {
        const std::uint32_t i = (start + step) % count;
        const Cell& cell = board->cells[i];
        const bool unfinished = cell.IsOpened() && cell.Count() != 0 &&
                                !IsFinishedNumber(*board, static_cast<std::int32_t>(i));
        if (ClosedAndFree(cell) || unfinished) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

bool Render::IsFinishedNumber(const Board& board, std::int32_t index) {
    if (!HasCell(&board, index)) {
        return false;
    }
    const Cell& cell = board.cells[static_cast<std::size_t>(index)];
    if (!cell.IsOpened() || cell.Count() == 0) {
        return false;
    }
    const std::uint32_t count = CountedCells(board);
    for (std::uint32_t n = 0; n < cell.neighbourCount && n < MAX_NEIGHBOURS; ++n) {
        const std::uint16_t neighbour = cell.neighbours[n];
        if (neighbour < count && ClosedAndFree(board.cells[neighbour])) {
            return false;
        }
    }
    return true;
}
