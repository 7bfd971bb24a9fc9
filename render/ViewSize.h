#pragma once

#include <cstdint>

// Size of the drawing area; every size message of the main window sets them.
extern std::int32_t viewWidth;
extern std::int32_t viewHeight;
