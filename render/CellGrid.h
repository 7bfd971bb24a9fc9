#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Board.h"
#include "render/CellHit.h"

// The counted cells of a board sorted into a grid of boxes over its bounds,
// so that a ray looks at the few cells near it instead of every one. A cell
// is listed in every box its corners' bounds (a little grown) reach.
class CellGrid {
  public:
    explicit CellGrid(const Board& board);

    // Every cell that the forward half of the ray (along > 0) could meet,
    // each once and in ascending order; more may come with them, never fewer.
    void CellsNear(const Ray& ray, std::vector<std::uint32_t>& cells) const;

  private:
    std::array<double, 3> low{};
    std::array<double, 3> high{};
    std::array<double, 3> boxSize{};
    std::array<int, 3> boxes{};
    // The members of box (x, y, z) are members[start[i]] to
    // members[start[i + 1]] - 1, i = x + boxes[0] * (y + boxes[1] * z).
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> members;
    // Cells whose corners have no finite bounds: every ray looks at them.
    std::vector<std::uint32_t> everywhere;
};
