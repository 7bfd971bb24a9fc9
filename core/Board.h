#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Cell.h"
#include "core/Constants.h"

using VertexPosition = std::array<double, 3>;

// The playing field in use. Owned by the object library and replaced by each
// build; the rules and the renderer only read its geometry.
struct Board {
    std::vector<VertexPosition> vertices;
    std::vector<Cell> cells;
    std::uint32_t cellCount = 0;
    const std::u16string* name = nullptr;  // the object's name, not owned
    std::uint32_t animation = ANIM_NORMAL;
    std::uint32_t animationStart = 0;
    // Set anew by every build of the object library, which never changes a
    // board's geometry in place: what is worked out once from the geometry
    // (the pick's grid) holds as long as the stamp stays. 0 for a board made
    // by hand, whose corners may move at any time.
    std::uint64_t geometryStamp = 0;

    bool IsReady() const { return !vertices.empty(); }
    bool HasCells() const { return !cells.empty() && cellCount != 0; }
};

// A stamp no board has had before in this run.
inline std::uint64_t NewGeometryStamp() {
    static std::uint64_t last = 0;
    return ++last;
}
