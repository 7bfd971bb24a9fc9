/*
 * Finds the cell under the mouse by trying every cell of the board, and returns its index or -1
 * when none is hit. Eye and ray are turned into board space once, then each cell is tested and the
 * nearest hit wins.
 */
#pragma once

// The pick the program used before it tested the drawn triangles: every cell
// facing the view axis, the ray met with the cell's plane and the corners'
// angle sum taken round the hit. The benchmark times the pick against it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/Game.h"
#include "render/ViewSize.h"

inline std::int32_t AngleSumPick(const Game& game, const Board& board) {
    const double* vi = game.viewInverse;
    // Applies only the 3x3 part of the column-major viewInverse, without a translation.
    auto turn = [vi](double x, double y, double z, double* out) {
        for (int i = 0; i < 3; ++i)
            out[i] = vi[i] * x + vi[4 + i] * y + vi[8 + i] * z;
    };
    const double d = game.viewDistance;
    double eye[3], towards[3], ray[3];
    turn(0, 0, d, eye);
    turn(0, 0, 1, towards);
    const double t = std::tan(M_PI / 8), w = viewWidth, h = viewHeight;
    const double x = static_cast<std::uint16_t>(game.mouseX),
                 y = static_cast<std::uint16_t>(game.mouseY);
    // The mouse's point on the view plane through the origin; t is the tangent of half a 45 degree
    // field of view. With w = 500, x = 250.5 lands on 0, the middle.
    turn((2 * (x - 0.5) / w - 1) * t * d * (w / h), (1 - 2 * (y - 0.5) / h) * t * d, 0, ray);
    for (int i = 0; i < 3; ++i)
        ray[i] -= eye[i];
    const double rayLength = std::sqrt(ray[0] * ray[0] + ray[1] * ray[1] + ray[2] * ray[2]);
    double best = 1000.0;
    std::int32_t result = -1;
    for (std::uint32_t i = 0; i < board.cellCount; ++i) {
        const Cell& cell = board.cells[i];
        const double* n = cell.normal;
        if (!(n[0] * towards[0] + n[1] * towards[1] + n[2] * towards[2] < 0))
            continue;
        double den = std::fabs(n[0] * ray[0] + n[1] * ray[1] + n[2] * ray[2]);
        // A ray almost parallel to the plane would make num / den blow up.
        if (den < 0.0001)
            continue;
        const VertexPosition& p0 = board.vertices[cell.corners[0]];
        double num =
            std::fabs((p0[0] - eye[0]) * n[0] + (p0[1] - eye[1]) * n[1] + (p0[2] - eye[2]) * n[2]);
        double hit[3];
        for (int k = 0; k < 3; ++k)
            hit[k] = eye[k] + ray[k] * (num / den);
        // Room for at most six corners per cell.
        double u[6][3];
        for (int k = 0; k < cell.vertexCount; ++k) {
            const VertexPosition& p = board.vertices[cell.corners[k]];
            double v[3] = {p[0] - hit[0], p[1] - hit[1], p[2] - hit[2]};
            double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            for (int a = 0; a < 3; ++a)
                u[k][a] = v[a] / l;
        }
        double sum = 0;
        for (int k = 0; k < cell.vertexCount; ++k) {
            const double* a = u[(k + cell.vertexCount - 1) % cell.vertexCount];
            const double* b = u[k];
            sum += std::acos(std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -1.0, 1.0));
        }
        // Around a point inside the cell the angles add up to 2 pi, around one outside to less;
        // 0.0001 absorbs rounding.
        if (!(sum + 0.0001 >= 6.283185307179586))
            continue;
        // The length of ray * (num / den); hits at 1000 or farther never count.
        double dist = num * rayLength / den;
        if (dist < best) {
            best = dist;
            result = static_cast<std::int32_t>(i);
        }
    }
    return result;
}
