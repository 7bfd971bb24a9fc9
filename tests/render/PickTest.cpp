#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "game/Game.h"
#include "render/ViewSize.h"
#include "support/TestBoards.h"
#include "tests/render/AngleSumPick.h"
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

// The pixel whose ray passes nearest a board point, with the view unturned.
std::pair<int, int> PixelOf(double x, double y, double z) {
    const double t = std::tan(M_PI / 8), d = 2.6, w = 500, h = 432;
    const double sx = x * d / (d - z), sy = y * d / (d - z);
    return {static_cast<int>(std::lround((sx / (t * d * w / h) + 1.0) * w / 2.0 + 0.5)),
            static_cast<int>(std::lround((1.0 - sy / (t * d)) * h / 2.0 + 0.5))};
}

TEST_F(PickTest, ABentCellIsPickedWhereverItsTrianglesAreDrawn) {
    // A square with one corner lifted towards the eye: the frame draws the
    // triangles (0, 1, 2) and (0, 2, 3), neither in the plane of corner 0
    // and the cell's normal.
    board = MakeBoard({{-0.5, -0.5, 0.0}, {0.5, -0.5, 0.0}, {0.5, 0.5, 0.6}, {-0.5, 0.5, 0.0}},
                      {{0, 1, 2, 3}});
    const double n[3] = {0.287, -0.287, -0.914};  // into the solid, across both halves
    SetNormal(board.cells[0], n);
    game->board = &board;
    struct Case {
        double x, y;
    };
    // Points of both triangles, each at the height it is drawn at.
    for (const Case& c : {Case{-0.3, 0.3}, Case{0.3, -0.3}, Case{0.35, 0.3}, Case{-0.4, -0.1}}) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        const double z = c.y > c.x ? 0.6 * (c.x + 0.5) : 0.6 * (c.y + 0.5);
        auto [x, y] = PixelOf(c.x, c.y, z);
        EXPECT_EQ(PickAt(x, y), 0);
    }
    // The angle sum round the hit on corner 0's plane misses the lifted part.
    auto [x, y] = PixelOf(0.35, 0.3, 0.6 * 0.8);
    game->mouseX = static_cast<std::int16_t>(x);
    game->mouseY = static_cast<std::int16_t>(y);
    EXPECT_EQ(AngleSumPick(*game, board), -1);
}

TEST_F(PickTest, AFaceSeenAtAGrazingAngleCountsWhenTheRayMeetsItsFront) {
    // A square standing on the right of the view, almost along the view axis:
    // its normal points a little towards the eye, yet the ray through it
    // meets its front (the normal points along the ray).
    const double tilt = 5.0 * M_PI / 180.0;
    const double n[3] = {std::cos(tilt), 0.0, std::sin(tilt)};
    std::vector<VertexPosition> vertices;
    for (auto [along, up] : {std::pair{-0.5, -0.3}, {0.5, -0.3}, {0.5, 0.3}, {-0.5, 0.3}}) {
        // In the plane n . p = 0.8 cos(tilt).
        vertices.push_back({0.8 - along * std::tan(tilt), up, along});
    }
    board = MakeBoard(vertices, {{0, 1, 2, 3}});
    SetNormal(board.cells[0], n);
    game->board = &board;
    auto [x, y] = PixelOf(0.8, 0.0, 0.0);
    EXPECT_EQ(PickAt(x, y), 0);

    // Turned the other way round, the same ray meets its back: no pick.
    const double back[3] = {-n[0], -n[1], -n[2]};
    SetNormal(board.cells[0], back);
    EXPECT_EQ(PickAt(x, y), -1);
}

// A built board is picked through a grid of the cells near the ray; what it
// finds must be what a look at every cell finds, ties and shared edges and
// an eye inside the solid's bounds included. Each board is picked twice:
// stamped as a build, and as made by hand.
TEST_F(PickTest, PickingThroughTheGridFindsWhatEveryCellWouldFind) {
    // Three squares in one place, and shared edges, on a flat board seen
    // from both sides.
    UseSquares({{-0.5, -0.5}, {-0.5, -0.5}, {0.0, -0.5}, {-0.5, 0.0}, {-0.5, -0.5}}, 0.5);
    Board flat = board;
    const double outOfScreen[3] = {0.0, 0.0, 1.0};
    for (std::uint32_t i = 0; i < board.cellCount; ++i) {
        flat.cells.push_back(board.cells[i]);
        SetNormal(flat.cells.back(), outOfScreen);
    }
    flat.cellCount = static_cast<std::uint32_t>(flat.cells.size());
    Board boards[] = {QuadTorusBoard(16, 32), TriangleTorusBoard(9, 14), CubeBoard(), flat};
    struct Turn {
        double right, up;
        int zoom;
    };
    const Turn turns[] = {{0, 0, 0}, {35, 20, 0}, {-120, 65, 6}, {-25, 15, 12}};
    for (Board& byHand : boards) {
        Board built = byHand;
        built.geometryStamp = NewGeometryStamp();
        for (const Turn& turn : turns) {
            SCOPED_TRACE(::testing::Message() << byHand.cellCount << " cells, turned " << turn.right
                                              << ", " << turn.up << ", zoom " << turn.zoom);
            game->ResetView();
            game->TurnView(turn.right, turn.up);
            game->ZoomView(turn.zoom);
            int hits = 0, differences = 0;
            for (int y = 0; y < 432; y += 4) {
                for (int x = 1; x < 500; x += 4) {
                    game->board = &byHand;
                    const std::int32_t everyCell = PickAt(x, y);
                    game->board = &built;
                    const std::int32_t throughGrid = PickAt(x, y);
                    hits += everyCell >= 0;
                    if (throughGrid != everyCell && ++differences <= 5) {
                        ADD_FAILURE() << "pixel (" << x << ", " << y << "): every cell "
                                      << everyCell << ", grid " << throughGrid;
                    }
                }
            }
            EXPECT_GT(hits, 100) << "too little of the board in sight to tell";
        }
    }
}

}  // namespace
