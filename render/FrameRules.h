#pragma once

#include <cstdint>

#include "core/Cell.h"

// What a cell shows this frame, derived from its flags alone.
struct CellLook {
    std::uint8_t symbol;  // 0 none, 1-7 digits, 8 flag, 9/10 question, 11/12 mine, 13 wrong flag
    std::uint8_t colourClass;  // 1 exploded, 2 normal, 3 selected, 4 opened, 255 not drawn
};

inline constexpr std::uint8_t CLASS_EXPLODED = 1;
inline constexpr std::uint8_t CLASS_NORMAL = 2;
inline constexpr std::uint8_t CLASS_SELECTED = 3;
inline constexpr std::uint8_t CLASS_OPENED = 4;
inline constexpr std::uint8_t CLASS_NONE = 255;

CellLook LookOfCell(std::uint16_t flags);

// The explosion lasts this long after Board::animationStart.
inline constexpr std::uint32_t EXPLOSION_MILLISECONDS = 3000;
// The outward factor e at t milliseconds into the explosion (t < 3000).
double ExplosionFactor(std::uint32_t elapsed);

// One badge in eye coordinates: its centre, its three axes (E0 across, E1 up,
// E2 towards the eye), the turned normal, and the symbol's texture offset.
struct BadgeFrame {
    double centre[3];
    double axes[3][3];
    double normal[3];
    double du;
    double dt;
};

// rotation is Game::viewRotation (column-major); e the explosion factor.
BadgeFrame MakeBadgeFrame(const double (&rotation)[16], const Cell& cell, double e,
                          double viewDistance);

// Texture coordinates of every corner of a cell shape of 3 to 6 corners in
// the band of a colour class, as (s, t) float pairs in corner order; null for
// any other corner count.
const float* CellTexCoords(std::uint32_t cornerCount, std::uint8_t colourClass);
