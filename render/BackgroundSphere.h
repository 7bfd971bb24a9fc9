#pragma once

#include <cstdint>
#include <vector>

struct SphereVertex {
    float x, y, z;
    float s, t;
};

// The radius of the background sphere at the start distance of the view.
inline constexpr double SPHERE_RADIUS = 2.5;

// The textured sphere behind the board: a cube of 6 faces, each a 4 x 4 grid,
// pushed out to SPHERE_RADIUS. Generated, never read from a file.
struct BackgroundSphere {
    std::vector<SphereVertex> vertices;
    std::vector<std::uint16_t> indices;

    void Build();
};
