// Every shipped board at every division, turned at random: the cell that the
// frame shows under a pixel must be the cell that a click there picks. The
// reference is the GPU's own drawing of each cell's triangles in a colour of
// its own, so the test does not share the pick's arithmetic.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "FakeArt.h"
#include "OffscreenView.h"
#include "board/ObjectLibrary.h"
#include "game/Game.h"
#include "render/ViewSize.h"
#include "support/CannotRun.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int WIDTH = 500;
constexpr int HEIGHT = 432;
// Under the sanitizers a pick costs several times as much and the whole probe
// would take most of an hour; one turn a division on a coarser grid still
// takes every board and division through the same code, and the ordinary
// build walks the fine grid.
#ifdef QUARVEL_PROBE_COARSE
constexpr int TURNS = 1;
constexpr int GRID = 12;
#else
constexpr int TURNS = 6;
constexpr int GRID = 6;
#endif
// The board fills a fair part of the view at every turn: more than one point
// of the grid in forty.
constexpr long LEAST_VISIBLE = (WIDTH / GRID) * (HEIGHT / GRID) / 40;
// A pixel whose centre lies this close (in pixels) to an edge of one of the
// two cells in question may go either way: the rasteriser snaps corners to a
// sub-pixel grid.
constexpr double HAIR = 0.01;

struct Screen {
    double x, y;  // window pixels, rows from the top
};

class PickProbe {
  public:
    PickProbe(Game& viewed, const Board& drawn) : game(viewed), board(drawn) {}

    // Draws every cell as the fan from corner 0 in the colour index + 1,
    // with the frame's projection and view matrix, and reads it back.
    void Draw(OffscreenView& view) const {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DITHER);
        glShadeModel(GL_FLAT);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        double matrix[16];
        std::copy(std::begin(game.viewRotation), std::end(game.viewRotation), matrix);
        matrix[14] = -game.viewDistance;
        glPushMatrix();
        glLoadMatrixd(matrix);
        glBegin(GL_TRIANGLES);
        for (std::uint32_t i = 0; i < board.cellCount; ++i) {
            const Cell& cell = board.cells[i];
            const std::uint32_t id = i + 1;
            glColor3ub(static_cast<GLubyte>(id & 0xFF), static_cast<GLubyte>((id >> 8) & 0xFF),
                       static_cast<GLubyte>((id >> 16) & 0xFF));
            for (int k = 1; k + 1 < cell.vertexCount; ++k) {
                for (int corner : {0, k, k + 1}) {
                    const VertexPosition& p = board.vertices[cell.corners[corner]];
                    glVertex3d(p[0], p[1], p[2]);
                }
            }
        }
        glEnd();
        glPopMatrix();
        view.Read();
    }

    // The cell drawn at a pixel (rows from the top), or -1 for none.
    static std::int32_t DrawnAt(const OffscreenView& view, int x, int y) {
        OffscreenView::Rgb c = view.At(x, y);
        return (c.red | (c.green << 8) | (c.blue << 16)) - 1;
    }

    // How far (in pixels) a window point lies from the nearest edge of a cell
    // as the frame projects it.
    double EdgeDistance(std::int32_t index, Screen point) const {
        const Cell& cell = board.cells[static_cast<std::size_t>(index)];
        double nearest = 1e9;
        for (int k = 0; k < cell.vertexCount; ++k) {
            Screen a = Project(board.vertices[cell.corners[k]]);
            Screen b = Project(board.vertices[cell.corners[(k + 1) % cell.vertexCount]]);
            double ex = b.x - a.x, ey = b.y - a.y;
            double along = std::clamp(
                ((point.x - a.x) * ex + (point.y - a.y) * ey) / (ex * ex + ey * ey + 1e-300), 0.0,
                1.0);
            nearest = std::min(nearest,
                               std::hypot(point.x - a.x - along * ex, point.y - a.y - along * ey));
        }
        return nearest;
    }

  private:
    Screen Project(const VertexPosition& p) const {
        const double* m = game.viewRotation;
        double ex = m[0] * p[0] + m[4] * p[1] + m[8] * p[2];
        double ey = m[1] * p[0] + m[5] * p[1] + m[9] * p[2];
        double ez = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] - game.viewDistance;
        const double f = 1.0 / std::tan(M_PI / 8.0);
        const double aspect = static_cast<double>(WIDTH) / HEIGHT;
        return {(f / aspect * ex / -ez + 1.0) * WIDTH / 2.0,
                HEIGHT - (f * ey / -ez + 1.0) * HEIGHT / 2.0};
    }

    Game& game;
    const Board& board;
};

