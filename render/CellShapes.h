#pragma once

// Texture coordinates of the cell polygons, per corner in corner order, in
// atlas pixels (units of 1/512) of the normal band's position before the band
// offset; the cell-shape image of texture.dat must fill exactly these areas.
// Image row r of a band lies at atlas row 412 + r - 100 * class, so t = 432
// is image row 20 and the triangle's tip at t = 516 is past image row 99.
struct ShapeCorner {
    int s;
    int t;
};

inline constexpr ShapeCorner TRIANGLE_CORNERS[3] = {{50, 516}, {100, 432}, {0, 432}};
inline constexpr ShapeCorner QUAD_CORNERS[4] = {{111, 501}, {189, 501}, {189, 423}, {111, 423}};
inline constexpr ShapeCorner PENTAGON_CORNERS[5] = {
    {250, 512}, {289, 478}, {281, 422}, {219, 422}, {202, 478}};
// Hexagons use the free columns 300 to 399 of the image: a regular hexagon of
// radius 45 around image column 350, row 50, in the same turning sense as the
// pentagon (top corner pair first, then clockwise in texture space).
inline constexpr ShapeCorner HEXAGON_CORNERS[6] = {{373, 501}, {395, 462}, {373, 423},
                                                   {327, 423}, {305, 462}, {327, 501}};
