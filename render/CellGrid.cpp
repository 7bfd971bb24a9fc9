#include "render/CellGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A cell's bounds grow by this share of the board's size, so that a ray that
// only grazes a corner (the hit test allows a little slack) still finds it.
constexpr double GROWTH = 1e-6;
// And by this share of a box when the boxes it reaches are counted, so that
// a ray along a box's wall visits the cell from either side.
constexpr double WALL_SHARE = 1e-3;
// About one box a cell, never many more.
constexpr double BOXES_PER_CELL = 1.0;
constexpr double MOST_BOXES_PER_CELL = 2.0;
constexpr int MOST_BOXES_ACROSS = 128;

const VertexPosition& Corner(const Board& board, std::uint16_t vertex) {
    const std::size_t size = board.vertices.size();
    return board.vertices[vertex < size ? vertex : vertex % size];
}

std::uint32_t CountedCells(const Board& board) {
    return std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
}

struct Bounds {
    std::array<double, 3> low;
    std::array<double, 3> high;
    bool finite = true;
};

Bounds CellBounds(const Board& board, const Cell& cell) {
    Bounds bounds{};
    const std::uint32_t n = std::min<std::uint32_t>(cell.vertexCount, MAX_CORNERS);
    for (std::uint32_t k = 0; k < n; ++k) {
        const VertexPosition& p = Corner(board, cell.corners[k]);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            bounds.low[axis] = k == 0 ? p[axis] : std::min(bounds.low[axis], p[axis]);
            bounds.high[axis] = k == 0 ? p[axis] : std::max(bounds.high[axis], p[axis]);
            bounds.finite = bounds.finite && std::isfinite(p[axis]);
        }
    }
    bounds.finite = bounds.finite && n >= 3;
    return bounds;
}

}  // namespace

CellGrid::CellGrid(const Board& board) {
    const std::uint32_t count = CountedCells(board);
    std::vector<Bounds> bounds;
    bounds.reserve(count);
    bool any = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        bounds.push_back(CellBounds(board, board.cells[i]));
        const Bounds& b = bounds.back();
        if (!b.finite) {
            continue;
        }
        for (std::size_t axis = 0; axis < 3; ++axis) {
            low[axis] = any ? std::min(low[axis], b.low[axis]) : b.low[axis];
            high[axis] = any ? std::max(high[axis], b.high[axis]) : b.high[axis];
        }
        any = true;
    }
    double largest = 0.0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        largest = std::max(largest, high[axis] - low[axis]);
    }
    const double growth = GROWTH * largest + 1e-12;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        low[axis] -= growth;
        high[axis] += growth;
    }
    // Boxes about as deep as they are wide; a flat board gets one layer.
    double volume = 1.0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        volume *= std::max(high[axis] - low[axis], 1e-3 * largest + growth);
    }
    const double wanted = std::max(1.0, BOXES_PER_CELL * count);
    double side = std::cbrt(volume / wanted);
    for (;;) {
        double total = 1.0;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const double across = std::ceil((high[axis] - low[axis]) / side);
            boxes[axis] = static_cast<int>(std::clamp(across, 1.0, double{MOST_BOXES_ACROSS}));
            total *= boxes[axis];
        }
        if (total <= MOST_BOXES_PER_CELL * wanted + 8.0) {
            break;
        }
        side *= 1.1;
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        boxSize[axis] = (high[axis] - low[axis]) / boxes[axis];
    }

    // The range of boxes each cell reaches, counted first, then filled in
    // cell order, so that every box lists its cells ascending.
    const std::size_t boxCount = static_cast<std::size_t>(boxes[0]) *
                                 static_cast<std::size_t>(boxes[1]) *
                                 static_cast<std::size_t>(boxes[2]);
    std::vector<std::array<int, 6>> reach(count);
    start.assign(boxCount + 1, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Bounds& b = bounds[i];
        if (!b.finite) {
            everywhere.push_back(i);
            continue;
        }
        std::array<int, 6>& r = reach[i];
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const double wall = WALL_SHARE * boxSize[axis];
            const double from = (b.low[axis] - growth - wall - low[axis]) / boxSize[axis];
            const double to = (b.high[axis] + growth + wall - low[axis]) / boxSize[axis];
            r[axis] = std::clamp(static_cast<int>(std::floor(from)), 0, boxes[axis] - 1);
            r[axis + 3] = std::clamp(static_cast<int>(std::floor(to)), 0, boxes[axis] - 1);
        }
        for (int z = r[2]; z <= r[5]; ++z) {
            for (int y = r[1]; y <= r[4]; ++y) {
                for (int x = r[0]; x <= r[3]; ++x) {
                    ++start[static_cast<std::size_t>(x + boxes[0] * (y + boxes[1] * z)) + 1];
                }
            }
        }
    }
    for (std::size_t box = 0; box < boxCount; ++box) {
        start[box + 1] += start[box];
    }
    members.resize(start[boxCount]);
    std::vector<std::uint32_t> filled(start.begin(), start.end() - 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!bounds[i].finite) {
            continue;
        }
        const std::array<int, 6>& r = reach[i];
        for (int z = r[2]; z <= r[5]; ++z) {
            for (int y = r[1]; y <= r[4]; ++y) {
                for (int x = r[0]; x <= r[3]; ++x) {
                    members[filled[static_cast<std::size_t>(x + boxes[0] * (y + boxes[1] * z))]++] =
                        i;
                }
            }
        }
    }
}

