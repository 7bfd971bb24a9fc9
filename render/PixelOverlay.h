#pragma once

#include <cstdint>

namespace Render {

// Lays a picture of premultiplied RGBA pixels, bottom row first, over what
// the frame buffer holds, its lower left corner at (left, bottom) in a
// window of the given size. Every piece of GL state it touches is restored.
// Needs the GL context.
void DrawPixelsOver(const std::uint8_t* pixels, int wide, int high, int left, int bottom,
                    int windowWide, int windowHigh);

}  // namespace Render
