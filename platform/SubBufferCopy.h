#pragma once

#include <cstdint>

class QOpenGLContext;
class QWindow;

// Shows rectangles of a window's back buffer without swapping, where the
// window system can (GLX with Mesa's copy of part of the back buffer, as X11
// with the software renderer or a Mesa driver has): a frame that changes a
// few pixels sends only those to the X server, and the back buffer keeps the
// whole picture for the next such frame. Elsewhere (Wayland, EGL, other
// drivers) it is not available and frames are swapped whole.
class SubBufferCopy {
  public:
    // Looks at the context, current on the window: GLX, and the extension
    // offered. Needs the Qt application.
    void Probe(QOpenGLContext& context);
    bool Available() const { return copy != nullptr; }

    // Copies the rectangle, in device pixels counted from the lower left
    // corner, from the back buffer to the window; the context must be current
    // on it. Flushes the context first, as a swap would.
    void Copy(const QWindow& window, int left, int bottom, int width, int height) const;

  private:
    using CopyFunction = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                  int height);
    CopyFunction copy = nullptr;
    void* display = nullptr;
};
