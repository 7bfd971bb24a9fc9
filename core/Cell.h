#pragma once

#include <cstdint>

#include "core/Constants.h"

// One face of the solid. The record has a fixed size so that a board is one
// contiguous array addressed by 16-bit cell indices.
struct Cell {
    std::uint8_t vertexCount = 0;
    std::uint8_t neighbourCount = 0;
    std::uint8_t symbol = 0;       // written by the renderer every frame
    std::uint8_t colourClass = 0;  // written by the renderer every frame
    std::uint16_t flags = 0;
    std::uint16_t corners[MAX_CORNERS] = {};
    std::uint16_t neighbours[MAX_NEIGHBOURS] = {};
    double centre[3] = {};
    double normal[3] = {};
    double symbolScale = 0.0;

    bool HasCorner(std::uint16_t vertex) const {
        for (std::uint32_t k = 0; k < vertexCount; ++k) {
            if (corners[k] == vertex) {
                return true;
            }
        }
        return false;
    }
    bool IsOpened() const { return (flags & CELL_OPENED) != 0; }
    bool IsFlagged() const { return (flags & CELL_FLAG) != 0; }
    bool IsMine() const { return (flags & CELL_MINE) != 0; }
    std::uint32_t Count() const { return CountOf(flags); }
};
