/*
 * Builds the application, surface, GL context and frame buffer in that order and stops at the
 * first step that fails, leaving ready false. Callers then draw with GL into the bound frame. Read
 * must come before At, which looks into the copied pixels, and again after further drawing; Image
 * takes its picture from the frame itself.
 */
#include "OffscreenView.h"

#include <GL/gl.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <cstdlib>

#include "platform/PixelFormat.h"
#include "render/ViewSize.h"

namespace {

void EnsureApplication() {
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    // The xcb platform is the one with OpenGL; kept for the whole process.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "quarvel-offscreen";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

}  // namespace

bool OffscreenView::DisplayAvailable() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != 0;
}

OffscreenView::OffscreenView(int w, int h) : width(w), height(h) {
    if (!DisplayAvailable()) {
        return;
    }
    EnsureApplication();
    surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(RequestedPixelFormat());
    surface->create();
    context = std::make_unique<QOpenGLContext>();
    if (!SetupPixelFormat(context.get(), surface.get())) {
        return;
    }
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    format.setInternalTextureFormat(GL_RGBA8);
    frame = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
    if (!frame->isValid() || !frame->bind()) {
        return;
    }
    glViewport(0, 0, width, height);
    viewWidth = width;
    viewHeight = height;
    ready = true;
}

OffscreenView::~OffscreenView() {
    // The frame buffer is a GL object and must be freed while its context is current.
    if (context && surface && context->makeCurrent(surface.get())) {
        frame.reset();
        context->doneCurrent();
    }
}

void OffscreenView::Read() {
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

OffscreenView::Rgb OffscreenView::At(int x, int y) const {
    // GL delivers the bottom row first: with a height of 512, y = 0 is row 511 of the buffer. x
    // and y are not checked.
    std::size_t at =
        4 * (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(x));
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

QImage OffscreenView::Image() const {
    return frame ? frame->toImage(true) : QImage();
}
