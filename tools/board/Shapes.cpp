#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "MeshCheck.h"

namespace {

const double PHI = (1.0 + std::sqrt(5.0)) / 2.0;

// Every point with the signs of its non-zero coordinates flipped in all ways.
std::vector<Point> AllSigns(const std::vector<Point>& seeds) {
    std::set<Point> result;
    for (const Point& p : seeds) {
        for (int mask = 0; mask < 8; ++mask) {
            Point q = p;
            for (int axis = 0; axis < 3; ++axis) {
                if ((mask >> axis) & 1) {
                    q[axis] = -q[axis];
                }
            }
            result.insert(q);
        }
    }
    return {result.begin(), result.end()};
}

// The three cyclic turns (x, y, z), (y, z, x), (z, x, y) of every point.
std::vector<Point> Cyclic(const std::vector<Point>& seeds) {
    std::vector<Point> result;
    for (const Point& p : seeds) {
        result.push_back(p);
        result.push_back({p[1], p[2], p[0]});
        result.push_back({p[2], p[0], p[1]});
    }
    return result;
}

std::vector<Point> Unique(const std::vector<Point>& points) {
    std::vector<Point> result;
    for (const Point& p : points) {
        bool known = false;
        for (const Point& q : result) {
            known = known || Norm(Sub(p, q)) < 1e-9;
        }
        if (!known) {
            result.push_back(p);
        }
    }
    return result;
}

Mesh Hull(std::vector<Point> points) {
    points = Unique(points);
    FitInSphere(points);
    Mesh mesh;
    mesh.faces = HullFaces(points);
    mesh.points = std::move(points);
    return mesh;
}

Mesh Icosahedron() {
    return Hull(AllSigns(Cyclic({{0, 1, PHI}})));
}

// Orders the points around an axis through centre, clockwise seen from the
// tip of the axis.
Polygon Clockwise(const std::vector<Point>& points, Polygon ring, const Point& centre,
                  const Point& axis) {
    Point u = Unit(Sub(points[ring[0]], centre));
    u = Unit(Sub(u, Mul(Unit(axis), Dot(u, Unit(axis)))));
    Point v = Cross(Unit(axis), u);
    auto angle = [&](std::uint32_t id) {
        Point d = Sub(points[id], centre);
        return std::atan2(Dot(d, v), Dot(d, u));
    };
    std::sort(ring.begin(), ring.end(),
              [&](std::uint32_t a, std::uint32_t b) { return angle(a) > angle(b); });
    return ring;
}

// Faces in the wrong turn for the builder are all turned round.
void OrientInward(Mesh& mesh) {
    if (SignedVolume(mesh.points, mesh.faces) > 0) {
        ReverseFaces(mesh.faces);
    }
}

// A geodesic sphere: the icosahedron with each triangle cut in four, twice
// per level, every new point pushed onto the sphere.
Mesh GeodesicSphere(int levels) {
    Mesh mesh = Icosahedron();
    for (int i = 0; i < levels; ++i) {
        mesh.faces = Subdivide(mesh.points, mesh.faces, Surface::Sphere);
    }
    return mesh;
}

// The dual of a geodesic sphere: a pentagon at each of the twelve points
// where five triangles meet, hexagons everywhere else.
Mesh HexagonSphere() {
    Mesh geodesic = GeodesicSphere(2);
    Mesh mesh;
    std::vector<std::vector<std::uint32_t>> around(geodesic.points.size());
    for (std::uint32_t t = 0; t < geodesic.faces.size(); ++t) {
        mesh.points.push_back(Unit(Centroid(geodesic.points, geodesic.faces[t])));
        for (std::uint32_t id : geodesic.faces[t]) {
            around[id].push_back(t);
        }
    }
    for (std::uint32_t v = 0; v < geodesic.points.size(); ++v) {
        mesh.faces.push_back(Clockwise(mesh.points, around[v], Centroid(mesh.points, around[v]),
                                       geodesic.points[v]));
    }
    return mesh;
}

// Every face replaced by a pyramid with the given apex.
Mesh Pyramids(const Mesh& base, const std::function<Point(const Polygon&)>& apex) {
    Mesh mesh;
    mesh.points = base.points;
    for (const Polygon& face : base.faces) {
        mesh.points.push_back(apex(face));
        auto tip = static_cast<std::uint32_t>(mesh.points.size() - 1);
        for (std::size_t k = 0; k < face.size(); ++k) {
            mesh.faces.push_back({face[k], face[(k + 1) % face.size()], tip});
        }
    }
    FitInSphere(mesh.points);
    OrientInward(mesh);
    return mesh;
}

// The octahedron with a tetrahedron on each face: two interpenetrating
// tetrahedra whose tips are the corners of a cube.
Mesh StellatedOctahedron() {
    Mesh octahedron = Hull(AllSigns(Cyclic({{1, 0, 0}})));
    return Pyramids(octahedron, [&](const Polygon& face) {
        return Add(Add(octahedron.points[face[0]], octahedron.points[face[1]]),
                   octahedron.points[face[2]]);
    });
}

// The dodecahedron with a pentagonal pyramid on each face, as tall as makes
// the sides of neighbouring pyramids meet in the planes of twelve pentagrams.
// The apexes are the corners of an icosahedron.
Mesh StellatedDodecahedron() {
    std::vector<Point> apexes = AllSigns(Cyclic({{0, 1, PHI}}));
    Mesh icosahedron;
    icosahedron.points = apexes;
    icosahedron.faces = HullFaces(apexes);
    // Each corner of the inner dodecahedron lies where the pentagram planes of
    // three mutually adjacent apexes meet.
    Mesh core;
    const double s = PHI / (2 + 3 * PHI);
    for (const Polygon& face : icosahedron.faces) {
        core.points.push_back(Mul(Add(Add(apexes[face[0]], apexes[face[1]]), apexes[face[2]]), s));
    }
    std::vector<std::vector<std::uint32_t>> around(apexes.size());
    for (std::uint32_t t = 0; t < icosahedron.faces.size(); ++t) {
        for (std::uint32_t id : icosahedron.faces[t]) {
            around[id].push_back(t);
        }
    }
    std::vector<Point> tips;
    for (std::uint32_t v = 0; v < apexes.size(); ++v) {
        Point centre = Centroid(core.points, around[v]);
        core.faces.push_back(Clockwise(core.points, around[v], centre, apexes[v]));
        tips.push_back(apexes[v]);
    }
    std::size_t next = 0;
    return Pyramids(core, [&](const Polygon&) { return tips[next++]; });
}

// A ring torus as a grid of quadrilaterals; each division doubles the grid in
// both directions, so its points are shared with the finest grid.
Solid Torus(const std::string& name) {
    const int rings = 24;
    const int segments = 12;
    const int fine = 1 << (DIVISION_COUNT - 1);
    const double big = 0.7;
    const double tube = 0.3;
    Solid solid;
    solid.name = name;
    const int across = rings * fine;
    const int around = segments * fine;
    for (int i = 0; i < across; ++i) {
        double a = 2 * M_PI * i / across;
        for (int j = 0; j < around; ++j) {
            double b = 2 * M_PI * j / around;
            solid.points.push_back({(big + tube * std::cos(b)) * std::cos(a),
                                    (big + tube * std::cos(b)) * std::sin(a), tube * std::sin(b)});
        }
    }
    auto id = [&](int i, int j) {
        return static_cast<std::uint32_t>((i % across) * around + (j % around));
    };
    for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
        int step = fine >> d;
        for (int i = 0; i < across; i += step) {
            for (int j = 0; j < around; j += step) {
                solid.divisions[d].push_back(
                    {id(i, j), id(i, j + step), id(i + step, j + step), id(i + step, j)});
            }
        }
        if (SignedVolume(solid.points, solid.divisions[d]) > 0) {
            ReverseFaces(solid.divisions[d]);
        }
    }
    return solid;
}

