#pragma once

#include <cstdint>

// Size of the drawing area; every size message of the main window sets them.
extern std::int32_t viewWidth;
extern std::int32_t viewHeight;
// Rows at the top of the drawing area that the status panel covers; the
// solid is fitted below them.
extern std::int32_t viewTopCovered;
