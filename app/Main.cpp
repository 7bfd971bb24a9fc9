// The program's entry: start-up in a fixed order, Qt's event loop, and
// shutdown in a fixed order. Failures are logged, never shown.
#include <unistd.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/TerminationSignals.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/UserFolders.h"
#include "board/ObjectLibrary.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "platform/PixelFormat.h"
#include "platform/Sound.h"
#include "platform/WindowSystemProbe.h"
#include "render/TextureAtlas.h"
#include "settings/Settings.h"
#include "store/Registry.h"
#include "ui/Version.h"

namespace {

// The data folders (and the log of a copy that is not installed) are found
// beside the executable, wherever the program was started from. Returns the
// folder the program now works in.
std::string EnterProgramFolder() {
    char path[PATH_MAX + 1] = {};
    ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) {
        return ".";
    }
    path[length] = 0;
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        return ".";
    }
    *slash = 0;
    if (path[0] != 0 && chdir(path) != 0) {
        // Staying in the current folder is all that can be done.
        return ".";
    }
    return path[0] != 0 ? path : "/";
}

// --help and --version are answered, and anything else refused, before any
// window or log exists. Returns the exit status, or -1 to play.
int AnswerCommandLine(int argc, char** argv) {
    CommandLineReading reading = ReadCommandLine(argc, argv);
    switch (reading.request) {
        case CommandLineRequest::Play:
            return -1;
        case CommandLineRequest::ShowUsage:
            std::fputs(UsageText().c_str(), stdout);
            break;
        case CommandLineRequest::ShowVersion:
            std::printf("%s\n", VersionLine(theVersion).c_str());
            break;
        case CommandLineRequest::Refuse:
            std::fprintf(stderr, "quarvel: unrecognised argument '%s'\n%s", reading.refused.c_str(),
                         UsageText().c_str());
            break;
    }
    return CommandLineExitStatus(reading.request);
}

template <typename T, typename... Arguments>
T* Create(Arguments&&... arguments) {
    try {
        return new T(std::forward<Arguments>(arguments)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void StartSound() {
    if (!SoundInit(-1, 44100, 32, nullptr)) {
        return;
    }
    SoundStart();
    gameSample = SoundSampleLoad(0, "sound/game.mp3", 0, 0, 1, 0x20000);
    victorySample = SoundSampleLoad(0, "sound/victory.mp3", 0, 0, 1, 0x20000);
    destroySample = SoundSampleLoad(0, "sound/destroy.mp3", 0, 0, 1, 0x20000);
}

void Shutdown() {
    delete theLibrary;
    theLibrary = nullptr;
    delete theCatalog;
    theCatalog = nullptr;
    delete theGame;
    theGame = nullptr;
    delete theAtlas;
    theAtlas = nullptr;
    delete theApplication;
    theApplication = nullptr;
    delete theRegistry;
    theRegistry = nullptr;
    SoundSampleStop(gameSample);
    SoundSampleStop(victorySample);
    SoundSampleStop(destroySample);
    SoundFree();
    delete theLog;
    theLog = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (int status = AnswerCommandLine(argc, argv); status >= 0) {
        return status;
    }
    const std::string programFolder = EnterProgramFolder();

    theLog = Create<utlLog>(LogFilePath(IsInstalledFolder(programFolder)).c_str());
    theCatalog = Create<LanguageCatalog>();
    theRegistry = Create<utlRegistry>();
    // Qt ends the process when the window system it picks does not answer:
    // it is asked only for one that does.
    {
        WindowSystemProbe probe;
        if (probe.Reachable() != WindowSystem::None) {
            PreferWindowSystem(probe.Reachable());
            QSurfaceFormat::setDefaultFormat(RequestedPixelFormat());
            theApplication = Create<Application>(argc, argv);
        }
    }
    theAtlas = Create<TextureAtlas>();
    theGame = Create<Game>();
    if (theAtlas != nullptr) {
        ReadSettings(*theAtlas);
    }
    theLibrary = Create<ObjectLibrary>(theGame);
    if (theCatalog != nullptr) {
        theCatalog->user = theGame;
    }
    if (theApplication == nullptr) {
        LogLine(LOG_NO_DISPLAY);
        std::fputs(
            "quarvel: no display to open the window on "
            "(xvfb-run quarvel gives it a virtual one)\n",
            stderr);
        Shutdown();
        return 1;
    }
    if (theLog == nullptr || theCatalog == nullptr || theRegistry == nullptr ||
        theAtlas == nullptr || theGame == nullptr || theLibrary == nullptr) {
        LogLine(LOG_CANNOT_CREATE_OBJECTS);
        Shutdown();
        return 0;
    }

    // A sound library of another major version ends the program at once,
    // before any window, and without the shutdown.
    if (!SoundVersionAccepted()) {
        LogLine(SoundVersionMessage());
        return 0;
    }
    // A logout or Ctrl-C ends the program as the Exit command does: the main
    // window closes, the loop ends and the shutdown below runs.
    EndOnTerminationSignals(theApplication->instance, [] {
        if (theApplication != nullptr && theApplication->mainWindow != nullptr) {
            theApplication->mainWindow->close();
        }
    });
    StartSound();

    MainWindow* window = CreateMainWindow(*theGame);
    theCatalog->SelectByName(theGame->languageName);
    int exitCode = 0;
    if (!window->QuitRequested()) {
        window->show();
        window->raise();
        window->activateWindow();
        // Frames are drawn when the picture changes, not by the loop: at rest
        // the program sleeps until the next event.
        exitCode = QApplication::exec();
    }
    delete window;
    Shutdown();
    return exitCode;
}