std::function<Solid()> Refined(const char* name, std::function<Mesh()> make, Surface surface) {
    return [=] { return Refine(name, make(), surface); };
}

}  // namespace

std::vector<Polygon> HullFaces(const std::vector<Point>& points) {
    const double eps = 1e-7;
    std::vector<Polygon> faces;
    std::set<std::vector<std::uint32_t>> seen;
    const auto n = static_cast<std::uint32_t>(points.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = i + 1; j < n; ++j) {
            for (std::uint32_t k = j + 1; k < n; ++k) {
                Point normal = Cross(Sub(points[j], points[i]), Sub(points[k], points[i]));
                if (Norm(normal) < eps) {
                    continue;
                }
                normal = Unit(normal);
                double offset = Dot(normal, points[i]);
                bool above = false;
                bool below = false;
                std::vector<std::uint32_t> plane;
                for (std::uint32_t p = 0; p < n; ++p) {
                    double side = Dot(normal, points[p]) - offset;
                    above = above || side > eps;
                    below = below || side < -eps;
                    if (std::fabs(side) <= eps) {
                        plane.push_back(p);
                    }
                }
                if (above && below) {
                    continue;
                }
                if (!seen.insert(plane).second) {
                    continue;
                }
                Point outward = above ? Mul(normal, -1) : normal;
                faces.push_back(Clockwise(points, plane, Centroid(points, plane), outward));
            }
        }
    }
    return faces;
}

