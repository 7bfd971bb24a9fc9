#pragma once

#include <QImage>

namespace art {

inline constexpr int PANEL_WIDTH = 190;
inline constexpr int PANEL_HEIGHT = 64;
inline constexpr int PANEL_DIGIT_WIDTH = 19;
inline constexpr int PANEL_DIGIT_HEIGHT = 32;
inline constexpr int PANEL_FACE_SIZE = 32;
// The counter's minus sign: a digit tile right of the five faces.
inline constexpr int PANEL_MINUS_X = 5 * PANEL_FACE_SIZE;
inline constexpr int PANEL_MINUS_Y = PANEL_DIGIT_HEIGHT;

// The status panel's strip: ten seven-segment digits in the top row, the five
// face tiles (smiling, surprised, sad, sunglasses, pressed) below.
QImage PaintPanelBitmap();

}  // namespace art
