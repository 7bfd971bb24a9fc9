// The least a Qt program with an OpenGL view can cost: a window of the game's
// size with a view that only clears, a one-second label over it, and a view
// that draws again on every move of the pointer, paced as the game paces its
// frames (at most one a screen refresh). The program benchmark measures it
// beside the game, as the floor no drawing loop can go below. With --plain,
// the window holds the one-second label alone, without OpenGL: the floor of
// a clock that ticks.
#include <GL/gl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTimer>
#include <cstring>
#include <memory>

#include "app/FrameCounter.h"
#include "app/FramePacing.h"

namespace {

class FloorView : public QOpenGLWidget {
  public:
    FloorView() {
        setFixedSize(500, 464);
        setWindowTitle("Floor view");
        label = new QLabel("000", this);
        label->setGeometry(440, 0, 60, 32);
        QObject::connect(&clock, &QTimer::timeout, label, [this] { label->setNum(++seconds); });
        setMouseTracking(true);
        frameTimer.setSingleShot(true);
        frameTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frameTimer, &QTimer::timeout, this, [this] { update(); });
    }

  protected:
    void paintGL() override {
        frameTimer.stop();
        sinceFrame.start();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        counter.FramePresented();
    }
    // The right button starts the clock, as a flag starts the game's.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton && !clock.isActive()) {
            clock.start(1000);
        }
    }
    // Every move, with a button or without, asks for a frame, as a game
    // whose mark or turn changes on every move would.
    void mouseMoveEvent(QMouseEvent*) override { RequestFrame(); }

    // The game view's pacing (GameView::RequestFrame).
    void RequestFrame() {
        if (frameTimer.isActive()) {
            return;
        }
        const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
        const double period = FramePeriodMs(shown != nullptr ? shown->refreshRate() : 0.0);
        const double since =
            sinceFrame.isValid() ? static_cast<double>(sinceFrame.nsecsElapsed()) / 1e6 : 1e9;
        const int wait = FrameWaitMs(since, period);
        if (wait == 0) {
            update();
        } else {
            frameTimer.start(wait);
        }
    }

  private:
    QLabel* label = nullptr;
    QTimer clock;
    QTimer frameTimer;
    QElapsedTimer sinceFrame;
    int seconds = 0;
    FrameCounter counter;
};

// The label alone in a plain window; the right button starts it.
class PlainClock : public QWidget {
  public:
    PlainClock() {
        setFixedSize(500, 464);
        setWindowTitle("Floor clock");
        label = new QLabel("000", this);
        label->setGeometry(440, 0, 60, 32);
        QObject::connect(&clock, &QTimer::timeout, label, [this] { label->setNum(++seconds); });
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton && !clock.isActive()) {
            clock.start(1000);
        }
    }

  private:
    QLabel* label = nullptr;
    QTimer clock;
    int seconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    std::unique_ptr<QWidget> window;
    if (plain) {
        window = std::make_unique<PlainClock>();
    } else {
        window = std::make_unique<FloorView>();
    }
    window->show();
    return application.exec();
}
