// The program's entry: start-up in a fixed order, the main loop, and shutdown
// in a fixed order. Failures are logged, never shown.
#include <unistd.h>

#include <QSurfaceFormat>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "app/Application.h"
#include "app/Log.h"
#include "app/MainLoop.h"
#include "app/MainWindow.h"
#include "board/ObjectLibrary.h"
#include "core/Game.h"
#include "lang/LanguageCatalog.h"
#include "platform/PixelFormat.h"
#include "platform/Sound.h"
#include "render/TextureAtlas.h"
#include "store/Registry.h"

namespace {

// The data folders and the log are found beside the executable, wherever the
// program was started from.
void EnterProgramFolder() {
    char path[PATH_MAX + 1] = {};
    ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) {
        return;
    }
    path[length] = 0;
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        return;
    }
    *slash = 0;
    if (path[0] != 0 && chdir(path) != 0) {
        // Staying in the current folder is all that can be done.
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
    EnterProgramFolder();

    theLog = Create<utlLog>("quarvel.log");
    theCatalog = Create<LanguageCatalog>();
    theRegistry = Create<utlRegistry>();
    if (DisplayAvailable()) {
        QSurfaceFormat::setDefaultFormat(RequestedPixelFormat());
        theApplication = Create<Application>(argc, argv);
    }
    theAtlas = Create<TextureAtlas>();
    theGame = Create<Game>();
    theLibrary = Create<ObjectLibrary>();
    if (theApplication == nullptr) {
        LogLine("ERROR 0030: No display to open the window on");
        Shutdown();
        return 0;
    }
    if (theLog == nullptr || theCatalog == nullptr || theRegistry == nullptr ||
        theAtlas == nullptr || theGame == nullptr || theLibrary == nullptr) {
        LogLine("ERROR 0031: Cannot create the program's objects");
        Shutdown();
        return 0;
    }

    // A sound library of another major version ends the program at once,
    // before any window, and without the shutdown.
    if (!SoundVersionAccepted()) {
        LogLine(SoundVersionMessage());
        return 0;
    }
    StartSound();

    MainWindow* window = CreateMainWindow();
    theCatalog->SelectByName(theGame->languageName);
    int exitCode = 0;
    if (!window->QuitRequested()) {
        window->show();
        window->raise();
        window->activateWindow();
        exitCode = RunMainLoop(*window);
    }
    delete window;
    Shutdown();
    return exitCode;
}
