#include "platform/SubBufferCopy.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <cstring>

namespace {

constexpr const char* COPY_EXTENSION = "GLX_MESA_copy_sub_buffer";

// Whether the space-separated list names the extension whole.
bool Lists(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list; at != nullptr && *at != 0;) {
        const char* found = std::strstr(at, name);
        if (found == nullptr) {
            return false;
        }
        const bool starts = found == list || found[-1] == ' ';
        const bool ends = found[length] == 0 || found[length] == ' ';
        if (starts && ends) {
            return true;
        }
        at = found + length;
    }
    return false;
}

}  // namespace

void SubBufferCopy::Probe(QOpenGLContext& context) {
    copy = nullptr;
    display = nullptr;
#if QT_CONFIG(xcb) && QT_CONFIG(xcb_glx_plugin)
    // Qt's X11 platform may also draw through EGL; only a GLX context copies.
    if (context.nativeInterface<QNativeInterface::QGLXContext>() == nullptr) {
        return;
    }
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->display() == nullptr) {
        return;
    }
    using QueryFunction = const char* (*)(void* display, int screen);
    auto query =
        reinterpret_cast<QueryFunction>(context.getProcAddress("glXQueryExtensionsString"));
    if (query == nullptr || !Lists(query(x11->display(), 0), COPY_EXTENSION)) {
        return;
    }
    copy = reinterpret_cast<CopyFunction>(context.getProcAddress("glXCopySubBufferMESA"));
    display = copy != nullptr ? x11->display() : nullptr;
#else
    (void)context;
#endif
}

void SubBufferCopy::Copy(const QWindow& window, int left, int bottom, int width, int height) const {
    if (copy == nullptr || width <= 0 || height <= 0) {
        return;
    }
    copy(display, static_cast<unsigned long>(window.winId()), left, bottom, width, height);
}
