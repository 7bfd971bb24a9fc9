#include "board/BoardFamily.h"

namespace {

struct ShippedFamily {
    const char16_t* name;
    BoardFamily family;
};

// The object names of the boards the program ships, by family.
constexpr ShippedFamily SHIPPED_FAMILIES[] = {
    {u"Tetrahedron", BoardFamily::Platonic},
    {u"Cube", BoardFamily::Platonic},
    {u"Octahedron", BoardFamily::Platonic},
    {u"Icosahedron", BoardFamily::Platonic},
    {u"Dodecahedron", BoardFamily::Platonic},
    {u"Cuboctahedron", BoardFamily::Archimedean},
    {u"Rhombicuboctahedron", BoardFamily::Archimedean},
    {u"Icosidodecahedron", BoardFamily::Archimedean},
    {u"Soccer Ball", BoardFamily::Archimedean},
    {u"Truncated Tetrahedron", BoardFamily::Archimedean},
    {u"Truncated Octahedron", BoardFamily::Archimedean},
    {u"Rhombicosidodecahedron", BoardFamily::Archimedean},
    {u"Snub Cube", BoardFamily::Archimedean},
    {u"Snub Dodecahedron", BoardFamily::Archimedean},
    {u"Triakis Tetrahedron", BoardFamily::Catalan},
    {u"Rhombic Dodecahedron", BoardFamily::Catalan},
    {u"Triakis Octahedron", BoardFamily::Catalan},
    {u"Tetrakis Hexahedron", BoardFamily::Catalan},
    {u"Deltoidal Icositetrahedron", BoardFamily::Catalan},
    {u"Disdyakis Dodecahedron", BoardFamily::Catalan},
    {u"Pentagonal Icositetrahedron", BoardFamily::Catalan},
    {u"Rhombic Triacontahedron", BoardFamily::Catalan},
    {u"Pentakis Dodecahedron", BoardFamily::Catalan},
    {u"Deltoidal Hexecontahedron", BoardFamily::Catalan},
    {u"Disdyakis Triacontahedron", BoardFamily::Catalan},
    {u"Pentagonal Hexecontahedron", BoardFamily::Catalan},
    {u"Pentagonal Prism", BoardFamily::Prisms},
    {u"Hexagonal Prism", BoardFamily::Prisms},
    {u"Pentagonal Antiprism", BoardFamily::Prisms},
    {u"Hexagonal Antiprism", BoardFamily::Prisms},
    {u"Geodesic Sphere", BoardFamily::Spheres},
    {u"Geodesic Sphere 180", BoardFamily::Spheres},
    {u"Geodesic Sphere 320", BoardFamily::Spheres},
    {u"Goldberg Sphere 42", BoardFamily::Spheres},
    {u"Goldberg Sphere 92", BoardFamily::Spheres},
    {u"Hexagon Sphere", BoardFamily::Spheres},
    {u"Torus", BoardFamily::Tori},
    {u"Thin Torus", BoardFamily::Tori},
    {u"Fat Torus", BoardFamily::Tori},
    {u"Tunnel Cube", BoardFamily::Tori},
    {u"Cs\u00e1sz\u00e1r Polyhedron", BoardFamily::Tori},
    {u"Two-Hole Frame", BoardFamily::Tori},
    {u"Three-Hole Frame", BoardFamily::Tori},
};

}  // namespace

BoardFamily FamilyOfBoard(std::u16string_view name) {
    for (const ShippedFamily& shipped : SHIPPED_FAMILIES) {
        if (name == shipped.name) {
            return shipped.family;
        }
    }
    return BoardFamily::Others;
}
