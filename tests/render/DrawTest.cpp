/*
 * Renders small hand-built boards into an off-screen OpenGL view and compares single pixels with
 * colours computed from the fake textures, the lighting and the camera. SetUp makes a new view,
 * game and atlas for each test; a test then fills the board, points the game at it and draws. A
 * board point goes through Eye into eye space and through Pixel to a window position, while Band,
 * CellLight and Expected build the colour it should have. Seen reads the image last copied back by
 * the view, so drawing has to come first.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "FakeArt.h"
#include "OffscreenView.h"
#include "game/Game.h"
#include "render/Lighting.h"
#include "render/Scene.h"
#include "render/TextureAtlas.h"
#include "render/ViewSize.h"
#include "support/CannotRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestBoards.h"

namespace {

// Width and height differ, so a projection that ignored the aspect ratio would put points on the
// wrong pixels.
constexpr int WIDTH = 500;
constexpr int HEIGHT = 432;
// Levels of 0 to 255 by which each channel may differ, for rounding on the way: an expected 199
// accepts 196 to 202.
constexpr int TOLERANCE = 3;

// Stands in for the window: the clock moves when a test sets now, and frame requests are counted
// instead of served, so animations run at exact times without waiting.
class FrameHost : public GameHost {
  public:
    std::uint32_t MillisecondClock() override { return now; }
    void RequestFrame() override { ++frameRequests; }
    int frameRequests = 0;
    std::uint32_t now = 0;
};

struct Vec {
    double x, y, z;
};

// The share of the texel that the fixed-function lighting gives a white
// vertex whose eye-space normal has this z: the scene's ambient plus the
// diffuse light (towards the eye) times the cosine; the two add up to one.
// The light's ambient is black, and with the light straight against the view
// direction the half vector is zero, so there is no specular part.
struct Light {
    double red, green, blue;
};
// Cell normals have a negative z when they face the eye, so the sign is turned before LightFactor:
// -1 asks for the factor at 1, and a 60 degree turn for the one at 0.5.
Light CellLight(double eyeNormalZ) {
    const double share = LightFactor(-eyeNormalZ);
    return {share, share, share};
}

OffscreenView::Rgb Expected(fake_art::Rgb texel, Light light) {
    return {static_cast<int>(std::lround(texel.red * light.red)),
            static_cast<int>(std::lround(texel.green * light.green)),
            static_cast<int>(std::lround(texel.blue * light.blue))};
}

::testing::AssertionResult Near(OffscreenView::Rgb actual, OffscreenView::Rgb expected) {
    // Each channel is judged on its own, so an error in one cannot be cancelled by an opposite
    // error in another.
    if (std::abs(actual.red - expected.red) <= TOLERANCE &&
        std::abs(actual.green - expected.green) <= TOLERANCE &&
        std::abs(actual.blue - expected.blue) <= TOLERANCE) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << actual.red << ", " << actual.green << ", "
                                         << actual.blue << "), expected (" << expected.red << ", "
                                         << expected.green << ", " << expected.blue << ")";
}

class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OffscreenView::DisplayAvailable()) {
            QUARVEL_CANNOT_RUN("no X display (run under tests/run-suite.sh or xvfb-run)");
        }
        // The order matters: the view comes before the scene and the atlas, since both work
        // through OpenGL and need a current context.
        view = std::make_unique<OffscreenView>(WIDTH, HEIGHT);
        ASSERT_TRUE(view->IsReady());
        game = std::make_unique<Game>();
        game->host = &host;
        game->SetupScene(WIDTH, HEIGHT);
        fake_art::WriteTextureFolder(folder.Path().string());
        // The files are written before the switch, and the current directory is changed only until
        // SetUp returns, also when the ASSERT below leaves early.
        fake_art::InFolder here(folder.Path().string());
        atlas = std::make_unique<TextureAtlas>();
        ASSERT_EQ(atlas->Rebuild(), 1);
    }

    // Eye coordinates of a board point under the current view.
    Vec Eye(Vec p) const {
        // The matrix is column-major, so a row of the product takes elements 0, 4 and 8, then 1, 5
        // and 9, and so on. The distance is subtracted afterwards because the eye looks down the
        // negative z axis.
        const double* m = game->viewRotation;
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z, m[1] * p.x + m[5] * p.y + m[9] * p.z,
                m[2] * p.x + m[6] * p.y + m[10] * p.z - game->viewDistance};
    }
    // The pixel (from the top) that an eye-space point projects onto.
    static std::pair<int, int> Pixel(Vec eye) {
        // Cotangent of half the 45 degree vertical field of view, about 2.414; the projection test
        // below expects the same factor in the matrix.
        const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
        const double aspect = static_cast<double>(WIDTH) / HEIGHT;
        // Dividing by -z gives -1 to 1 across the window, which is then scaled to pixels. A point
        // on the view axis lands at x = 250 and y = 216.
        double x = (f / aspect * eye.x / -eye.z + 1.0) * WIDTH / 2.0;
        double y = (f * eye.y / -eye.z + 1.0) * HEIGHT / 2.0;
        // OpenGL counts rows from the bottom and At from the top, so the row is mirrored: 216
        // becomes 432 - 1 - 216 = 215.
        return {static_cast<int>(std::floor(x)), HEIGHT - 1 - static_cast<int>(std::floor(y))};
    }
    OffscreenView::Rgb Seen(Vec eye) const {
        auto [x, y] = Pixel(eye);
        return view->At(x, y);
    }
    // The badge's apex and a point three quarters out on its cone along E0.
    Vec BadgePoint(const Cell& cell, double e, double fraction) const {
        // Scaling the centre by 1 + e gives its place during an explosion; e = 0 is the cell at
        // rest.
        Vec centre =
            Eye({(1 + e) * cell.centre[0], (1 + e) * cell.centre[1], (1 + e) * cell.centre[2]});
        // A normal is a direction and must only be rotated, so the distance that Eye subtracted is
        // added back on the next line.
        Vec n = Eye({cell.normal[0], cell.normal[1], cell.normal[2]});
        n.z += game->viewDistance;
        // The max keeps the root real when rounding makes a component of the unit normal slightly
        // longer than one.
        double s = std::sqrt(std::max(0.0, 1 - n.x * n.x)),
               c = std::sqrt(std::max(0.0, 1 - n.y * n.y));
        // For a normal of (0, 0, -1) both roots are 1, so e0 is (1, 0, 0) and e2 is (0, 0, 1),
        // towards the eye.
        Vec e0{s, 0, n.x}, e2{-n.x * c, -n.y, s * c};
        // The cone is a quarter of its radius high. With radius 0.15, fraction 0 is the apex,
        // 0.0375 above the centre, and fraction 0.75 lies 0.1125 out and about 0.0094 up.
        double r = cell.symbolScale, h = 0.25 * (1 - fraction);
        return {centre.x + r * (fraction * e0.x + h * e2.x),
                centre.y + r * (fraction * e0.y + h * e2.y),
                centre.z + r * (fraction * e0.z + h * e2.z)};
    }
    // Undoes the shift along z as BadgePoint does, leaving the rotated component: -1 for a cell
    // seen straight on.
    double EyeNormalZ(const Cell& cell) const {
        return Eye({cell.normal[0], cell.normal[1], cell.normal[2]}).z + game->viewDistance;
    }
    // Reads the colour from the rebuilt atlas, so a change to the palette moves the expectation
    // along with it.
    fake_art::Rgb Band(std::uint32_t colour, std::uint8_t grey) const {
        return fake_art::Tinted(atlas->colours[colour], grey);
    }
    // DrawFrame returns 1 when it has drawn. The read-back must follow it, because Seen looks at
    // the copied image and not at the live buffer.
    void Draw() {
        ASSERT_EQ(game->DrawFrame(), 1);
        view->Read();
    }

    TemporaryFolder folder;
    FrameHost host;
    // Members are destroyed in reverse order, so the view declared here outlasts the game and the
    // atlas that were set up under it, and the host above outlasts the game that points to it.
    std::unique_ptr<OffscreenView> view;
    std::unique_ptr<Game> game;
    std::unique_ptr<TextureAtlas> atlas;
    // The game keeps a pointer to this object. Tests assign new contents to it in place, so the
    // pointer stays good from one board to the next.
    Board board;
};

// Squares of side 0.46 facing the eye in the plane z = 0.5, on a grid with
// 0.5 between centres, with badges of radius 0.15.
Board SquareGrid(int columns, int rows) {
    std::vector<VertexPosition> vertices;
    std::vector<Face> faces;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Centres lie symmetrically about the origin and row 0 is on top: three columns give x
            // = -0.5, 0 and 0.5, one column gives 0.
            double cx = (column - (columns - 1) / 2.0) * 0.5, cy = ((rows - 1) / 2.0 - row) * 0.5;
            // Taken before the four corners are added, so it is the index of this square's first
            // corner.
            auto base = static_cast<std::uint16_t>(vertices.size());
            // Clockwise as the eye sees it, from the top left. The half side of 0.23 leaves a gap
            // of 0.04 between neighbours.
            for (auto [dx, dy] : {std::pair{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}) {
                vertices.push_back({cx + 0.23 * dx, cy + 0.23 * dy, 0.5});
            }
            faces.push_back({base, static_cast<std::uint16_t>(base + 1),
                             static_cast<std::uint16_t>(base + 2),
                             static_cast<std::uint16_t>(base + 3)});
        }
    }
    Board board = MakeBoard(vertices, faces);
    // Sets the normal facing the eye and the badge size outright, so that the expected light and
    // badge points rest on known values.
    for (Cell& cell : board.cells) {
        cell.normal[2] = -1.0;
        cell.symbolScale = 0.15;
    }
    return board;
}

// One row pairs the flags a test sets with what the frame must make of them: the symbol stored in
// the cell, the band colour and the tile on the badge.
struct StateCase {
    const char* name;
    // The low bits hold the neighbour count, as in CELL_OPENED | 3, which must come out as symbol
    // 3.
    std::uint16_t flags;
    std::uint8_t symbol;
    std::uint32_t bandColour;  // the band of the cell and under its badge
    int tile;                  // -1 without a badge
};

// Nine rows, one for each cell of a 3 by 3 grid. Several combine flags to pin down which wins: a
// flag keeps the normal band although pressed, while a question mark does not, and a mine shows
// its own symbol whatever its count. Both mines use tile 9 and differ in the band.
const StateCase STATES[] = {
    {"closed", 0, 0, COLOUR_NORMAL, -1},
    {"pressed", CELL_PRESSED, 0, COLOUR_SELECTED, -1},
    {"opened without a count", CELL_OPENED, 0, COLOUR_OPENED, -1},
    {"opened with three", CELL_OPENED | 3, 3, COLOUR_OPENED, 2},
    {"flagged", CELL_FLAG | CELL_PRESSED, 8, COLOUR_NORMAL, 7},
    {"pressed question mark", CELL_QUESTION | CELL_PRESSED, 10, COLOUR_SELECTED, 8},
    {"exploded mine", CELL_OPENED | CELL_MINE | CELL_EXPLODED | 2, 12, COLOUR_EXPLODED, 9},
    {"revealed mine", CELL_OPENED | CELL_MINE | 1, 11, COLOUR_OPENED, 9},
    {"wrong flag", CELL_OPENED | CELL_FLAG | 4, 13, COLOUR_OPENED, 10},
};

// Draws all states in one frame, so a state that leaked into the next cell would also show.
TEST_F(DrawTest, EveryCellStateShowsItsBandAndSymbol) {
    board = SquareGrid(3, 3);
    for (std::size_t i = 0; i < 9; ++i)
        board.cells[i].flags = STATES[i].flags;
    game->board = &board;
    // The three has no closed neighbour left: undimmed, its tile shows as is.
    game->dimFinished = 0;
    Draw();
    const Light light = CellLight(-1.0);
    for (std::size_t i = 0; i < 9; ++i) {
        const StateCase& state = STATES[i];
        const Cell& cell = board.cells[i];
        SCOPED_TRACE(state.name);
        EXPECT_EQ(cell.symbol, state.symbol);
        // The checked point is 0.17 off in x and y, about 0.24 from the centre: outside the
        // badge's 0.15, yet inside the half side of 0.23 on each axis.
        const fake_art::Rgb band = Band(state.bandColour, fake_art::QUAD_GREY);
        // A point of the cell beside the badge.
        EXPECT_TRUE(Near(Seen(Eye({cell.centre[0] + 0.17, cell.centre[1] - 0.17, 0.5})),
                         Expected(band, light)));
        // Without a badge the middle of the cell must show plain band, which proves that nothing
        // was drawn there.
        if (state.tile < 0) {
            EXPECT_TRUE(
                Near(Seen(Eye({cell.centre[0], cell.centre[1], 0.5})), Expected(band, light)));
        } else {
            EXPECT_TRUE(Near(Seen(BadgePoint(cell, 0.0, 0.0)),
                             Expected(fake_art::TileColour(state.tile), light)));
            // Where the tile is transparent the band beneath it shows.
            EXPECT_TRUE(Near(Seen(BadgePoint(cell, 0.0, 0.75)), Expected(band, light)));
        }
    }
}

// A number counts as settled when none of its listed neighbours is closed; a flagged one is as
// good as an opened one. Each number is compared with its own undimmed brightness.
TEST_F(DrawTest, ANumberWithEveryNeighbourSettledIsDimmedAndTheOthersAreNot) {
    board = SquareGrid(3, 3);
    for (std::size_t i = 0; i < 9; ++i)
        board.cells[i].flags = CELL_OPENED;
    board.cells[4].flags = CELL_OPENED | 3;  // the middle: every neighbour opened
    board.cells[0].flags = CELL_OPENED | 2;
    board.cells[1].flags = 0;  // a closed neighbour of the two (and of the three)
    // The neighbours a corner share gives the two and the three.
    board.cells[0].neighbourCount = 3;
    // In a 3 by 3 grid numbered by rows, the top left corner touches cells 1, 3 and 4. Cells 3 and
    // 4 are opened, so cell 1 alone decides for the two.
    board.cells[0].neighbours[0] = 1;
    board.cells[0].neighbours[1] = 3;
    board.cells[0].neighbours[2] = 4;
    board.cells[4].neighbourCount = 8;
    // Copies 0 to 8 without the middle itself; k advances only on a copy, which fills the eight
    // entries without a hole.
    for (std::uint16_t n = 0, k = 0; n < 9; ++n) {
        if (n != 4)
            board.cells[4].neighbours[k++] = n;
    }
    game->board = &board;
    auto brightness = [this](const Cell& cell) {
        const OffscreenView::Rgb seen = Seen(BadgePoint(cell, 0.0, 0.0));
        return seen.red + seen.green + seen.blue;
    };
    game->dimFinished = 0;
    Draw();
    const int twoUndimmed = brightness(board.cells[0]);
    // The three's reference is taken with cell 1 already flagged, so the later comparison differs
    // in dimFinished alone.
    board.cells[1].flags = CELL_FLAG;
    Draw();
    const int threeUndimmed = brightness(board.cells[4]);
    game->dimFinished = 1;
    board.cells[1].flags = 0;
    Draw();
    EXPECT_EQ(brightness(board.cells[0]), twoUndimmed) << "the two still has a closed neighbour";
    board.cells[1].flags = CELL_FLAG;
    Draw();
    EXPECT_LT(brightness(board.cells[4]), threeUndimmed * 0.7) << "a settled three stands back";
    EXPECT_GT(brightness(board.cells[4]), 0) << "and is still seen";
}

// The background has to reach the corners in its own colour, without light or palette tint, at the
// start and after each of three turns.
TEST_F(DrawTest, BackgroundShowsUntintedInTheCornersWhateverTheTurn) {
    board = SquareGrid(1, 1);
    board.cells[0].flags = CELL_FLAG;
    game->board = &board;
    const fake_art::Rgb background = fake_art::BACKGROUND_COLOUR;
    // The fake colour is stored blue first, so the channels are passed by name and not in their
    // order.
    const OffscreenView::Rgb expected{background.red, background.green, background.blue};
    // Starts the drag at the middle of the window; RotateView below gets pointer positions that
    // move away from it, first (287, 193).
    game->mouseX = 250;
    game->mouseY = 216;
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        Draw();
        for (auto [x, y] :
             {std::pair{3, 3}, {WIDTH - 4, 3}, {3, HEIGHT - 4}, {WIDTH - 4, HEIGHT - 4}}) {
            EXPECT_TRUE(Near(view->At(x, y), expected)) << x << "," << y;
        }
        game->RotateView(static_cast<std::int16_t>(250 + 37 * (turn + 1)),
                         static_cast<std::int16_t>(216 - 23 * (turn + 1)));
    }
}

// Checks a plain point and the badge's apex under four rotations, with the expected light taken
// from the same matrix that the game draws with.
TEST_F(DrawTest, TurnedViewLightsCellsAndBadgesByTheirTurnedNormal) {
    // Small turns leave the cell almost facing the light, where a highlight
    // from a degenerate half vector would show; there must be none.
    struct Case {
        const char* name;
        double aboutX, aboutY;  // degrees
    };
    const Case cases[] = {{"60 degrees about y", 0, 60},
                          {"10 degrees about x", 10, 0},
                          {"3 degrees about x and y", 3, 3},
                          {"25 degrees about x, 40 about y", 25, 40}};
    for (const Case& turn : cases) {
        SCOPED_TRACE(turn.name);
        board = SquareGrid(1, 1);
        // Widens the square to a half side of 0.368 and puts it in the plane z = 0, so that it
        // turns about its own middle.
        for (auto& v : board.vertices) {
            v[0] *= 1.6;
            v[1] *= 1.6;
            v[2] = 0.0;
        }
        // The centre was worked out from the old vertices and does not follow them, so it is moved
        // by hand.
        board.cells[0].centre[2] = 0.0;
        board.cells[0].flags = CELL_FLAG;
        board.cells[0].symbolScale = 0.2;
        game->board = &board;
        // R = Ry * Rx, column-major.
        const double ax = turn.aboutX * M_PI / 180, ay = turn.aboutY * M_PI / 180;
        const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
        // Indexed by row, then column; the copy below swaps this into the column-major matrix. At
        // 60 degrees about y the last entry is 0.5, which gives an eye normal z of -0.5.
        const double r[3][3] = {{cy, sy * sx, sy * cx}, {0, cx, -sx}, {-sy, cy * sx, cy * cx}};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                game->viewRotation[4 * column + row] = r[row][column];
        }
        // Writing the matrix directly bypasses the usual turning, so the inverse has to be brought
        // into line before the frame is drawn.
        game->UpdateViewInverse();
        Draw();
        const Cell& cell = board.cells[0];
        const Light light = CellLight(EyeNormalZ(cell));
        EXPECT_TRUE(Near(Seen(Eye({0.25, 0.25, 0.0})),
                         Expected(Band(COLOUR_NORMAL, fake_art::QUAD_GREY), light)));
        EXPECT_TRUE(
            Near(Seen(BadgePoint(cell, 0.0, 0.0)), Expected(fake_art::TileColour(7), light)));
    }
}

// Checks the explosion at its widest, halfway through, and again at its end, when the cell is back
// in place.
TEST_F(DrawTest, ExplosionCarriesCellsAndBadgesOutwardAndBack) {
    board = SquareGrid(1, 1);
    // Shrinks the square to a half side of 0.138 about (0.3, 0.2); a cell centred on the axis
    // would not move sideways.
    for (auto& v : board.vertices) {
        v[0] = v[0] * 0.6 + 0.3;
        v[1] = v[1] * 0.6 + 0.2;
        v[2] = 0.4;
    }
    Cell& cell = board.cells[0];
    cell.centre[0] = 0.3;
    cell.centre[1] = 0.2;
    cell.centre[2] = 0.4;
    cell.symbolScale = 0.08;
    cell.flags = CELL_OPENED | CELL_MINE | CELL_EXPLODED;
    board.animation = ANIM_EXPLODING;
    // This is 256 ms before the 32-bit clock wraps, so after 1500 ms it reads 1244, and only an
    // unsigned difference still gives 1500.
    board.animationStart = 0xFFFFFF00u;  // the clock wraps during the explosion
    game->board = &board;

    host.now = board.animationStart + 1500;
    Draw();
    EXPECT_EQ(board.animation, ANIM_EXPLODING);
    EXPECT_EQ(host.frameRequests, 1) << "a running explosion asks for its next frame";
    // Half of the 3000 ms is the sine's peak, so e is about 0.75 and the centre moves from 0.3 to
    // about 0.525 in x.
    const double e = 0.75 * std::sin(1500 * 3.14159 / 3000);
    const Light light = CellLight(-1.0);
    const fake_art::Rgb band = Band(COLOUR_EXPLODED, fake_art::QUAD_GREY);
    const fake_art::Rgb background = fake_art::BACKGROUND_COLOUR;
    const OffscreenView::Rgb backgroundSeen{background.red, background.green, background.blue};
    // The badge centre at 1.75 times the cell centre, the corners moved by e
    // times the centre; where the cell was at rest the background shows.
    EXPECT_TRUE(Near(Seen(BadgePoint(cell, e, 0.0)), Expected(fake_art::TileColour(9), light)));
    // The offset of 0.1 is not scaled by e: the cell travels as a whole and keeps its size. The
    // point is about 0.14 from the centre, clear of the badge's 0.08.
    EXPECT_TRUE(Near(Seen(Eye({0.3 + 0.1 + e * 0.3, 0.2 - 0.1 + e * 0.2, 0.4 + e * 0.4})),
                     Expected(band, light)));
    EXPECT_TRUE(Near(Seen(Eye({0.3, 0.2, 0.4})), backgroundSeen));

    // Exactly the full duration already counts as finished. The request counter is cleared so that
    // the earlier request does not count here.
    host.now = board.animationStart + 3000;
    host.frameRequests = 0;
    Draw();
    EXPECT_EQ(board.animation, ANIM_NORMAL);
    EXPECT_EQ(host.frameRequests, 0) << "the board at rest asks for nothing";
    EXPECT_TRUE(Near(Seen(BadgePoint(cell, 0.0, 0.0)), Expected(fake_art::TileColour(9), light)));
    EXPECT_TRUE(Near(Seen(Eye({0.3 + 0.1, 0.2 - 0.1, 0.4})), Expected(band, light)));
}

// In the new-game state a frame clears the fresh mark and shows the cell at once, while the state
// itself goes on.
TEST_F(DrawTest, FreshCellsShowFromTheFirstFrameOfANewGameOnly) {
    board = SquareGrid(2, 1);
    for (Cell& c : board.cells)
        c.flags = CELL_FRESH | CELL_FLAG;
    board.animation = ANIM_NEW_GAME;
    game->board = &board;
    Draw();
    EXPECT_EQ(board.animation, ANIM_NEW_GAME);
    const Light light = CellLight(-1.0);
    for (const Cell& c : board.cells) {
        EXPECT_EQ(c.flags & CELL_FRESH, 0);
        EXPECT_EQ(c.symbol, 8);
        EXPECT_TRUE(Near(Seen(BadgePoint(c, 0.0, 0.0)), Expected(fake_art::TileColour(7), light)));
    }
    // A fresh cell outside the new-game state is not drawn at all.
    board.animation = ANIM_NORMAL;
    board.cells[1].flags |= CELL_FRESH;
    Draw();
    const fake_art::Rgb background = fake_art::BACKGROUND_COLOUR;
    // A skipped cell gets colour class 255 and no symbol, replacing the values that the previous
    // frame had left.
    EXPECT_EQ(board.cells[1].colourClass, 255);
    EXPECT_EQ(board.cells[1].symbol, 0);
    EXPECT_TRUE(Near(Seen(Eye({board.cells[1].centre[0] + 0.1, 0.1, 0.5})),
                     {background.red, background.green, background.blue}));
    // The other cell still shows, so skipping works cell by cell.
    EXPECT_TRUE(
        Near(Seen(BadgePoint(board.cells[0], 0.0, 0.0)), Expected(fake_art::TileColour(7), light)));
}

// Passes run for 3, 4, 5 and 6 corners in turn, each going on from where the last one stopped and
// ending at the first other count. For 4, 3, 5 the triangle pass ends at once, the quad pass takes
// the 4 and stops at the 3, and the later passes cannot get beyond it.
TEST_F(DrawTest, EachCornerCountHasItsPassAndAPassEndsAtAnotherCount) {
    struct Case {
        std::vector<int> corners;
        std::vector<bool> drawn;
    };
    const Case cases[] = {
        {{3, 4, 5, 6, 3}, {true, true, true, true, false}},
        {{4, 3, 5}, {true, false, false}},
        {{5, 5, 6, 4}, {true, true, true, false}},
        {{6, 6}, {true, true}},
    };
    // Indexed by the number of corners; the first three entries only fill the places below a
    // triangle.
    const std::uint8_t greys[7] = {0,
                                   0,
                                   0,
                                   fake_art::TRIANGLE_GREY,
                                   fake_art::QUAD_GREY,
                                   fake_art::PENTAGON_GREY,
                                   fake_art::HEXAGON_GREY};
    const fake_art::Rgb background = fake_art::BACKGROUND_COLOUR;
    const Light light = CellLight(-1.0);
    for (const Case& c : cases) {
        std::vector<VertexPosition> vertices;
        std::vector<Face> faces;
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            // Cells sit 0.36 apart and are at most 0.32 wide, so none covers another; five of them
            // run from -0.72 to 0.72.
            double cx =
                (static_cast<double>(i) - static_cast<double>(c.corners.size() - 1) / 2.0) * 0.36;
            Face face;
            for (int k = 0; k < c.corners[i]; ++k) {
                double a = M_PI / 2 - 2 * M_PI * k / c.corners[i];  // clockwise from the top
                face.push_back(static_cast<std::uint16_t>(vertices.size()));
                vertices.push_back({cx + 0.16 * std::cos(a), 0.16 * std::sin(a), 0.5});
            }
            faces.push_back(face);
        }
        board = MakeBoard(vertices, faces);
        for (Cell& cell : board.cells)
            cell.normal[2] = -1.0;
        game->board = &board;
        Draw();
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "case of " << c.corners.size() << ", cell " << i);
            const Cell& cell = board.cells[i];
            // Even in a triangle of radius 0.16 the nearest edge is 0.08 from the centre, so this
            // point is inside every shape.
            OffscreenView::Rgb seen = Seen(Eye({cell.centre[0], cell.centre[1] - 0.02, 0.5}));
            if (c.drawn[i]) {
                EXPECT_TRUE(Near(seen, Expected(Band(COLOUR_NORMAL, greys[c.corners[i]]), light)));
            } else {
                EXPECT_TRUE(Near(seen, {background.red, background.green, background.blue}));
            }
        }
    }
}

// The square has four vertices, so ids 4 to 7 must lead back to 0 to 3 and draw the same cell.
TEST_F(DrawTest, CornerIdsBeyondTheVerticesWrapRound) {
    board = SquareGrid(1, 1);
    for (std::uint16_t& corner : board.cells[0].corners)
        corner = static_cast<std::uint16_t>(corner + 4);
    game->board = &board;
    Draw();
    EXPECT_TRUE(Near(Seen(Eye({0.1, 0.1, 0.5})),
                     Expected(Band(COLOUR_NORMAL, fake_art::QUAD_GREY), CellLight(-1))));
}

// Fills the buffer with a colour of its own first: a frame that cleared or drew anything before
// giving up would change it.
TEST_F(DrawTest, WithoutVerticesTheFrameTouchesNothing) {
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    board = SquareGrid(2, 2);
    // The cells stay although their vertices are gone, so the frame must stop before it looks up a
    // corner.
    board.vertices.clear();
    for (Board* candidate : {static_cast<Board*>(nullptr), &board}) {
        game->board = candidate;
        EXPECT_EQ(game->DrawFrame(), 0);
    }
    view->Read();
    // The clear colour times 255 is 51, 102 and 153, checked at two opposite corners and near the
    // middle.
    for (auto [x, y] : {std::pair{0, 0}, {250, 216}, {499, 431}}) {
        EXPECT_TRUE(Near(view->At(x, y), {51, 102, 153})) << x << "," << y;
    }
}

TEST_F(DrawTest, SceneLeavesTheIdentityAndTheProjection) {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    board = SquareGrid(1, 1);
    game->board = &board;
    Draw();
    double modelView[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix; the rest must be zero.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    EXPECT_NEAR(projection[0], f * 432.0 / 500.0, 1e-6);
    EXPECT_NEAR(projection[5], f, 1e-6);
    // The depth terms of a perspective with its near plane at 0.5 and its far plane at 11.6, about
    // -1.090 here and -1.045 in the next check.
    EXPECT_NEAR(projection[10], (11.6 + 0.5) / (0.5 - 11.6), 1e-6);
    EXPECT_NEAR(projection[14], 2 * 11.6 * 0.5 / (0.5 - 11.6), 1e-6);

    // The size handler's form: viewport and projection of a new size.
    SetViewProjection(*game, 250, 100);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 250);
    EXPECT_EQ(viewport[3], 100);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[0], f * 100.0 / 250.0, 1e-6);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    glViewport(0, 0, WIDTH, HEIGHT);

    // Width over height would divide by zero here; the check below rejects an infinity or a NaN.
    game->SetupScene(WIDTH, 0);  // a window shrunk to nothing
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_TRUE(std::isfinite(projection[0]));
    EXPECT_EQ(game->background.vertices.size(), 150u);
    EXPECT_EQ(game->background.indices.size(), 576u);
}

}  // namespace