// The boxes the ray passes through, one after the other (Amanatides and Woo),
// from where it enters the grid or starts to where it leaves.
void CellGrid::CellsNear(const Ray& ray, std::vector<std::uint32_t>& cells) const {
    cells.assign(everywhere.begin(), everywhere.end());
    if (members.empty()) {
        return;
    }
    const double origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const double direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    double enter = 0.0;
    double leave = std::numeric_limits<double>::infinity();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                return;
            }
            continue;
        }
        double a = (low[axis] - origin[axis]) / direction[axis];
        double b = (high[axis] - origin[axis]) / direction[axis];
        if (a > b) {
            std::swap(a, b);
        }
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    // A ray that goes nowhere meets nothing.
    if (!(enter <= leave) || !std::isfinite(leave)) {
        return;
    }
    int at[3];
    int step[3];
    double next[3];
    double across[3];
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double p = origin[axis] + enter * direction[axis];
        at[axis] = std::clamp(static_cast<int>(std::floor((p - low[axis]) / boxSize[axis])), 0,
                              boxes[axis] - 1);
        if (direction[axis] > 0.0) {
            step[axis] = 1;
            next[axis] =
                (low[axis] + (at[axis] + 1) * boxSize[axis] - origin[axis]) / direction[axis];
            across[axis] = boxSize[axis] / direction[axis];
        } else if (direction[axis] < 0.0) {
            step[axis] = -1;
            next[axis] = (low[axis] + at[axis] * boxSize[axis] - origin[axis]) / direction[axis];
            across[axis] = -boxSize[axis] / direction[axis];
        } else {
            step[axis] = 0;
            next[axis] = std::numeric_limits<double>::infinity();
            across[axis] = 0.0;
        }
    }
    for (;;) {
        const std::size_t box =
            static_cast<std::size_t>(at[0] + boxes[0] * (at[1] + boxes[1] * at[2]));
        cells.insert(cells.end(), members.begin() + start[box], members.begin() + start[box + 1]);
        std::size_t axis = 0;
        if (next[1] < next[axis]) {
            axis = 1;
        }
        if (next[2] < next[axis]) {
            axis = 2;
        }
        if (next[axis] > leave) {
            break;
        }
        at[axis] += step[axis];
        if (at[axis] < 0 || at[axis] >= boxes[axis]) {
            break;
        }
        next[axis] += across[axis];
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}
