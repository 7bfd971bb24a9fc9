#pragma once

#include <cstdint>

// State bits and the adjacent-mine count of Cell::flags.
inline constexpr std::uint16_t CELL_COUNT_MASK = 0x000F;
// Placement never puts an eighth mine beside a cell, so the count lies in
// the low three bits of CELL_COUNT_MASK, and the rules and the renderer read
// it from there (CountOf).
inline constexpr std::uint32_t MAX_COUNT = 7;
inline constexpr std::uint16_t CELL_FRESH = 0x0200;
inline constexpr std::uint16_t CELL_PRESSED = 0x0400;
inline constexpr std::uint16_t CELL_QUESTION = 0x0800;
inline constexpr std::uint16_t CELL_FLAG = 0x1000;
inline constexpr std::uint16_t CELL_EXPLODED = 0x2000;
inline constexpr std::uint16_t CELL_MINE = 0x4000;
inline constexpr std::uint16_t CELL_OPENED = 0x8000;

// Board::animation.
inline constexpr std::uint32_t ANIM_NEW_GAME = 0;
inline constexpr std::uint32_t ANIM_NORMAL = 1;
inline constexpr std::uint32_t ANIM_EXPLODING = 2;

// Game::state bits.
inline constexpr std::uint32_t GAME_RUNNING = 1;
inline constexpr std::uint32_t GAME_WAITING = 2;

// Game::face.
inline constexpr std::uint32_t FACE_NORMAL = 0;
inline constexpr std::uint32_t FACE_PRESSED = 1;
inline constexpr std::uint32_t FACE_LOST = 2;
inline constexpr std::uint32_t FACE_WON = 3;

// Bits of the key-state word kept in Game::mouseButtons.
inline constexpr std::uint32_t MOUSE_LEFT = 0x0001;
inline constexpr std::uint32_t MOUSE_RIGHT = 0x0002;
inline constexpr std::uint32_t MOUSE_SHIFT = 0x0004;
inline constexpr std::uint32_t MOUSE_CONTROL = 0x0008;
inline constexpr std::uint32_t MOUSE_MIDDLE = 0x0010;

// Record limits that follow from the 16-bit ids of the cell record.
inline constexpr std::uint32_t MAX_CELLS = 65535;
inline constexpr std::uint32_t MAX_VERTICES = 65536;
inline constexpr std::uint32_t MAX_NEIGHBOURS = 15;
inline constexpr std::uint32_t MAX_CORNERS = 6;

// Length of the name buffers of the Game, terminator included.
inline constexpr std::uint32_t NAME_CAPACITY = 32;
inline constexpr std::uint32_t BEST_TIMES_COUNT = 10;
// The clock stops at its limit, which is also the time of a best-times entry
// nobody has won: no win can reach it.
inline constexpr std::uint32_t CLOCK_LIMIT = 999;
inline constexpr std::uint32_t BEST_TIME_UNWON = CLOCK_LIMIT;

// The board a first run starts on, before any is stored. The boards are listed
// by file name, and the first of them is a small solid with a single mine at
// the first level and subdivision; a first game should be one worth playing.
// A library without this board starts on its first object, as any unknown name
// does.
inline constexpr char16_t FIRST_RUN_BOARD[] = u"Hexagon Sphere";

// The adjacent-mine count held in a cell's flags.
inline constexpr std::uint32_t CountOf(std::uint16_t flags) {
    return flags & MAX_COUNT;
}
