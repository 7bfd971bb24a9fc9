#include "app/MainLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <thread>

#include "app/GameView.h"
#include "app/MainWindow.h"
#include "app/MouseInput.h"
#include "core/Game.h"

namespace {

// The loop is paced by the buffer swap; where the swap does not wait for the
// display (a virtual X server, some drivers) it would spin a core at hundreds
// of frames a second, so each frame is also held to the screen's refresh.
double FramePeriodMs(const MainWindow& window) {
    QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    double rate = screen != nullptr ? screen->refreshRate() : 60.0;
    if (rate < 20.0 || rate > 500.0) {
        rate = 60.0;
    }
    return 1000.0 / rate;
}

}  // namespace

int RunMainLoop(MainWindow& window) {
    QElapsedTimer frame;
    frame.start();
    bool done = false;
    while (!done) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (window.QuitRequested()) {
            done = true;
        }
        if (window.isVisible()) {
            window.View()->repaint();
        }
        if (theGame != nullptr) {
            ResetFace(*theGame);
        }
        double period = FramePeriodMs(window);
        double spent = static_cast<double>(frame.nsecsElapsed()) / 1e6;
        if (!done && spent < period) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(static_cast<long>((period - spent) * 1000)));
        }
        frame.restart();
    }
    return 0;
}
