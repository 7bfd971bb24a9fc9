#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "app/GameView.h"
#include "game/Game.h"
#include "support/EventLoopWait.h"
#include "support/GlDriverKept.h"
#include "support/TestBoards.h"

namespace {

// On a screen scaled by two, as a high-resolution screen is, the window's
// buffer has twice its rows and columns: the picture must fill all of it.
QApplication& ScaledApplication() {
    static int argc = 1;
    static char name[] = "quarvel-test-view-scaled";
    static char* argv[] = {name, nullptr};
    static const bool scaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;
    static QApplication application(argc, argv);
    (void)scaled;
    return application;
}

TEST(GameViewScaled, ThePictureFillsTheBufferOfAScaledWindow) {
    ScaledApplication();
    ASSERT_FALSE(QGuiApplication::platformName() == "offscreen" ||
                 QGuiApplication::platformName() == "minimal")
        << "the view needs a display (make test runs one)";
    constexpr int WIDE = 200, HIGH = 150;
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
    ASSERT_DOUBLE_EQ(view->devicePixelRatio(), 2.0);
    game.board = &board;
    game.ResetView();
    const QImage picture = view->DrawAndGrab().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.width(), 2 * WIDE);
    ASSERT_EQ(picture.height(), 2 * HIGH);

    // The solid lies in the middle of the view: so must the pixels drawn.
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xffffffu) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "nothing was drawn";
    EXPECT_NEAR((left + right) / 2.0, picture.width() / 2.0, 4.0);
    EXPECT_NEAR((top + bottom) / 2.0, picture.height() / 2.0, 4.0);
    EXPECT_GT(right - left, picture.width() / 2) << "the solid is drawn at the window's size";
    game.board = nullptr;
    delete view->Holder();
}

}  // namespace
