#pragma once

#include <cstdint>
#include <vector>

struct SphereVertex {
    float x, y, z;
    float s, t;
};

// The textured sphere behind the board: a cube of 6 faces, each a 4 x 4 grid,
// pushed out to radius 2.5. Generated, never read from a file.
struct BackgroundSphere {
    std::vector<SphereVertex> vertices;
    std::vector<std::uint16_t> indices;

    void Build();
};
