#pragma once

#include <cstddef>
#include <cstdint>

class QOpenGLContext;
class QWindow;

// Puts pixels straight onto an X11 window, past the GL driver: a frame in
// which only a mark moves sends the few pixels it changes, and wakes none
// of a software renderer's threads. Only where the picture a swap shows is
// put on the window at once (GLX with Mesa's software renderers, whose swap
// is itself a put of the image): a swap that a GPU presents later could
// come after the pixels and cover them. Elsewhere (Wayland, EGL, hardware
// drivers) it is not available, and such frames are drawn as any other.
class WindowPixels {
  public:
    WindowPixels() = default;
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;
    ~WindowPixels();

    // Looks at the context, current on the window, and at the window's
    // pixel layout: 32-bit pixels, 8 bits a colour as 0x00RRGGBB, in this
    // machine's byte order. Needs the Qt application. Waits for the X
    // server's answers; done once for each window made.
    void Probe(QOpenGLContext& context, const QWindow& window);
    bool Available() const { return connection != nullptr; }

    // Puts rows of 0xAARRGGBB pixels, bottom row first as GL keeps them, a
    // row up stride pixels on, into the window at (left, bottom) counted in
    // device pixels from the lower left corner of a window high rows tall.
    void Put(int left, int bottom, int width, int height, const std::uint32_t* pixels,
             std::size_t stride, int windowHigh);
    // Sends what was put.
    void Flush() const;

  private:
    void Release();

    void* connection = nullptr;
    std::uint32_t window = 0;
    std::uint32_t context = 0;
    std::uint8_t depth = 0;
    std::size_t largestRequest = 0;
};
