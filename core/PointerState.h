#pragma once

#include <cstdint>

// Where the mouse is and what it holds, as the window's mouse handling
// leaves it.
struct PointerState {
    // 1 while a left-button drag turns the board.
    std::uint32_t dragging = 0;
    // The key-state word of the last mouse event (MOUSE_* bits).
    std::uint32_t mouseButtons = 0;
    std::int16_t mouseX = 0;
    std::int16_t mouseY = 0;
};
