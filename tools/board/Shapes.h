#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Solid.h"

// One of the boards that ship with the program.
struct ShippedBoard {
    const char* id;    // file name without .qvm, and the name on the tool's command line
    const char* name;  // the object's name, shown in the Board menu
    std::function<Solid()> make;
};

const std::vector<ShippedBoard>& ShippedBoards();
// By id or by name (any case); null when there is none.
const ShippedBoard* FindShippedBoard(const std::string& key);

// The faces of the convex hull of points in general position apart from
// coplanar faces, each clockwise seen from outside.
std::vector<Polygon> HullFaces(const std::vector<Point>& points);
