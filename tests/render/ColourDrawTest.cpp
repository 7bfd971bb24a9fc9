// What the player sees of the cells, read back from drawn frames: the chosen
// colour itself on a face turned to the light, closed, opened and pressed
// cells that stay apart on faces seen at a slant, and the marks of the cell
// under the resting pointer.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FakeArt.h"
#include "OffscreenView.h"
#include "game/Game.h"
#include "render/TextureAtlas.h"
#include "render/ViewSize.h"
#include "support/CannotRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestBoards.h"

namespace {

constexpr int WIDTH = 500;
constexpr int HEIGHT = 432;

// Relative luminance and contrast ratio as the web accessibility guidelines
// define them, and the CIE 1976 colour difference in L*a*b*.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(OffscreenView::Rgb c) {
    return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue);
}
double Contrast(OffscreenView::Rgb a, OffscreenView::Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
double ColourDifference(OffscreenView::Rgb a, OffscreenView::Rgb b) {
    auto lab = [](OffscreenView::Rgb c) {
        const double r = Linear(c.red), g = Linear(c.green), bl = Linear(c.blue);
        const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.9505,
                               0.2126 * r + 0.7152 * g + 0.0722 * bl,
                               (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.089};
        double f[3];
        for (int i = 0; i < 3; ++i)
            f[i] = xyz[i] > 0.008856 ? std::cbrt(xyz[i]) : 7.787 * xyz[i] + 16.0 / 116.0;
        return std::array<double, 3>{116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
    };
    const auto p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

class ColourDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OffscreenView::DisplayAvailable()) {
            QUARVEL_CANNOT_RUN("no X display (run under tests/run-suite.sh or xvfb-run)");
        }
        savedWidth = viewWidth;
        savedHeight = viewHeight;
        viewWidth = WIDTH;
        viewHeight = HEIGHT;
        view = std::make_unique<OffscreenView>(WIDTH, HEIGHT);
        ASSERT_TRUE(view->IsReady());
        game = std::make_unique<Game>();
        game->SetupScene(WIDTH, HEIGHT);
        fake_art::WriteTextureFolder(folder.Path().string());
        atlas = std::make_unique<TextureAtlas>();
        Rebuild();
    }
    void TearDown() override {
        viewWidth = savedWidth;
        viewHeight = savedHeight;
    }
    void Rebuild() {
        fake_art::InFolder here(folder.Path().string());
        ASSERT_EQ(atlas->Rebuild(), 1);
    }

    // One square per state in a row across the view, in the plane z = 0,
    // facing the eye; the board turned by angle degrees about the vertical.
    void DrawRow(const std::vector<std::uint16_t>& flags, double degrees) {
        std::vector<VertexPosition> vertices;
        std::vector<Face> faces;
        const double side = 0.4, gap = 0.1;
        const double count = static_cast<double>(flags.size());
        const double first = -(count * (side + gap) - gap) / 2.0;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            const double x = first + static_cast<double>(i) * (side + gap);
            auto base = static_cast<std::uint16_t>(vertices.size());
            for (auto [dx, dy] : {std::pair{0.0, side}, {side, side}, {side, 0.0}, {0.0, 0.0}})
                vertices.push_back({x + dx, dy - side / 2, 0.0});
            faces.push_back({base, static_cast<std::uint16_t>(base + 1),
                             static_cast<std::uint16_t>(base + 2),
                             static_cast<std::uint16_t>(base + 3)});
        }
        board = MakeBoard(vertices, faces);
        for (std::size_t i = 0; i < flags.size(); ++i) {
            board.cells[i].normal[2] = -1.0;
            board.cells[i].flags = flags[i];
            board.cells[i].symbolScale = 0.1;
        }
        game->board = &board;
        const double a = degrees * M_PI / 180.0;
        const double r[3][3] = {
            {std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                game->viewRotation[4 * column + row] = r[row][column];
        game->UpdateViewInverse();
        ASSERT_EQ(game->DrawFrame(), 1);
        view->Read();
    }

    // The pixel of a cell's lower-left quarter, clear of its badge.
    OffscreenView::Rgb Seen(std::size_t cell) const {
        const Cell& c = board.cells[cell];
        return SeenAt(c.centre[0] - 0.1, c.centre[1] - 0.1);
    }
    OffscreenView::Rgb SeenAt(double px, double py) const {
        const double p[3] = {px, py, 0.0};
        const double* m = game->viewRotation;
        const double ex = m[0] * p[0] + m[4] * p[1] + m[8] * p[2];
        const double ey = m[1] * p[0] + m[5] * p[1] + m[9] * p[2];
        const double ez = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] - game->viewDistance;
        const double f = 1.0 / std::tan(M_PI / 8);
        const double x = (f * HEIGHT / WIDTH * ex / -ez + 1.0) * WIDTH / 2.0;
        const double y = (f * ey / -ez + 1.0) * HEIGHT / 2.0;
        return view->At(static_cast<int>(x), HEIGHT - 1 - static_cast<int>(y));
    }

    TemporaryFolder folder;
    std::unique_ptr<OffscreenView> view;
    std::unique_ptr<Game> game;
    std::unique_ptr<TextureAtlas> atlas;
    Board board;

  private:
    std::int32_t savedWidth = 0;
    std::int32_t savedHeight = 0;
};

