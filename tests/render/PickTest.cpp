#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/Game.h"
#include "render/ViewSize.h"
#include "support/TestBoards.h"
#include "tests/render/LiteralPick.h"
#include "tests/render/ViewFixture.h"

namespace {

// Facing the eye means a normal that points away from it (into the solid).
constexpr double INTO_SCREEN[3] = {0.0, 0.0, -1.0};

void SetNormal(Cell& cell, const double (&n)[3]) {
    for (int i = 0; i < 3; ++i)
        cell.normal[i] = n[i];
}

class PickTest : public ViewFixture {
  protected:
    std::int32_t PickAt(int x, int y) {
        game->mouseX = static_cast<std::int16_t>(x);
        game->mouseY = static_cast<std::int16_t>(y);
        return game->PickCell();
    }
    // Where the ray through a pixel crosses the plane z = 0 of board space,
    // with the identity view: (sx, sy).
    static std::array<double, 2> Crossing(int x, int y) {
        const double t = std::tan(M_PI / 8), d = 2.6, w = 500, h = 432;
        return {(2.0 * (x - 0.5) / w - 1.0) * t * d * (w / h), (1.0 - 2.0 * (y - 0.5) / h) * t * d};
    }
    // Square cells in the plane z = 0 facing the eye, one per lower-left corner.
    void UseSquares(const std::vector<std::array<double, 2>>& corners, double side) {
        std::vector<VertexPosition> vertices;
        std::vector<Face> faces;
        for (const auto& c : corners) {
            auto base = static_cast<std::uint16_t>(vertices.size());
            vertices.push_back({c[0], c[1], 0.0});
            vertices.push_back({c[0] + side, c[1], 0.0});
            vertices.push_back({c[0] + side, c[1] + side, 0.0});
            vertices.push_back({c[0], c[1] + side, 0.0});
            faces.push_back({base, static_cast<std::uint16_t>(base + 1),
                             static_cast<std::uint16_t>(base + 2),
                             static_cast<std::uint16_t>(base + 3)});
        }
        board = MakeBoard(vertices, faces);
        for (Cell& cell : board.cells)
            SetNormal(cell, INTO_SCREEN);
        game->board = &board;
    }

