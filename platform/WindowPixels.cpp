#include "platform/WindowPixels.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// Renderers that draw in the program's own memory and show a frame by
// putting its image on the window as the swap is asked for.
bool SoftwareRenderer(QOpenGLContext& context) {
    const auto* renderer =
        reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    if (renderer == nullptr) {
        return false;
    }
    // Zink names the renderer under it, which may be llvmpipe's Vulkan
    // sibling: it presents through Vulkan, maybe later than the put.
    if (std::strstr(renderer, "zink") != nullptr) {
        return false;
    }
    return std::strstr(renderer, "llvmpipe") != nullptr ||
           std::strstr(renderer, "softpipe") != nullptr ||
           std::strstr(renderer, "Software Rasterizer") != nullptr;
}

}  // namespace

WindowPixels::~WindowPixels() {
    Release();
}

void WindowPixels::Release() {
#if QT_CONFIG(xcb)
    if (connection != nullptr && context != 0) {
        xcb_free_gc(static_cast<xcb_connection_t*>(connection), context);
    }
#endif
    connection = nullptr;
    window = 0;
    context = 0;
}

void WindowPixels::Probe(QOpenGLContext& glContext, const QWindow& onWindow) {
    Release();
#if QT_CONFIG(xcb) && QT_CONFIG(xcb_glx_plugin)
    if (std::endian::native != std::endian::little ||
        glContext.nativeInterface<QNativeInterface::QGLXContext>() == nullptr ||
        !SoftwareRenderer(glContext)) {
        return;
    }
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    xcb_connection_t* x = x11 != nullptr ? x11->connection() : nullptr;
    if (x == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(onWindow.winId());
    const xcb_setup_t* setup = xcb_get_setup(x);
    if (setup == nullptr || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return;
    }
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(x, xcb_get_geometry(x, id), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, id), nullptr);
    bool fits = false;
    if (geometry != nullptr && attributes != nullptr &&
        (geometry->depth == 24 || geometry->depth == 32)) {
        depth = geometry->depth;
        bool wholeWords = false;
        for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem != 0;
             xcb_format_next(&formats)) {
            if (formats.data->depth == depth) {
                wholeWords = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
            }
        }
        bool colours = false;
        for (auto screens = xcb_setup_roots_iterator(setup); screens.rem != 0;
             xcb_screen_next(&screens)) {
            for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem != 0;
                 xcb_depth_next(&depths)) {
                for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
                     xcb_visualtype_next(&visuals)) {
                    const xcb_visualtype_t& visual = *visuals.data;
                    if (visual.visual_id == attributes->visual) {
                        colours = visual._class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                                  visual.red_mask == 0xff0000u && visual.green_mask == 0xff00u &&
                                  visual.blue_mask == 0xffu;
                    }
                }
            }
        }
        fits = wholeWords && colours;
    }
    std::free(geometry);
    std::free(attributes);
    if (!fits) {
        return;
    }
    connection = x;
    window = id;
    context = xcb_generate_id(x);
    xcb_create_gc(x, context, id, 0, nullptr);
    // In bytes, less the request's own header.
    largestRequest = static_cast<std::size_t>(xcb_get_maximum_request_length(x)) * 4 - 64;
#else
    (void)glContext;
    (void)onWindow;
#endif
}

void WindowPixels::Put(int left, int bottom, int width, int height, const std::uint32_t* pixels,
                       std::size_t stride, int windowHigh) {
#if QT_CONFIG(xcb)
    if (connection == nullptr || width <= 0 || height <= 0 || pixels == nullptr) {
        return;
    }
    auto* x = static_cast<xcb_connection_t*>(connection);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // A put is one request: a tall box goes in bands that fit one.
    const int band = static_cast<int>(std::max<std::size_t>(1, largestRequest / rowBytes));
    std::vector<std::uint32_t> rows;
    for (int first = 0; first < height; first += band) {
        const int count = std::min(band, height - first);
        rows.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(count));
        // X counts rows from the top: the band's top row first.
        for (int r = 0; r < count; ++r) {
            const std::uint32_t* from =
                pixels + static_cast<std::size_t>(first + count - 1 - r) * stride;
            std::memcpy(rows.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width),
                        from, rowBytes);
        }
        const int top = windowHigh - (bottom + first + count);
        xcb_put_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, context,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(count),
                      static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), 0, depth,
                      static_cast<std::uint32_t>(rows.size() * 4),
                      reinterpret_cast<const std::uint8_t*>(rows.data()));
    }
#else
    (void)left;
    (void)bottom;
    (void)width;
    (void)height;
    (void)pixels;
    (void)stride;
    (void)windowHigh;
#endif
}

void WindowPixels::Flush() const {
#if QT_CONFIG(xcb)
    if (connection != nullptr) {
        xcb_flush(static_cast<xcb_connection_t*>(connection));
    }
#endif
}
