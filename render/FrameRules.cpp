#include "render/FrameRules.h"

#include <cmath>

#include "render/AtlasLayout.h"

CellLook LookOfCell(std::uint16_t flags) {
    auto has = [flags](std::uint16_t bits) { return (flags & bits) == bits; };
    if (has(CELL_FRESH))
        return {0, CLASS_NONE};
    if (has(CELL_OPENED | CELL_MINE | CELL_EXPLODED))
        return {12, CLASS_EXPLODED};
    if (has(CELL_OPENED | CELL_MINE))
        return {11, CLASS_OPENED};
    if (has(CELL_OPENED | CELL_FLAG))
        return {13, CLASS_OPENED};
    if (has(CELL_OPENED))
        return {static_cast<std::uint8_t>(CountOf(flags)), CLASS_OPENED};
    if (has(CELL_FLAG))
        return {8, CLASS_NORMAL};
    if (has(CELL_QUESTION | CELL_PRESSED))
        return {10, CLASS_SELECTED};
    if (has(CELL_QUESTION))
        return {9, CLASS_NORMAL};
    if (has(CELL_PRESSED))
        return {0, CLASS_SELECTED};
    return {0, CLASS_NORMAL};
}

double ExplosionFactor(std::uint32_t elapsed) {
    // 3.14159 rather than pi: the factor comes back to almost, not exactly, 0.
    return 0.75 * std::sin(static_cast<double>(elapsed) * 3.14159 / EXPLOSION_MILLISECONDS);
}

BadgeFrame MakeBadgeFrame(const double (&m)[16], const Cell& cell, double e, double viewDistance) {
    BadgeFrame frame{};
    auto turn = [&m](const double(&v)[3], double scale, double(&out)[3]) {
        for (int i = 0; i < 3; ++i) {
            out[i] = m[i] * (scale * v[0]) + m[4 + i] * (scale * v[1]) + m[8 + i] * (scale * v[2]);
        }
    };
    turn(cell.normal, 1.0, frame.normal);
    const double nx = frame.normal[0];
    const double ny = frame.normal[1];
    const double sRadicand = 1.0 - nx * nx;
    const double cRadicand = 1.0 - ny * ny;
    const double s = sRadicand > 0.0 ? std::sqrt(sRadicand) : 0.0;
    const double c = cRadicand > 0.0 ? std::sqrt(cRadicand) : 0.0;
    // E0 keeps no vertical part, so the symbol's horizontal stays horizontal.
    frame.axes[0][0] = s;
    frame.axes[0][1] = 0.0;
    frame.axes[0][2] = nx;
    frame.axes[1][0] = -ny * nx;
    frame.axes[1][1] = c;
    frame.axes[1][2] = ny * s;
    frame.axes[2][0] = -nx * c;
    frame.axes[2][1] = -ny;
    frame.axes[2][2] = s * c;

    turn(cell.centre, 1.0 + e, frame.centre);
    frame.centre[2] -= viewDistance;

    // The digits lie in the first row of tiles, the other symbols in the
    // row below it, in symbol order.
    constexpr double TILE_SPAN = TILE_SIZE / double{ATLAS_SIZE};
    const std::uint32_t n = cell.symbol;
    if (n >= 1 && n <= 7) {
        frame.du = (n - 1) * TILE_SPAN;
        frame.dt = 0.0;
    } else if (n >= 8) {
        frame.du = (n - 8) * TILE_SPAN;
        frame.dt = -TILE_SPAN;
    }
    return frame;
}

namespace {

struct ShapeTable {
    float coordinates[256][3 + 4 + 5 + 6][2];
    ShapeTable() {
        const ShapeCorner* shapes[4] = {TRIANGLE_CORNERS, QUAD_CORNERS, PENTAGON_CORNERS,
                                        HEXAGON_CORNERS};
        for (int colourClass = 0; colourClass < 256; ++colourClass) {
            int slot = 0;
            for (int shape = 0; shape < 4; ++shape) {
                for (int k = 0; k < shape + 3; ++k, ++slot) {
                    coordinates[colourClass][slot][0] =
                        static_cast<float>(shapes[shape][k].s / double{ATLAS_SIZE});
                    coordinates[colourClass][slot][1] = static_cast<float>(
                        shapes[shape][k].t / double{ATLAS_SIZE} - colourClass / CLASS_T_DIVISOR);
                }
            }
        }
    }
};

const ShapeTable& Shapes() {
    static const ShapeTable table;
    return table;
}

constexpr int SHAPE_START[7] = {0, 0, 0, 0, 3, 7, 12};

}  // namespace

const float* CellTexCoords(std::uint32_t cornerCount, std::uint8_t colourClass) {
    if (cornerCount < 3 || cornerCount > 6) {
        return nullptr;
    }
    return Shapes().coordinates[colourClass][SHAPE_START[cornerCount]];
}
