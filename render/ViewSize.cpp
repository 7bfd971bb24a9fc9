/*
 * The drawing area starts at 500 by 400, nothing covered.
 */
#include "render/ViewSize.h"

std::int32_t viewWidth = 500;
std::int32_t viewHeight = 400;
std::int32_t viewTopCovered = 0;
