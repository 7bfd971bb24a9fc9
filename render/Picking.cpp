#include "render/Picking.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "render/CellGrid.h"
#include "render/CellHit.h"
#include "render/ViewSize.h"

namespace {

constexpr double HALF_FIELD_OF_VIEW = FIELD_OF_VIEW_DEGREES / 360.0 * M_PI;
constexpr double EDGE_ON = 0.0001;
constexpr double FARTHEST = 1000.0;
// Two hits whose distances differ by less than this share of the distance
// are one place (a ray through an edge two cells share): the lower index
// keeps it, whatever rounding did to either triangle.
constexpr double SAME_PLACE = 1e-12;

// Column-major 4 x 4 matrix times a direction (the translation is zero).
RayVector Turn(const double (&m)[16], double x, double y, double z) {
    return {m[0] * x + m[4] * y + m[8] * z, m[1] * x + m[5] * y + m[9] * z,
            m[2] * x + m[6] * y + m[10] * z};
}

// The grid of the board last picked on, made again when another build is in
// play; a board made by hand has none (its corners may move in place).
const CellGrid& GridOf(const Board& board) {
    static std::uint64_t stamp = 0;
    static std::unique_ptr<CellGrid> grid;
    if (grid == nullptr || stamp != board.geometryStamp) {
        grid = std::make_unique<CellGrid>(board);
        stamp = board.geometryStamp;
    }
    return *grid;
}

struct PointerHit {
    std::int32_t cell = -1;
    double point[3] = {};
};

// The ray from the eye through the pointer is tested against the triangles
// that the frame draws for each cell, so a click lands on what is seen even
// where a cell's corners are not in one plane: the nearest cell hit and
// where, in board coordinates.
PointerHit HitAt(const Board* board, const ViewState& view, std::int16_t pointerX,
                 std::int16_t pointerY) {
    PointerHit hit;
    if (board == nullptr || !board->IsReady() || !board->HasCells()) {
        return hit;
    }
    const double d = view.viewDistance;
    const RayVector eye = Turn(view.viewInverse, 0.0, 0.0, d);

    const double t = std::tan(HALF_FIELD_OF_VIEW);
    const double width = static_cast<double>(static_cast<std::uint32_t>(viewWidth));
    const double height = static_cast<double>(static_cast<std::uint32_t>(viewHeight));
    const double x = static_cast<double>(static_cast<std::uint16_t>(pointerX));
    const double y = static_cast<double>(static_cast<std::uint16_t>(pointerY));
    const double sx = (2.0 * (x - 0.5) / width - 1.0) * t * d * (width / height);
    const double sy = (1.0 - 2.0 * (y - 0.5) / height) * t * d;

    const RayVector through = Turn(view.viewInverse, sx, sy, 0.0);
    const Ray ray{eye, {through.x - eye.x, through.y - eye.y, through.z - eye.z}};
    const double rayLength =
        std::sqrt(ray.direction.x * ray.direction.x + ray.direction.y * ray.direction.y +
                  ray.direction.z * ray.direction.z);

    double best = FARTHEST;
    double bestAlong = 0.0;
    // In ascending order, as every cell would be taken, so that ties go the
    // same way.
    auto consider = [&](std::uint32_t i) {
        const double along = HitCell(*board, board->cells[i], ray, EDGE_ON);
        if (!(along > 0.0)) {
            return;
        }
        const double distance = along * rayLength;
        if (distance < best * (1.0 - SAME_PLACE)) {
            best = distance;
            bestAlong = along;
            hit.cell = static_cast<std::int32_t>(i);
        }
    };
    if (board->geometryStamp != 0) {
        std::vector<std::uint32_t> near;
        GridOf(*board).CellsNear(ray, near);
        for (std::uint32_t i : near) {
            consider(i);
        }
    } else {
        // The cells array may hold more records than cellCount says; only
        // the counted ones are in play.
        const std::uint32_t count = std::min<std::uint32_t>(
            board->cellCount, static_cast<std::uint32_t>(board->cells.size()));
        for (std::uint32_t i = 0; i < count; ++i) {
            consider(i);
        }
    }
    if (hit.cell >= 0) {
        hit.point[0] = eye.x + bestAlong * ray.direction.x;
        hit.point[1] = eye.y + bestAlong * ray.direction.y;
        hit.point[2] = eye.z + bestAlong * ray.direction.z;
    }
    return hit;
}

}  // namespace

std::int32_t Render::CellAt(const Board* board, const ViewState& view, std::int16_t pointerX,
                            std::int16_t pointerY) {
    return HitAt(board, view, pointerX, pointerY).cell;
}

bool Render::SurfacePointAt(const Board* board, const ViewState& view, std::int16_t pointerX,
                            std::int16_t pointerY, double (&point)[3]) {
    const PointerHit hit = HitAt(board, view, pointerX, pointerY);
    std::copy(std::begin(hit.point), std::end(hit.point), std::begin(point));
    return hit.cell >= 0;
}
