#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

// A GL context of the view's surface format drawing into an off-screen
// frame buffer with a depth buffer, for the tests, the benchmark and the
// screenshot tool. Needs an X server (DISPLAY); Qt's offscreen platform has
// no OpenGL.
class OffscreenView {
  public:
    static bool DisplayAvailable();

    OffscreenView(int width, int height);
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    // False when no context of the requested format could be had.
    bool IsReady() const { return ready; }

    // Reads the frame buffer back; pixel (x, y) counts rows from the top.
    void Read();
    struct Rgb {
        int red, green, blue;
    };
    Rgb At(int x, int y) const;
    QImage Image() const;

  private:
    int width;
    int height;
    bool ready = false;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> frame;
    std::vector<std::uint8_t> pixels;  // RGBA, bottom row first
};