TEST_F(ColourDrawTest, AFaceTurnedToTheLightShowsTheColoursAsChosen) {
    struct Case {
        const char* name;
        std::uint32_t slot;
        OffscreenView::Rgb chosen;
        std::uint16_t flags;
    };
    const Case cases[] = {{"closed in a colour of the player's", COLOUR_NORMAL, {50, 120, 200}, 0},
                          {"opened white", COLOUR_OPENED, {255, 255, 255}, CELL_OPENED},
                          {"pressed pure red", COLOUR_SELECTED, {255, 0, 0}, CELL_PRESSED},
                          {"exploded dark green",
                           COLOUR_EXPLODED,
                           {20, 90, 40},
                           CELL_OPENED | CELL_MINE | CELL_EXPLODED}};
    std::vector<std::uint16_t> flags;
    for (const Case& c : cases) {
        atlas->colours[c.slot].red = static_cast<std::uint8_t>(c.chosen.red);
        atlas->colours[c.slot].green = static_cast<std::uint8_t>(c.chosen.green);
        atlas->colours[c.slot].blue = static_cast<std::uint8_t>(c.chosen.blue);
        flags.push_back(c.flags);
    }
    Rebuild();
    DrawRow(flags, 0.0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const OffscreenView::Rgb seen = Seen(i);
        // The band keeps colour * 255 >> 8 of the full grey: one step less.
        EXPECT_NEAR(seen.red, cases[i].chosen.red, 2);
        EXPECT_NEAR(seen.green, cases[i].chosen.green, 2);
        EXPECT_NEAR(seen.blue, cases[i].chosen.blue, 2);
    }
}

TEST_F(ColourDrawTest, DefaultColoursStayApartOnFacesUpTo70Degrees) {
    const std::vector<std::uint16_t> flags = {0, CELL_OPENED, CELL_PRESSED,
                                              CELL_OPENED | CELL_MINE | CELL_EXPLODED | 1};
    for (double degrees : {0.0, 30.0, 50.0, 60.0, 70.0}) {
        SCOPED_TRACE(::testing::Message() << degrees << " degrees");
        DrawRow(flags, degrees);
        const OffscreenView::Rgb closed = Seen(0), opened = Seen(1), pressed = Seen(2),
                                 exploded = Seen(3);
        EXPECT_GE(Contrast(closed, opened), 3.0);
        // Pressed differs from all three by far more than the just noticeable
        // difference of about 2.3, as much as opened from closed by hue alone.
        EXPECT_GE(ColourDifference(pressed, exploded), 40.0);
        EXPECT_GE(ColourDifference(pressed, closed), 40.0);
        EXPECT_GE(ColourDifference(pressed, opened), 40.0);
    }
}

// Three by three squares of side 0.4 that share their corners, in the plane
// z = 0 facing the eye: cell 4 in the middle has the other eight as
// neighbours.
Board SharedCornerGrid() {
    std::vector<VertexPosition> vertices;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices.push_back({-0.6 + 0.4 * column, 0.6 - 0.4 * row, 0.0});
    std::vector<Face> faces;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            auto corner = [&](int r, int c) { return static_cast<std::uint16_t>(4 * r + c); };
            faces.push_back({corner(row, column), corner(row, column + 1),
                             corner(row + 1, column + 1), corner(row + 1, column)});
        }
    }
    Board board = MakeBoard(vertices, faces);
    for (Cell& cell : board.cells) {
        cell.normal[2] = -1.0;
        cell.symbolScale = 0.1;
    }
    return board;
}

bool Yellowish(OffscreenView::Rgb c) {
    return c.red > 200 && c.green > 170 && c.blue < 120;
}
bool Bluish(OffscreenView::Rgb c) {
    return c.blue > 200 && c.green > 170 && c.red < 180;
}

TEST_F(ColourDrawTest, TheRestingPointerOutlinesItsCellAndTheNeighboursANumberCounts) {
    struct Case {
        const char* name;
        std::uint16_t flags;
        bool neighboursMarked;
    };
    const Case cases[] = {{"a closed cell", 0, false},
                          {"an opened two", CELL_OPENED | 2, true},
                          {"an opened cell without a count", CELL_OPENED, false},
                          {"a pressed cell", CELL_PRESSED, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board = SharedCornerGrid();
        board.cells[4].flags = c.flags;
        game->board = &board;
        game->ClearHover();
        ASSERT_EQ(game->DrawFrame(), 1);
        view->Read();
        const OffscreenView::Rgb unmarked = SeenAt(-0.1, -0.1);

        ASSERT_TRUE(game->HoverAt(250, 216));
        ASSERT_EQ(game->hoverCell, 4);
        ASSERT_EQ(game->DrawFrame(), 1);
        view->Read();
        // The middle cell's edges (at x = +-0.2, y = +-0.2) carry the mark.
        EXPECT_TRUE(Yellowish(SeenAt(0.2, 0.05)));
        EXPECT_TRUE(Yellowish(SeenAt(-0.05, -0.2)));
        // The neighbours' outer edges (x = +-0.6) only when a number counts them.
        EXPECT_EQ(Bluish(SeenAt(0.6 - 0.004, 0.0)), c.neighboursMarked);
        EXPECT_EQ(Bluish(SeenAt(-0.1, 0.6 - 0.004)), c.neighboursMarked);
        // Inside, the cell looks as it did: a pressed cell stays pressed.
        const OffscreenView::Rgb inside = SeenAt(-0.1, -0.1);
        EXPECT_NEAR(inside.red, unmarked.red, 2);
        EXPECT_NEAR(inside.green, unmarked.green, 2);
        EXPECT_NEAR(inside.blue, unmarked.blue, 2);
    }
}

}  // namespace