    Board board;
};

TEST_F(PickTest, RayPassesHalfAPixelLeftOfAndAboveTheCentre) {
    // Four squares meeting at the board's centre: 0 lower left, 1 lower right,
    // 2 upper left, 3 upper right.
    UseSquares({{-0.5, -0.5}, {0.0, -0.5}, {-0.5, 0.0}, {0.0, 0.0}}, 0.5);
    EXPECT_EQ(PickAt(250, 216), 2);
    EXPECT_EQ(game->selectedCell, 2);
    EXPECT_EQ(PickAt(251, 216), 3);
    EXPECT_EQ(PickAt(250, 217), 0);
    EXPECT_EQ(PickAt(251, 217), 1);
}

TEST_F(PickTest, ClickBesideTheSolidFindsNothing) {
    UseSquares({{-0.5, -0.5}}, 1.0);
    ASSERT_EQ(PickAt(250, 216), 0);
    EXPECT_EQ(PickAt(5, 5), -1);
    EXPECT_EQ(game->selectedCell, -1);
}

TEST_F(PickTest, TurnedViewPicksWhatTheEyeSees) {
    // Turned half way round about the vertical axis, the eye looks at the
    // other side: a cell facing the old eye is now turned away.
    UseSquares({{-0.5, -0.5}}, 1.0);
    Cell back = board.cells[0];
    const double outOfScreen[3] = {0.0, 0.0, 1.0};
    SetNormal(back, outOfScreen);
    board.cells.push_back(back);
    board.cellCount = 2;
    ASSERT_EQ(PickAt(250, 216), 0);
    game->viewRotation[0] = game->viewRotation[10] = -1.0;
    game->UpdateViewInverse();
    EXPECT_EQ(PickAt(250, 216), 1);
}

TEST_F(PickTest, NearerCellWinsAndEqualDistanceGoesToTheLowerIndex) {
    UseSquares({{-0.5, -0.5}, {-0.5, -0.5}, {-0.5, -0.5}}, 1.0);
    EXPECT_EQ(PickAt(250, 216), 0);  // three cells in one place

    // Cell 2 moved towards the eye wins; a cell moved away never does.
    for (std::uint16_t v = 8; v < 12; ++v)
        board.vertices[v][2] = 0.3;
    for (std::uint16_t v = 0; v < 4; ++v)
        board.vertices[v][2] = -0.3;
    EXPECT_EQ(PickAt(250, 216), 2);
}

TEST_F(PickTest, ClickOnASharedEdgeGoesToTheLowerIndex) {
    // The edge between two squares lies exactly where the ray of pixel 300
    // crosses the plane; the right-hand square has the lower index.
    const double edge = Crossing(300, 216)[0];
    UseSquares({{edge, -0.25}, {edge - 0.5, -0.25}}, 0.5);
    board.vertices[4][0] = board.vertices[7][0] = edge - 0.5;
    board.vertices[5][0] = board.vertices[6][0] = edge;
    EXPECT_EQ(PickAt(300, 216), 0);
    std::swap(board.cells[0], board.cells[1]);
    EXPECT_EQ(PickAt(300, 216), 0);
}

TEST_F(PickTest, FaceSeenEdgeOnIsNeverPicked) {
    // A square almost parallel to the ray of pixel (250, 217), centred on the
    // point where that ray crosses z = 0 and facing the eye by a hair; |N . D|
    // decides whether it counts.
    const auto q = Crossing(250, 217);
    const double d = 2.6;
    struct Case {
        double den;
        std::int32_t expected;
    };
    for (const Case& c : {Case{5e-5, -1}, Case{2e-4, 0}}) {
        SCOPED_TRACE(c.den);
        // N = (0, 1, -delta) / |.| with N . (sx, sy, -d) = den.
        double delta = (c.den - q[1]) / d;
        for (int refine = 0; refine < 20; ++refine) {
            delta = (c.den * std::sqrt(1 + delta * delta) - q[1]) / d;
        }
        const double length = std::sqrt(1 + delta * delta);
        const double n[3] = {0.0, 1.0 / length, -delta / length};
        ASSERT_LT(n[2], 0.0);
        // Two directions in the plane: x, and (0, delta, 1).
        const double b[3] = {0.0, delta / length, 1.0 / length};
        std::vector<VertexPosition> vertices;
        for (auto [u, v] : {std::pair{-0.2, -0.2}, {0.2, -0.2}, {0.2, 0.2}, {-0.2, 0.2}}) {
            vertices.push_back({q[0] + u, q[1] + v * b[1], 0.0 + v * b[2]});
        }
        board = MakeBoard(vertices, {{0, 1, 2, 3}});
        SetNormal(board.cells[0], n);
        game->board = &board;
        EXPECT_EQ(PickAt(250, 217), c.expected);
    }
}

TEST_F(PickTest, WithoutABoardNothingIsPickedAndTheSelectionStays) {
    game->selectedCell = 7;
    game->board = nullptr;
    EXPECT_EQ(PickAt(250, 216), -1);
    Board empty;
    game->board = &empty;
    EXPECT_EQ(PickAt(250, 216), -1);
    UseSquares({{-0.5, -0.5}}, 1.0);
    board.cellCount = 0;
    EXPECT_EQ(PickAt(250, 216), -1);
    EXPECT_EQ(game->selectedCell, 7);
}

TEST_F(PickTest, PicksTrianglesPentagonsAndHexagons) {
    // A triangle, a pentagon and a hexagon side by side.
    std::vector<VertexPosition> vertices;
    std::vector<Face> faces;
    const double centres[3] = {-0.6, 0.0, 0.6};
    const int corners[3] = {3, 5, 6};
    for (int shape = 0; shape < 3; ++shape) {
        Face face;
        for (int k = 0; k < corners[shape]; ++k) {
            double a = 2 * M_PI * k / corners[shape];
            face.push_back(static_cast<std::uint16_t>(vertices.size()));
            vertices.push_back({centres[shape] + 0.25 * std::cos(a), 0.25 * std::sin(a), 0.0});
        }
        faces.push_back(face);
    }
    board = MakeBoard(vertices, faces);
    for (Cell& cell : board.cells)
        SetNormal(cell, INTO_SCREEN);
    game->board = &board;
    const double pixelsPerUnit = 216.0 / (std::tan(M_PI / 8) * 2.6);
    for (int shape = 0; shape < 3; ++shape) {
        int x = static_cast<int>(250.5 + centres[shape] * pixelsPerUnit);
        EXPECT_EQ(PickAt(x, 216), shape);
    }
    EXPECT_EQ(PickAt(250 + static_cast<int>(0.3 * pixelsPerUnit), 216), -1);  // the gap
}

void FaceNormals(Board& board) {
    for (Cell& cell : board.cells) {
        const VertexPosition& p0 = board.vertices[cell.corners[0]];
        const VertexPosition& p1 = board.vertices[cell.corners[1]];
        const VertexPosition& p2 = board.vertices[cell.corners[2]];
        double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        double v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
        double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int i = 0; i < 3; ++i)
            cell.normal[i] = n[i] / length;
    }
}

TEST_F(PickTest, AgreesWithTheLiteralPickOnTurnedTori) {
    Board boards[2] = {QuadTorusBoard(24, 16), TriangleTorusBoard(20, 12)};
    for (Board& b : boards)
        FaceNormals(b);
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> x(0, 499), y(0, 431);
        game = std::make_unique<Game>();
        game->board = &boards[seed % 2];
        game->mouseX = static_cast<std::int16_t>(x(random));
        game->mouseY = static_cast<std::int16_t>(y(random));
        game->RotateView(static_cast<std::int16_t>(x(random)),
                         static_cast<std::int16_t>(y(random)));
        int hits = 0;
        for (int click = 0; click < 200; ++click) {
            game->mouseX = static_cast<std::int16_t>(x(random));
            game->mouseY = static_cast<std::int16_t>(y(random));
            std::int32_t expected = LiteralPick(*game, *game->board);
            ASSERT_EQ(game->PickCell(), expected) << "seed " << seed << ", click " << click;
            hits += expected >= 0;
        }
        EXPECT_GT(hits, 20) << "seed " << seed;
    }
}

}  // namespace
