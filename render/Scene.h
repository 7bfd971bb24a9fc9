#pragma once

#include <cstdint>

#include "render/ViewState.h"

// The viewport over the whole drawing area and the perspective projection
// of the view (FIELD_OF_VIEW_DEGREES, the view's near and far distances); the
// size handler calls it on every size change. The area's bottom row may lie
// below the frame buffer's (lowestRow < 0), which then shows its upper part.
// Needs the GL context.
void SetViewProjection(const ViewState& view, std::uint32_t width, std::uint32_t height,
                       std::int32_t lowestRow = 0);

namespace Render {

// The fixed state of the context (material, light, texturing), the
// projection, and the background sphere. Needs the GL context.
int SetupScene(ViewState& view, std::uint32_t width, std::uint32_t height);

}  // namespace Render
