#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "render/ViewSize.h"

namespace {

constexpr double HALF_FIELD_OF_VIEW = M_PI / 8.0;
constexpr double TOLERANCE = 0.0001;
constexpr double TWO_PI = 6.283185307179586;
constexpr double FARTHEST = 1000.0;

struct Vector {
    double x, y, z;
};

Vector operator-(const Vector& a, const Vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(const Vector& a) {
    return std::sqrt(Dot(a, a));
}

// Column-major 4 x 4 matrix times a direction (the translation is zero).
Vector Turn(const double (&m)[16], double x, double y, double z) {
    return {m[0] * x + m[4] * y + m[8] * z, m[1] * x + m[5] * y + m[9] * z,
            m[2] * x + m[6] * y + m[10] * z};
}

// Corner ids beyond the vertex sequence wrap round, as in the frame.
Vector Position(const Board& board, std::uint16_t vertex) {
    const std::size_t size = board.vertices.size();
    const VertexPosition& p = board.vertices[vertex < size ? vertex : vertex % size];
    return {p[0], p[1], p[2]};
}

// The angle sum of a polygon seen from a point can only reach a full turn
// when the point is near the polygon. With every corner within rho of the
// first corner and the point at distance D > rho from it, all directions to
// the corners lie in a cone of half-angle asin(rho / D), so each of the at
// most six angles is at most 2 asin(rho / D), and the sum stays below a full
// turn while rho / D < sin(pi / 6) = 0.5. Far beyond that bound (D^2 > 4.5
// rho^2) the cell is skipped without any arc cosine; the result is the same.
bool TooFarForAFullTurn(const Vector (&corner)[MAX_CORNERS], std::uint32_t n, const Vector& hit) {
    double rhoSquared = 0.0;
    for (std::uint32_t k = 1; k < n; ++k) {
        const Vector edge = corner[k] - corner[0];
        rhoSquared = std::max(rhoSquared, Dot(edge, edge));
    }
    const Vector away = hit - corner[0];
    return Dot(away, away) > 4.5 * rhoSquared;
}

}  // namespace

std::int32_t Game::PickCell() {
    if (board == nullptr || !board->IsReady() || !board->HasCells()) {
        return -1;
    }
    double best = FARTHEST;
    std::int32_t result = -1;

    const double d = viewDistance;
    const Vector eye = Turn(viewInverse, 0.0, 0.0, d);
    const Vector towardsEye = Turn(viewInverse, 0.0, 0.0, 1.0);

    const double t = std::tan(HALF_FIELD_OF_VIEW);
    const double width = static_cast<double>(static_cast<std::uint32_t>(viewWidth));
    const double height = static_cast<double>(static_cast<std::uint32_t>(viewHeight));
    const double x = static_cast<double>(static_cast<std::uint16_t>(mouseX));
    const double y = static_cast<double>(static_cast<std::uint16_t>(mouseY));
    const double sx = (2.0 * (x - 0.5) / width - 1.0) * t * d * (width / height);
    const double sy = (1.0 - 2.0 * (y - 0.5) / height) * t * d;

    const Vector ray = Turn(viewInverse, sx, sy, 0.0) - eye;
    const double rayLength = Length(ray);

    // The cells array may hold more records than cellCount says; only the
    // counted ones are in play.
    const std::uint32_t count =
        std::min<std::uint32_t>(board->cellCount, static_cast<std::uint32_t>(board->cells.size()));
    for (std::uint32_t i = 0; i < count; ++i) {
        const Cell& cell = board->cells[i];
        const Vector normal{cell.normal[0], cell.normal[1], cell.normal[2]};
        if (!(Dot(normal, towardsEye) < 0.0)) {
            continue;
        }
        const double den = std::fabs(Dot(normal, ray));
        if (den < TOLERANCE) {
            continue;
        }
        const double num = std::fabs(Dot(Position(*board, cell.corners[0]) - eye, normal));
        const double along = num / den;
        // A cell no nearer than the best hit cannot win, whatever its angles.
        const double distance = num * rayLength / den;
        if (!(distance < best)) {
            continue;
        }
        const Vector hit{eye.x + ray.x * along, eye.y + ray.y * along, eye.z + ray.z * along};

        const std::uint32_t n = std::min<std::uint32_t>(cell.vertexCount, MAX_CORNERS);
        if (n < 3) {
            continue;
        }
        Vector corner[MAX_CORNERS];
        for (std::uint32_t k = 0; k < n; ++k) {
            corner[k] = Position(*board, cell.corners[k]);
        }
        if (TooFarForAFullTurn(corner, n, hit)) {
            continue;
        }
        Vector toCorner[MAX_CORNERS];
        for (std::uint32_t k = 0; k < n; ++k) {
            Vector u = corner[k] - hit;
            double length = Length(u);
            toCorner[k] = {u.x / length, u.y / length, u.z / length};
        }
        double angles = 0.0;
        for (std::uint32_t k = 0; k < n; ++k) {
            double cosine = Dot(toCorner[(k + n - 1) % n], toCorner[k]);
            angles += std::acos(std::clamp(cosine, -1.0, 1.0));
        }
        if (!(angles + TOLERANCE >= TWO_PI)) {
            continue;
        }
        best = distance;
        result = static_cast<std::int32_t>(i);
    }
    selectedCell = result;
    return result;
}
