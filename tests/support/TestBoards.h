#pragma once

#include <cstdint>
#include <vector>

#include "core/Board.h"

using Face = std::vector<std::uint16_t>;

// Makes a board straight from positions and faces, with neighbour lists found
// by the plain pairwise search; the builder is tested against boards like it.
Board MakeBoard(const std::vector<VertexPosition>& vertices, const std::vector<Face>& faces);

// A cube of side 2 around the origin: six quadrilaterals.
Board CubeBoard();
// A torus of rings x segments quadrilaterals (each with 8 neighbours). The
// tori find their neighbours through a vertex table, as they get large.
Board QuadTorusBoard(int rings, int segments);
// The same torus with every quadrilateral split in two: six triangles meet at
// every vertex, so every triangle has twelve neighbours.
Board TriangleTorusBoard(int rings, int segments);
// A strip of cells that touch only their left and right partners (a ring of
// quadrilaterals), handy for hand-made layouts.
Board RingBoard(int cells);
