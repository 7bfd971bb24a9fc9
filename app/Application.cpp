#include "app/Application.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>

Application* theApplication = nullptr;

Application::Application(int& argc, char** argv) {
    QApplication::setApplicationName("Quarvel");
    QApplication::setOrganizationName("Tarnwick");
    QApplication::setDesktopFileName("quarvel");
    instance = new QApplication(argc, argv);
}

Application::~Application() {
    delete instance;
    instance = nullptr;
    mainWindow = nullptr;
    rebarWindow = nullptr;
}

bool DisplayAvailable() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != 0;
    };
    // An explicit platform choice is Qt's to judge.
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}
