#pragma once

#include <string>
#include <vector>

#include "Solid.h"

// Empty when the faces form a closed, consistently oriented surface: every
// edge is shared by exactly two faces that run along it in opposite
// directions, and no face repeats a corner. Otherwise the first problem found.
std::string SurfaceProblem(const std::vector<Point>& points, const std::vector<Polygon>& faces);

// The enclosed volume, positive when the faces are seen
// counter-clockwise from outside, negative for the builder's orientation.
double SignedVolume(const std::vector<Point>& points, const std::vector<Polygon>& faces);

// Empty when the builder's normal of every face, (P1 - P0) x (P2 - P0), points
// into the solid: the surface encloses its volume with faces clockwise from
// outside, and the first three corners of each face turn the way the whole
// face does.
std::string OrientationProblem(const std::vector<Point>& points, const std::vector<Polygon>& faces);
