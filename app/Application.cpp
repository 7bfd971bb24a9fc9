#include "app/Application.h"

#include <QApplication>

#include "platform/ImposedSize.h"

Application* theApplication = nullptr;

Application::Application(int& argc, char** argv) {
    QApplication::setApplicationName("Quarvel");
    QApplication::setOrganizationName("Tarnwick");
    QApplication::setDesktopFileName(QUARVEL_APP_ID);
    // The menu bar is the window's own, whatever the desktop offers: the
    // window is sized around it and F10 and Alt lead into it. Asking the
    // session bus for a global one also costs every start a bus connection
    // (without a session bus, the start of one).
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    instance = new QApplication(argc, argv);
    FollowImposedSizes(*instance);
}

Application::~Application() {
    delete instance;
    instance = nullptr;
    mainWindow = nullptr;
    rebarWindow = nullptr;
}