const std::vector<ShippedBoard>& ShippedBoards() {
    static const std::vector<ShippedBoard> boards = {
        {"tetrahedron", "Tetrahedron",
         Refined(
             "Tetrahedron",
             [] {
                 return Hull({{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}});
             },
             Surface::Flat)},
        {"cube", "Cube",
         Refined(
             "Cube",
             [] {
                 return Hull(AllSigns({{1, 1, 1}}));
             },
             Surface::Flat)},
        {"octahedron", "Octahedron",
         Refined(
             "Octahedron",
             [] {
                 return Hull(AllSigns(Cyclic({{1, 0, 0}})));
             },
             Surface::Flat)},
        {"icosahedron", "Icosahedron", Refined("Icosahedron", Icosahedron, Surface::Flat)},
        {"dodecahedron", "Dodecahedron",
         Refined(
             "Dodecahedron",
             [] {
                 return Hull(AllSigns(Cyclic({{1, 1, 1}, {0, 1 / PHI, PHI}})));
             },
             Surface::Flat)},
        {"cuboctahedron", "Cuboctahedron",
         Refined(
             "Cuboctahedron",
             [] {
                 return Hull(AllSigns(Cyclic({{1, 1, 0}})));
             },
             Surface::Flat)},
        {"rhombicuboctahedron", "Rhombicuboctahedron",
         Refined(
             "Rhombicuboctahedron",
             [] {
                 return Hull(AllSigns(Cyclic({{1, 1, 1 + std::sqrt(2.0)}})));
             },
             Surface::Flat)},
        {"icosidodecahedron", "Icosidodecahedron",
         Refined(
             "Icosidodecahedron",
             [] {
                 return Hull(AllSigns(Cyclic({{0, 0, PHI}, {0.5, PHI / 2, PHI * PHI / 2}})));
             },
             Surface::Flat)},
        {"soccer-ball", "Soccer Ball",
         Refined(
             "Soccer Ball",
             [] {
                 // The icosahedron with its corners cut off a third of
                 // the way along each edge.
                 Mesh ico = Icosahedron();
                 std::vector<Point> points;
                 for (const Polygon& face : ico.faces) {
                     for (std::size_t k = 0; k < 3; ++k) {
                         const Point& a = ico.points[face[k]];
                         const Point& b = ico.points[face[(k + 1) % 3]];
                         points.push_back(Add(a, Mul(Sub(b, a), 1.0 / 3)));
                         points.push_back(Add(a, Mul(Sub(b, a), 2.0 / 3)));
                     }
                 }
                 return Hull(points);
             },
             Surface::Sphere)},
        {"geodesic-sphere", "Geodesic Sphere",
         Refined(
             "Geodesic Sphere", [] { return GeodesicSphere(1); }, Surface::Sphere)},
        {"hexagon-sphere", "Hexagon Sphere",
         Refined("Hexagon Sphere", HexagonSphere, Surface::Sphere)},
        {"torus", "Torus", [] { return Torus("Torus"); }},
        {"stellated-octahedron", "Stellated Octahedron",
         Refined("Stellated Octahedron", StellatedOctahedron, Surface::Flat)},
        {"stellated-dodecahedron", "Stellated Dodecahedron",
         Refined("Stellated Dodecahedron", StellatedDodecahedron, Surface::Flat)},
    };
    return boards;
}

const ShippedBoard* FindShippedBoard(const std::string& key) {
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    for (const ShippedBoard& board : ShippedBoards()) {
        if (lower(key) == board.id || lower(key) == lower(board.name)) {
            return &board;
        }
    }
    return nullptr;
}
