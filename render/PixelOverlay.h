#pragma once

#include <cstdint>

#include "render/MarkPainter.h"

namespace Render {

// Lays a picture of premultiplied RGBA pixels, bottom row first, over what
// the frame buffer holds, its lower left corner at (left, bottom) in a
// window of the given size. Every piece of GL state it touches is restored.
// Needs the GL context.
void DrawPixelsOver(const std::uint8_t* pixels, int wide, int high, int left, int bottom,
                    int windowWide, int windowHigh);

// The colours (0xAARRGGBB) and depths of a box of the frame buffer bound for
// reading, bottom row first, a box's width to the row. False when the driver
// refuses the read, and what the arrays hold is then no picture. Needs the
// GL context.
bool ReadPixelBox(const PixelBox& box, std::uint32_t* colours, float* depths);

// Colours in that form written as they are into the box of the frame buffer
// being drawn; its depths stay. Needs the GL context.
void WritePixelBox(const PixelBox& box, const std::uint32_t* colours);

}  // namespace Render
