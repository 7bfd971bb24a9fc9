// The program's entry: start-up in a fixed order, Qt's event loop, and
// shutdown in a fixed order. Failures are logged, never shown.
#include <unistd.h>
#include <optional>

#include <QApplication>
#include <QFontMetrics>
#include <QSurfaceFormat>
#include <QTimer>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/GameView.h"
#include "app/MainWindow.h"
#include "app/ReplayPlayer.h"
#include "app/TerminationSignals.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/UserFolders.h"
#include "board/ObjectLibrary.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "platform/FontConfigurationLoad.h"
#include "platform/OpenGLDriverLoad.h"
#include "platform/PixelFormat.h"
#include "platform/Sound.h"
#include "platform/WindowSystemProbe.h"
#include "render/TextureAtlas.h"
#include "settings/Settings.h"
#include "store/Registry.h"
#include "ui/Version.h"

namespace {

// A path given relative to the folder the program was started in, made
// absolute before the program moves to its data folder.
std::string AbsoluteFromHere(const std::string& path) {
    if (path.empty() || path[0] == '/') {
        return path;
    }
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr) {
        return path;
    }
    return std::string(here) + "/" + path;
}

// The data folders (and the log of a copy that is not installed) are found
// beside the executable in the build tree, wherever the program was started
// from. An installed copy has them in its data folder, which holds the
// install's mark and lies where the build said, relative to the program's
// folder. Returns the folder the program now works in.
std::string EnterDataFolder() {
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
    const std::string installed = std::string(path) + "/" + QUARVEL_DATA_FROM_PROGRAM;
    if (IsInstalledFolder(installed) && chdir(installed.c_str()) == 0) {
        return installed;
    }
    if (path[0] != 0 && chdir(path) != 0) {
        // Staying in the current folder is all that can be done.
        return ".";
    }
    return path[0] != 0 ? path : "/";
}

// --help and --version are answered, and anything else refused, before any
// window or log exists. Returns the exit status, or -1 to play.
int AnswerCommandLine(const CommandLineReading& reading) {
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

// Qt reads -platform and -display itself; the probe of what answers is
// told them first, as Qt would be by the environment.
void FollowWindowSystemChoice(const CommandLineReading& reading) {
    if (!reading.platform.empty()) {
        setenv("QT_QPA_PLATFORM", reading.platform.c_str(), 1);
    }
    if (!reading.display.empty()) {
        setenv("DISPLAY", reading.display.c_str(), 1);
    }
}

template <typename T, typename... Arguments>
T* Create(Arguments&&... arguments) {
    try {
        return new T(std::forward<Arguments>(arguments)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// While an X display's OpenGL driver loads, what the first frame needs and
// reads no file of the program's: the first board put together (built, with
// its log lines, where the window is made), and Qt's fonts for the window's
// first text.
void PrepareWhileOpenGLLoads() {
    if (theApplication == nullptr) {
        return;
    }
    if (theLibrary != nullptr && theGame != nullptr) {
        theLibrary->PrepareByName(theGame->boardName, theGame->division);
    }
    QFontMetrics(QApplication::font()).height();
}

// A window system without OpenGL has nowhere to show the view. Asked once
// the objects are read: an X display's driver loads meanwhile.
void DropApplicationWithoutOpenGL() {
    if (theApplication != nullptr && !OpenGLAvailable()) {
        delete theApplication;
        theApplication = nullptr;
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
    const CommandLineReading reading = ReadCommandLine(argc, argv);
    if (int status = AnswerCommandLine(reading); status >= 0) {
        return status;
    }
    FollowWindowSystemChoice(reading);
    // A replay named relative to where the program was started is found
    // there, not in the data folder it moves to.
    const std::string replay = AbsoluteFromHere(reading.replay);
    const std::string dataFolder = EnterDataFolder();

    theLog = Create<utlLog>(LogFilePath(IsInstalledFolder(dataFolder)).c_str());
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
            // The OpenGL driver, the sound library and the font
            // configuration load meanwhile (the objects and the window); the
            // OpenGL answer and the version check below wait for them. Not
            // before: the choice of window system and Qt's start change the
            // environment, which the libraries' own start-up reads.
            if (theApplication != nullptr) {
                BeginLoadingOpenGLDriver();
            }
            BeginLoadingSoundLibrary();
            BeginLoadingFontConfiguration();
        }
    }
    theAtlas = Create<TextureAtlas>();
    theGame = Create<Game>();
    if (theAtlas != nullptr) {
        ReadSettings(*theAtlas);
    }
    if (theGame != nullptr) {
        // Seeded once: every start deals new games, unless a seed is given.
        theGame->random.state = reading.seed ? *reading.seed : SystemSeed();
    }
    theLibrary = Create<ObjectLibrary>(theGame);
    PrepareWhileOpenGLLoads();
    DropApplicationWithoutOpenGL();
    if (theCatalog != nullptr) {
        theCatalog->user = theGame;
    }
    if (theApplication == nullptr) {
        LogLine(LOG_NO_DISPLAY);
        // The way the program was started is the way to start it again.
        std::fprintf(stderr,
                     "quarvel: no display to open the window on "
                     "(xvfb-run %s gives it a virtual one)\n",
                     argc > 0 && argv[0] != nullptr ? argv[0] : "quarvel");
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

    MainWindow* window = CreateMainWindow(*theGame);
    theCatalog->SelectByName(theGame->languageName);
    int exitCode = 0;
    if (!window->QuitRequested()) {
        window->show();
        window->raise();
        window->activateWindow();
        if (!replay.empty() && window->Replays() != nullptr) {
            window->Replays()->OpenAtStart(replay);
        }
        // Opening the sound device, decoding the samples and reading the
        // icons would only delay the first frame: they wait for it (the view
        // is ready before the window system has shown it), and the music of
        // the first deal with them. A window never shown (started on a
        // hidden desktop) gets them a second later all the same.
        auto afterFirstFrame = [window, started = std::make_shared<bool>(false)] {
            if (*started) {
                return;
            }
            *started = true;
            window->ShowProgramIcon();
            StartSound();
            if (theGame != nullptr && theGame->sound != 0) {
                theGame->SwitchSound(true);
            }
        };
        QObject::connect(
            window->View(), &QOpenGLWindow::frameSwapped, theApplication->instance, afterFirstFrame,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        QTimer::singleShot(1000, theApplication->instance, afterFirstFrame);
        // Frames are drawn when the picture changes, not by the loop: at rest
        // the program sleeps until the next event.
        exitCode = QApplication::exec();
    }
    delete window;
    Shutdown();
    return exitCode;
}
