#include "platform/PixelFormat.h"

#include <QOpenGLContext>
#include <QSurface>

#include "base/Log.h"
#include "base/LogMessages.h"
#include "platform/OpenGLDriverLoad.h"

bool OpenGLAvailable() {
    if (OpenGLDriverLoaded()) {
        return true;
    }
    QOpenGLContext context;
    return context.create();
}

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
        LogLine(LOG_CHOOSE_PIXEL_FORMAT);
        return 0;
    }
    if (!context->isValid()) {
        context->setFormat(RequestedPixelFormat());
        if (!context->create()) {
            LogLine(LOG_CHOOSE_PIXEL_FORMAT);
            return 0;
        }
    }
    if (!DrawsImmediateMode(context->format())) {
        LogLine(LOG_CHOOSE_PIXEL_FORMAT);
        return 0;
    }
    if (surface == nullptr || !surface->supportsOpenGL() || !context->makeCurrent(surface)) {
        LogLine(LOG_SET_PIXEL_FORMAT);
        return 0;
    }
    return 1;
}
