#pragma once

#include <cstdint>
#include <string_view>

// The families the Board menu groups its boards in, in menu order. A board
// the program does not ship (an imported one) belongs to Others.
enum class BoardFamily : std::uint8_t {
    Platonic,
    Archimedean,
    Catalan,
    Prisms,
    Spheres,
    Tori,
    Others,
};
inline constexpr std::uint32_t BOARD_FAMILY_COUNT = 7;

// The family of a board by its object name.
BoardFamily FamilyOfBoard(std::u16string_view name);
