#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <memory>

#include "app/GameView.h"
#include "game/Game.h"
#include "render/TextureAtlas.h"

namespace {

// Events are run until the condition holds, for at most a few seconds.
template <typename Condition>
bool WaitFor(Condition condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}

QApplication& Application() {
    static int argc = 1;
    static char name[] = "quarvel-test-view";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

// Qt gives the view a new context when it moves to another window; the game
// in progress must survive that, with its atlas in the new context.
TEST(GameView, ANewContextGetsTheSceneAndTheAtlasButNoNewDeal) {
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
        view->resize(200, 150);
        first->show();
        ASSERT_TRUE(WaitFor([view] { return view->Ready() || view->Failed(); }));
        ASSERT_TRUE(view->Ready());
        view->makeCurrent();
        atlas.Upload();
        view->doneCurrent();
        ASSERT_NE(atlas.texture, 0u);

        QWidget second;
        view->setParent(&second);
        view->resize(200, 150);
        second.show();
        view->show();
        first.reset();
        ASSERT_TRUE(WaitFor([view] { return view->isVisible() && view->context() != nullptr; }));
        view->update();
        ASSERT_TRUE(WaitFor([&atlas] { return atlas.texture != 0; }));
        view->makeCurrent();
        EXPECT_EQ(glIsTexture(atlas.texture), GL_TRUE) << "the atlas is not in the new context";
        view->doneCurrent();
        EXPECT_EQ(readies, 1) << "the new context was taken for a new start";
        delete view;
    }
    EXPECT_EQ(atlas.texture, 0u) << "the view kept its texture past its end";
    theAtlas = nullptr;
}

}  // namespace
