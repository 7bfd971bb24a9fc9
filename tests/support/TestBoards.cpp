#include "support/TestBoards.h"

#include <algorithm>
#include <cmath>

namespace {

Board MakeCells(const std::vector<VertexPosition>& vertices, const std::vector<Face>& faces) {
    Board board;
    board.vertices = vertices;
    board.cells.resize(faces.size());
    board.cellCount = static_cast<std::uint32_t>(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        Cell& cell = board.cells[i];
        cell.vertexCount = static_cast<std::uint8_t>(faces[i].size());
        for (std::size_t k = 0; k < faces[i].size(); ++k) {
            cell.corners[k] = faces[i][k];
            for (int axis = 0; axis < 3; ++axis) {
                cell.centre[axis] +=
                    vertices[faces[i][k]][axis] / static_cast<double>(faces[i].size());
            }
        }
        cell.symbolScale = 1.0;
    }
    return board;
}

// The tori are large enough that the pairwise search would dominate a test's
// time; their neighbour lists come from the cells around each vertex instead.
Board MakeBoardThroughVertices(const std::vector<VertexPosition>& vertices,
                               const std::vector<Face>& faces) {
    Board board = MakeCells(vertices, faces);
    std::vector<std::vector<std::uint16_t>> around(vertices.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        for (std::uint16_t corner : faces[i]) {
            around[corner].push_back(static_cast<std::uint16_t>(i));
        }
    }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        std::vector<std::uint16_t> found;
        for (std::uint16_t corner : faces[i]) {
            for (std::uint16_t other : around[corner]) {
                if (other != i)
                    found.push_back(other);
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        Cell& cell = board.cells[i];
        for (std::uint16_t other : found) {
            if (cell.neighbourCount < MAX_NEIGHBOURS)
                cell.neighbours[cell.neighbourCount++] = other;
        }
    }
    return board;
}

}  // namespace

Board MakeBoard(const std::vector<VertexPosition>& vertices, const std::vector<Face>& faces) {
    Board board = MakeCells(vertices, faces);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        Cell& cell = board.cells[i];
        for (std::size_t j = 0; j < faces.size(); ++j) {
            if (i == j)
                continue;
            bool shares = false;
            for (std::uint16_t corner : faces[j]) {
                shares = shares || cell.HasCorner(corner);
            }
            if (shares && cell.neighbourCount < MAX_NEIGHBOURS) {
                cell.neighbours[cell.neighbourCount++] = static_cast<std::uint16_t>(j);
            }
        }
    }
    return board;
}

Board CubeBoard() {
    std::vector<VertexPosition> v = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    std::vector<Face> faces = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                               {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
    return MakeBoard(v, faces);
}

namespace {

std::vector<VertexPosition> TorusVertices(int rings, int segments) {
    std::vector<VertexPosition> v;
    for (int r = 0; r < rings; ++r) {
        double a = 2 * M_PI * r / rings;
        for (int s = 0; s < segments; ++s) {
            double b = 2 * M_PI * s / segments;
            v.push_back({(1.0 + 0.4 * std::cos(b)) * std::cos(a),
                         (1.0 + 0.4 * std::cos(b)) * std::sin(a), 0.4 * std::sin(b)});
        }
    }
    return v;
}

std::uint16_t TorusIndex(int rings, int segments, int r, int s) {
    return static_cast<std::uint16_t>(((r + rings) % rings) * segments + (s + segments) % segments);
}

}  // namespace

Board QuadTorusBoard(int rings, int segments) {
    std::vector<Face> faces;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            faces.push_back(
                {TorusIndex(rings, segments, r, s), TorusIndex(rings, segments, r + 1, s),
                 TorusIndex(rings, segments, r + 1, s + 1), TorusIndex(rings, segments, r, s + 1)});
        }
    }
    return MakeBoardThroughVertices(TorusVertices(rings, segments), faces);
}

Board TriangleTorusBoard(int rings, int segments) {
    std::vector<Face> faces;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint16_t a = TorusIndex(rings, segments, r, s);
            std::uint16_t b = TorusIndex(rings, segments, r + 1, s);
            std::uint16_t c = TorusIndex(rings, segments, r + 1, s + 1);
            std::uint16_t d = TorusIndex(rings, segments, r, s + 1);
            faces.push_back({a, b, c});
            faces.push_back({a, c, d});
        }
    }
    return MakeBoardThroughVertices(TorusVertices(rings, segments), faces);
}

Board RingBoard(int cells) {
    std::vector<VertexPosition> v;
    for (int i = 0; i < cells; ++i) {
        double a = 2 * M_PI * i / cells;
        v.push_back({std::cos(a), std::sin(a), -0.1});
        v.push_back({std::cos(a), std::sin(a), 0.1});
    }
    std::vector<Face> faces;
    for (int i = 0; i < cells; ++i) {
        auto next = static_cast<std::uint16_t>(((i + 1) % cells) * 2);
        auto here = static_cast<std::uint16_t>(i * 2);
        faces.push_back({here, next, static_cast<std::uint16_t>(next + 1),
                         static_cast<std::uint16_t>(here + 1)});
    }
    return MakeBoard(v, faces);
}
