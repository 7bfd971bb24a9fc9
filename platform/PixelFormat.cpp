#include "platform/PixelFormat.h"

#include <QOpenGLContext>
#include <QSurface>

#include "app/Log.h"

QSurfaceFormat RequestedPixelFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::NoProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(32);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(1);
    return format;
}

namespace {

// glBegin draws nothing in a core profile or in a forward-compatible 3.x
// context; those lack the deprecated functions.
bool DrawsImmediateMode(const QSurfaceFormat& granted) {
    return granted.renderableType() != QSurfaceFormat::OpenGLES &&
           granted.profile() != QSurfaceFormat::CoreProfile &&
           (granted.version() < qMakePair(3, 0) ||
            granted.testOption(QSurfaceFormat::DeprecatedFunctions));
}

}  // namespace

int SetupPixelFormat(QOpenGLContext* context, QSurface* surface) {
    if (context == nullptr) {
        LogLine("ERROR 0018: ChoosePixelFormat failed");
        return 0;
    }
    if (!context->isValid()) {
        context->setFormat(RequestedPixelFormat());
        if (!context->create()) {
            LogLine("ERROR 0018: ChoosePixelFormat failed");
            return 0;
        }
    }
    if (!DrawsImmediateMode(context->format())) {
        LogLine("ERROR 0018: ChoosePixelFormat failed");
        return 0;
    }
    if (surface == nullptr || !surface->supportsOpenGL() || !context->makeCurrent(surface)) {
        LogLine("ERROR 0019: SetPixelFormat failed");
        return 0;
    }
    return 1;
}
