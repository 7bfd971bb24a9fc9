#include "platform/OpenGLDriverLoad.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

// After Qt's headers: Xlib's macros (None, Bool, Status) would clash with them.
#include <GL/glx.h>

namespace {

struct Loading {
    std::thread thread;
    bool configsFound = false;
    // A start that ends before the answer is asked still waits for it.
    ~Loading() {
        if (thread.joinable()) {
            thread.join();
        }
    }
};

Loading loading;
std::mutex guard;

// The library is opened at run time, as the window-system probe opens its
// own, and kept open: Qt's GLX calls use it too.
template <typename Function>
Function Find(void* library, const char* name) {
    return library != nullptr ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

// An X error of the trial below: Xlib's own handler would end the program.
std::atomic<bool> trialRefused{false};
int NoteTrialError(Display*, XErrorEvent*) {
    trialRefused = true;
    return 0;
}

// GLX sets up the display's screens, the driver among them, on the first
// call that needs them; asking for the frame buffer configurations with
// which Qt makes its window and context is one. A display that lists them
// may still not draw (no driver for it, indirect rendering the server
// refuses): a context is made and given back, as Qt's own trial would, so
// that only a display that can draw counts.
void LoadDriver(Display* display, bool& found) {
    void* glx = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_LOCAL);
    // Qt's platform plugin has Xlib loaded, though not for everyone to see.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    auto chooseConfig = Find<decltype(&::glXChooseFBConfig)>(glx, "glXChooseFBConfig");
    auto createContext = Find<decltype(&::glXCreateNewContext)>(glx, "glXCreateNewContext");
    auto destroyContext = Find<decltype(&::glXDestroyContext)>(glx, "glXDestroyContext");
    auto release = Find<decltype(&::XFree)>(x11, "XFree");
    auto setErrorHandler = Find<decltype(&::XSetErrorHandler)>(x11, "XSetErrorHandler");
    auto sync = Find<decltype(&::XSync)>(x11, "XSync");
    if (chooseConfig == nullptr || createContext == nullptr || destroyContext == nullptr ||
        release == nullptr || setErrorHandler == nullptr || sync == nullptr) {
        return;
    }
    const int wanted[] = {GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,
                          GLX_DRAWABLE_TYPE,
                          GLX_WINDOW_BIT,
                          GLX_DOUBLEBUFFER,
                          True,
                          None};
    int count = 0;
    GLXFBConfig* configs = chooseConfig(display, DefaultScreen(display), wanted, &count);
    if (configs != nullptr && count > 0) {
        // Until the join only this thread makes Xlib requests that can fail
        // so: Qt's own go through xcb.
        trialRefused = false;
        auto* earlier = setErrorHandler(NoteTrialError);
        GLXContext trial = createContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        sync(display, False);
        found = trial != nullptr && !trialRefused;
        if (trial != nullptr) {
            destroyContext(display, trial);
            sync(display, False);
        }
        setErrorHandler(earlier);
    }
    if (configs != nullptr) {
        release(configs);
    }
}

// Qt's X platform draws through GLX unless told to take EGL or nothing.
Display* QtGlxDisplay() {
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    if (x11 == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    const char* integration = std::getenv("QT_XCB_GL_INTEGRATION");
    if (integration != nullptr && integration[0] != 0 &&
        QLatin1String(integration) != QLatin1String("xcb_glx")) {
        return nullptr;
    }
    return x11->display();
}

}  // namespace

void BeginLoadingOpenGLDriver() {
    std::lock_guard<std::mutex> lock(guard);
    if (loading.thread.joinable() || loading.configsFound) {
        return;
    }
    // Qt has made Xlib safe for calls from more than one thread already.
    if (Display* display = QtGlxDisplay()) {
        loading.thread = std::thread(LoadDriver, display, std::ref(loading.configsFound));
    }
}

bool OpenGLDriverLoaded() {
    std::lock_guard<std::mutex> lock(guard);
    if (loading.thread.joinable()) {
        loading.thread.join();
    }
    return loading.configsFound;
}
