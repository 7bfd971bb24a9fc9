#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/GameView.h"
#include "game/Game.h"
#include "render/FakeArt.h"
#include "render/TextureAtlas.h"
#include "support/EventLoopWait.h"
#include "support/GlDriverKept.h"
#include "support/TemporaryFolder.h"
#include "support/TestBoards.h"

namespace {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "quarvel-test-view";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

// The view moves to another window, and its own window is made anew (as
// when a window system takes it away); the game in progress must survive
// that, with its atlas in whatever context the view draws with then.
TEST(GameView, AViewMadeAnewKeepsTheSceneAndTheAtlasButDealsNothing) {
    Application();
    ASSERT_FALSE(QGuiApplication::platformName() == "offscreen" ||
                 QGuiApplication::platformName() == "minimal")
        << "the view needs a display (make test runs one)";
    TextureAtlas atlas;
    theAtlas = &atlas;
    Game game;
    int readies = 0;
    {
        auto first = std::make_unique<QWidget>();
        auto* view = new GameView(game, first.get());
        QObject::connect(view, &GameView::sceneReady, [&readies](bool) { ++readies; });
        view->Holder()->resize(200, 150);
        first->show();
        ASSERT_TRUE(WaitFor([view] { return view->Ready() || view->Failed(); }));
        ASSERT_TRUE(view->Ready());
        KeepGlDriverLoaded();
        view->makeCurrent();
        atlas.Upload();
        view->doneCurrent();
        ASSERT_NE(atlas.texture, 0u);

        QWidget second;
        view->Holder()->setParent(&second);
        view->Holder()->resize(200, 150);
        second.show();
        view->Holder()->show();
        first.reset();
        ASSERT_TRUE(WaitFor([view] { return view->isExposed(); }));
        view->destroy();
        view->show();
        ASSERT_TRUE(WaitFor([view] { return view->isVisible() && view->context() != nullptr; }));
        view->RequestFrame();
        ASSERT_TRUE(WaitFor([&atlas] { return atlas.texture != 0; }));
        view->makeCurrent();
        EXPECT_EQ(glIsTexture(atlas.texture), GL_TRUE) << "the atlas is not in the new context";
        view->doneCurrent();
        EXPECT_EQ(readies, 1) << "the new context was taken for a new start";
        delete view->Holder();
    }
    EXPECT_EQ(atlas.texture, 0u) << "the view kept its texture past its end";
    theAtlas = nullptr;
}

struct TurnCase {
    double right, up;
};

// What the X server shows of the view's window.
QImage Shown(const GameView& view) {
    return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool Same(const QImage& one, const QImage& other) {
    return !one.isNull() &&
           one.convertToFormat(QImage::Format_RGB32) == other.convertToFormat(QImage::Format_RGB32);
}

// When only the marks move the view shows its kept picture of the board with
// the marks over it; that must be the very picture a full redraw makes, on
// every kind of cell and from every side.
TEST(GameView, AKeptBoardWithMovedMarksIsTheFullRedrawPixelForPixel) {
    Application();
    ASSERT_FALSE(QGuiApplication::platformName() == "offscreen" ||
                 QGuiApplication::platformName() == "minimal")
        << "the view needs a display (make test runs one)";
    TemporaryFolder folder;
    fake_art::WriteTextureFolder(folder.Path().string());
    TextureAtlas atlas;
    {
        fake_art::InFolder here(folder.Path().string());
        atlas.Compose();
    }
    theAtlas = &atlas;
    Game game;
    QWidget window;
    auto* view = new GameView(game, &window);
    view->Holder()->resize(240, 180);
    window.resize(240, 180);
    window.show();
    ASSERT_TRUE(WaitFor([view] { return view->Ready() || view->Failed(); }));
    ASSERT_TRUE(view->Ready());
    KeepGlDriverLoaded();
    view->makeCurrent();
    atlas.Upload();
    view->doneCurrent();

    Board boards[] = {QuadTorusBoard(10, 20), TriangleTorusBoard(8, 16), QuadTorusBoard(16, 32)};
    const TurnCase turns[] = {{0, 0}, {35, 20}, {-120, 65}};
    // As the main window holds it too: the panel above and the message line
    // below cover rows of the picture, and the view's window shows the rest.
    struct Layout {
        int top, bottom;
    };
    for (const Layout layout : {Layout{0, 0}, Layout{30, 20}}) {
        SCOPED_TRACE(testing::Message()
                     << "rows covered " << layout.top << " above, " << layout.bottom << " below");
        if (layout.top > 0) {
            view->Holder()->setGeometry(0, layout.top, 240, 180 - layout.top - layout.bottom);
            view->SetPictureArea(layout.top, 180);
            ASSERT_TRUE(WaitFor([view, layout] {
                return view->isExposed() && view->height() == 180 - layout.top - layout.bottom;
            }));
        }
        for (Board& board : boards) {
            // Numbers, flags and opened cells, so that the marks lie over badges
            // and a hovered number outlines its neighbours.
            for (std::size_t i = 0; i < board.cells.size(); ++i) {
                const std::uint16_t looks[] = {0, CELL_OPENED | 2, CELL_FLAG, CELL_OPENED};
                board.cells[i].flags = looks[i % 4];
                // Badges a third of the cell across, so that marks show between.
                Cell& cell = board.cells[i];
                const VertexPosition& corner = board.vertices[cell.corners[0]];
                const double dx = corner[0] - cell.centre[0], dy = corner[1] - cell.centre[1],
                             dz = corner[2] - cell.centre[2];
                cell.symbolScale = 0.3 * std::sqrt(dx * dx + dy * dy + dz * dz);
            }
            game.board = &board;
            for (const TurnCase& turn : turns) {
                SCOPED_TRACE(testing::Message() << board.cells.size() << " cells, turned "
                                                << turn.right << ", " << turn.up);
                game.ResetView();
                game.TurnView(turn.right, turn.up);

                // The cells in sight that face the eye most squarely, where
                // their marks are surely seen.
                std::vector<std::pair<double, std::int32_t>> facing;
                for (auto y = static_cast<std::int16_t>(layout.top + 10); y < 180 - layout.bottom;
                     y += 8) {
                    for (std::int16_t x = 10; x < 240; x += 8) {
                        const std::int32_t cell = game.CellAt(x, y);
                        if (cell < 0) {
                            continue;
                        }
                        const double* n = board.cells[static_cast<std::size_t>(cell)].normal;
                        const double* r = game.viewRotation;
                        facing.push_back({r[2] * n[0] + r[6] * n[1] + r[10] * n[2], cell});
                    }
                }
                std::sort(facing.begin(), facing.end());
                std::vector<std::int32_t> seen;
                for (const auto& [z, cell] : facing) {
                    if (std::find(seen.begin(), seen.end(), cell) == seen.end() &&
                        seen.size() < 3) {
                        seen.push_back(cell);
                    }
                }
                ASSERT_GE(seen.size(), 3u);
                game.hoverCell = -1;
                game.cursorCell = -1;
                board.cells[static_cast<std::size_t>(seen[0])].flags = CELL_FLAG;
                const QImage bare = view->DrawAndGrab();
                const std::uint64_t drawn = view->BoardDraws();
                // A number under the pointer and the cursor elsewhere.
                game.hoverCell = seen[0];
                board.cells[static_cast<std::size_t>(seen[0])].flags = CELL_OPENED | 2;
                game.cursorCell = seen[1];
                const QImage kept = view->DrawAndGrab();
                // The hovered cell became a number: the board is drawn again.
                EXPECT_EQ(view->BoardDraws(), drawn + 1);
                game.hoverCell = seen[seen.size() - 1];
                game.cursorCell = seen[0];
                const QImage marked = view->DrawAndGrab();
                EXPECT_EQ(view->BoardDraws(), drawn + 1) << "a moved mark drew the board again";
                view->DropBoardPicture();
                const QImage whole = view->DrawAndGrab();
                EXPECT_EQ(view->BoardDraws(), drawn + 2);
                ASSERT_FALSE(marked.isNull());
                EXPECT_NE(marked, bare) << "no mark was drawn";
                EXPECT_TRUE(marked == whole)
                    << "the kept board with its marks is not the full redraw";

                // From that full redraw the pointer steps onto a neighbour, over
                // its old mark, and the cursor goes, shown without a paint: what
                // the old marks covered must be the board again on the window,
                // and the new marks as a full redraw paints them.
                const Cell& last = board.cells[static_cast<std::size_t>(seen[seen.size() - 1])];
                game.hoverCell = last.neighbours[0];
                game.cursorCell = -1;
                const std::uint64_t markFrames = view->MarkFrames();
                ASSERT_EQ(view->ShowMarksAlone(), GameView::MarksFrame::Shown)
                    << "the window here cannot take pixels past the driver";
                EXPECT_EQ(view->MarkFrames(), markFrames + 1);
                EXPECT_EQ(view->BoardDraws(), drawn + 2) << "a moved mark drew the board again";
                const QImage shown = Shown(*view);
                game.hoverCell = last.neighbours[0] == seen[0] ? seen[1] : seen[0];
                ASSERT_EQ(view->ShowMarksAlone(), GameView::MarksFrame::Shown);
                game.hoverCell = last.neighbours[0];
                ASSERT_EQ(view->ShowMarksAlone(), GameView::MarksFrame::Shown)
                    << "a mark moved back could not be shown alone";
                EXPECT_EQ(view->ShowMarksAlone(), GameView::MarksFrame::Unchanged);
                const QImage steppedBack = Shown(*view);
                view->DropBoardPicture();
                const QImage redrawn = view->DrawAndGrab();
                EXPECT_EQ(view->BoardDraws(), drawn + 3);
                EXPECT_TRUE(Same(shown, redrawn)) << "the window does not show the moved mark";
                EXPECT_TRUE(Same(steppedBack, redrawn)) << "the window kept a mark moved away";
            }
        }
    }
    game.board = nullptr;
    delete view->Holder();
    theAtlas = nullptr;
}

// The largest difference of one colour channel between two pictures of one
// size.
int LargestDifference(const QImage& one, const QImage& other) {
    int largest = 0;
    const QImage a = one.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The view's window shows only the rows that the panel above it and the
// message line below leave free: they must be those rows of the picture
// drawn for the whole area, and the pointer is taken in the picture's rows.
TEST(GameView, APartOfThePictureShowsItsRowsAndTakesThePointerInThem) {
    Application();
    ASSERT_FALSE(QGuiApplication::platformName() == "offscreen" ||
                 QGuiApplication::platformName() == "minimal")
        << "the view needs a display (make test runs one)";
    constexpr int WIDE = 240, HIGH = 180, TOP = 30;
    Game game;
    Board board = QuadTorusBoard(10, 20);
    QWidget window;
    window.resize(WIDE, HIGH);
    auto* view = new GameView(game, &window);
    view->Holder()->setGeometry(0, 0, WIDE, HIGH);
    window.show();
    ASSERT_TRUE(WaitFor([view] { return view->Ready() || view->Failed(); }));
    ASSERT_TRUE(view->Ready());
    KeepGlDriverLoaded();
    ASSERT_TRUE(WaitFor([view] { return view->height() == HIGH; }));
    game.board = &board;
    game.ResetView();
    game.TurnView(35, 20);
    const QImage whole = view->DrawAndGrab();
    ASSERT_FALSE(whole.isNull());

    view->SetPictureArea(TOP, HIGH);
    // The panel alone above, and the message line below too. A window's
    // buffer counts its rows from the top: in a window of another height the
    // picture's rows lie elsewhere in the driver's tiles, which may round
    // their shading a level apart.
    for (const int bottom : {0, 20}) {
        SCOPED_TRACE(testing::Message() << bottom << " rows cut off below");
        const int high = HIGH - TOP - bottom;
        view->Holder()->setGeometry(0, TOP, WIDE, high);
        ASSERT_TRUE(WaitFor([view, high] { return view->height() == high; }));
        const QImage part = view->DrawAndGrab();
        const QImage rows = whole.copy(0, TOP, WIDE, high);
        ASSERT_EQ(part.size(), rows.size());
        EXPECT_LE(LargestDifference(part, rows), 1)
            << "the window does not show its rows of the whole picture";
    }

    // Cells under a few points of the window, and none the pointer must miss.
    int hits = 0;
    for (const QPoint at : {QPoint(WIDE / 2, 10), QPoint(WIDE / 2, 60), QPoint(80, 100)}) {
        const std::int32_t expected =
            game.CellAt(static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y() + TOP));
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        EXPECT_EQ(game.hoverCell, expected) << "at " << at.x() << ", " << at.y();
        hits += expected >= 0 ? 1 : 0;
    }
    EXPECT_GT(hits, 0) << "no point lies over the board";
    game.board = nullptr;
    delete view->Holder();
}

// The game asks for a frame before it changes what the frame shows (an
// action asks first, then changes the cells): the frame must show the change.
TEST(GameView, AFrameAskedForBeforeItsChangeShowsTheChange) {
    Application();
    ASSERT_FALSE(QGuiApplication::platformName() == "offscreen" ||
                 QGuiApplication::platformName() == "minimal")
        << "the view needs a display (make test runs one)";
    Game game;
    Board board = QuadTorusBoard(10, 20);
    QWidget window;
    window.resize(200, 150);
    auto* view = new GameView(game, &window);
    view->Holder()->setGeometry(0, 0, 200, 150);
    window.show();
    ASSERT_TRUE(WaitFor([view] { return view->Ready() || view->Failed(); }));
    ASSERT_TRUE(view->Ready());
    KeepGlDriverLoaded();
    game.board = &board;
    game.ResetView();
    const QImage before = view->DrawAndGrab();
    // Long enough after that frame for the next to be due at once.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const std::uint64_t drawn = view->BoardDraws();
    view->RequestFrame();
    for (Cell& cell : board.cells) {
        cell.flags = CELL_OPENED | 3;
    }
    ASSERT_TRUE(WaitFor([view, drawn] { return view->BoardDraws() > drawn; }))
        << "the frame asked for before the change was drawn before it, or not at all";
    EXPECT_NE(view->DrawAndGrab(), before);
    game.board = nullptr;
    delete view->Holder();
}

}  // namespace