struct Tally {
    long visible = 0;
    long nothing = 0;
    long another = 0;
    long excused = 0;
};

// One shipped board file per test, so that the boards are probed side by
// side: the file alone in the objects folder of a scratch folder.
std::vector<std::string> ShippedBoardFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QUARVEL_TEST_OUTPUT_DIR) / "objects", error)) {
        if (entry.path().extension() == ".qvm") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class PickProbeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PickProbeTest, EveryVisiblePointOfTheBoardPicksItsCell) {
    if (!OffscreenView::DisplayAvailable()) {
        QUARVEL_CANNOT_RUN("no X display (run under tests/run-suite.sh or xvfb-run)");
    }
    OffscreenView view(WIDTH, HEIGHT);
    ASSERT_TRUE(view.IsReady());
    struct ViewSizeScope {
        std::int32_t width = viewWidth, height = viewHeight;
        ViewSizeScope() {
            viewWidth = WIDTH;
            viewHeight = HEIGHT;
        }
        ~ViewSizeScope() {
            viewWidth = width;
            viewHeight = height;
        }
    } size;
    Game game;
    game.SetupScene(WIDTH, HEIGHT);

    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "objects");
    std::filesystem::copy_file(
        GetParam(), folder.Path() / "objects" / std::filesystem::path(GetParam()).filename());
    fake_art::InFolder here(folder.Path().string());
    ObjectLibrary library;
    ASSERT_EQ(library.objectCount, 1u);
    Tally all;
    {
        const std::u16string& wide = library.objects[0]->name;
        const std::string name(wide.begin(), wide.end());
        for (std::uint32_t division = 0; division < 4; ++division) {
            SCOPED_TRACE(name + " division " + std::to_string(division));
            ASSERT_EQ(library.Build(0, division), 1u);
            const Board& board = library.board;
            game.board = &library.board;
            PickProbe probe(game, board);
            std::mt19937 random(division + 1);
            std::uniform_int_distribution<int> px(0, WIDTH - 1), py(0, HEIGHT - 1);
            Tally tally;
            for (int turn = 0; turn < TURNS; ++turn) {
                for (int step = 0; step < 3; ++step) {
                    game.mouseX = static_cast<std::int16_t>(px(random));
                    game.mouseY = static_cast<std::int16_t>(py(random));
                    game.RotateView(static_cast<std::int16_t>(px(random)),
                                    static_cast<std::int16_t>(py(random)));
                }
                probe.Draw(view);
                // A click at (x, y) casts its ray through the centre of the
                // pixel one up and one to the left.
                // Each turn and division starts the grid elsewhere, so the
                // turns between them sample different pixels.
                const int offset = 1 + static_cast<int>(turn + division * TURNS) % GRID;
                for (int y = offset; y <= HEIGHT; y += GRID) {
                    for (int x = offset; x <= WIDTH; x += GRID) {
                        const std::int32_t drawn = PickProbe::DrawnAt(view, x - 1, y - 1);
                        game.mouseX = static_cast<std::int16_t>(x);
                        game.mouseY = static_cast<std::int16_t>(y);
                        const std::int32_t picked = game.PickCell();
                        tally.visible += drawn >= 0;
                        if (picked == drawn) {
                            continue;
                        }
                        const Screen centre{x - 0.5, y - 0.5};
                        if ((drawn >= 0 && probe.EdgeDistance(drawn, centre) < HAIR) ||
                            (picked >= 0 && probe.EdgeDistance(picked, centre) < HAIR)) {
                            ++tally.excused;
                            continue;
                        }
                        if (picked < 0) {
                            ++tally.nothing;
                        } else {
                            ++tally.another;
                        }
                        ADD_FAILURE_AT(__FILE__, __LINE__)
                            << "turn " << turn << ", pixel (" << x << ", " << y << "): drawn "
                            << drawn << ", picked " << picked;
                        if (tally.nothing + tally.another > 5) {
                            FAIL() << "more differences left out";
                        }
                    }
                }
            }
            EXPECT_GT(tally.visible, LEAST_VISIBLE * TURNS);
            all.visible += tally.visible;
            all.nothing += tally.nothing;
            all.another += tally.another;
            all.excused += tally.excused;
        }
    }
    std::printf("%s: %ld visible points, %ld within %.2f px of an edge excused\n",
                GetParam().c_str(), all.visible, all.excused, HAIR);
}

INSTANTIATE_TEST_SUITE_P(ShippedBoards, PickProbeTest, ::testing::ValuesIn(ShippedBoardFiles()),
                         [](const ::testing::TestParamInfo<std::string>& shipped) {
                             std::string name =
                                 std::filesystem::path(shipped.param).stem().string();
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

}  // namespace
