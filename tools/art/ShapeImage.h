#pragma once

#include <array>
#include <cstdint>

namespace art {

inline constexpr int SHAPE_IMAGE_WIDTH = 400;
inline constexpr int SHAPE_IMAGE_HEIGHT = 100;

using ShapeImage = std::array<std::uint8_t, SHAPE_IMAGE_WIDTH * SHAPE_IMAGE_HEIGHT>;

// The grey cell shapes (row 0 first): every polygon the renderer addresses is a
// light cushioned face with a thin dark outline.
ShapeImage PaintShapeImage();

}  // namespace art
