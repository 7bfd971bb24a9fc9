#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardObject.h"
#include "core/Board.h"
#include "core/Decoder.h"

// One reason why a division of an object cannot be built: the log line the
// program writes for it and, for the board tool, where it was found.
struct BuildProblem {
    const char* line = "";
    std::string detail;
};

struct BuiltBoard {
    std::vector<VertexPosition> vertices;
    std::vector<Cell> cells;
    std::uint32_t largestNeighbourCount = 0;
};

// Decodes division d of the object, checks it against the limits of the cell
// record and computes every cell: corners, centre, symbol scale, normal and
// neighbours. Returns true when the board may be used. The program stops at
// the first problem (everyProblem false); the board tool asks for all of them,
// and the checks that still make sense after an earlier failure go on.
bool AssembleBoard(const BoardObject& object, std::uint32_t division, const Decoder* decoders,
                   BuiltBoard& out, std::vector<BuildProblem>& problems, bool everyProblem = false);

// A decoder table with codec 0 only, for building without a Game.
const Decoder* BuiltInDecoders();

// The geometry of one cell from its corners (already in cell.corners).
void ComputeCellGeometry(Cell& cell, const std::vector<VertexPosition>& vertices);
// True when the cell's normal cannot be computed: a corner that is not a
// finite position, a zero-length edge among the first three corners, or
// (nearly) collinear first three corners.
bool IsDegenerate(const Cell& cell, const std::vector<VertexPosition>& vertices);
