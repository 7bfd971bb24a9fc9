/*
 * Tests boards from geometry to finished file: the surface checks on damaged cubes, the shipped
 * solids and their finer divisions, the import of mesh files, and the command-line tool run
 * through a shell. Throughout, a good board has faces clockwise seen from outside, which makes its
 * signed volume negative and its normals point inward. CubeSurface supplies the cube that tests
 * damage or CubeObj writes as text. Import and tool tests share a fixture with its own temporary
 * folder as current directory; they write inputs there, run the importer or tool, and read back
 * the result or the reason for refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/Deal.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "BoardFixtures.h"
#include "BoardTool.h"
#include "Flatten.h"
#include "MeshCheck.h"
#include "Shapes.h"
#include "board/ObjectLibrary.h"

namespace {

// Takes division 0 of the fixture cube, so there are 8 points and 6 quadrilaterals, and copies
// them into the Mesh form that the checks accept.
Mesh CubeSurface() {
    BoardMesh cube = CubeMesh(u"Cube");
    Mesh mesh;
    for (const auto& p : cube.points) {
        mesh.points.push_back({p[0], p[1], p[2]});
    }
    for (const auto& face : cube.divisions[0]) {
        mesh.faces.emplace_back(face.begin(), face.end());
    }
    return mesh;
}

TEST(MeshCheck, FindsOpenTangledAndMisturnedSurfaces) {
    struct SurfaceCase {
        const char* what;
        std::function<void(Mesh&)> change;
        const char* problem;  // part of the reason, or empty for none
    };
    const std::vector<SurfaceCase> cases = {
        {"closed cube", [](Mesh&) {}, ""},
        {"missing face", [](Mesh& m) { m.faces.pop_back(); }, "not closed"},
        {"one face turned",
         [](Mesh& m) {
             // With all six faces reversed and face 0 turned back, face 0 runs along each of its
             // edges in the same direction as its neighbour does. In a consistent surface the two
             // directions are opposite.
             ReverseFaces(m.faces);
             std::reverse(m.faces[0].begin(), m.faces[0].end());
         },
         "not consistently oriented"},
        {"face added on an edge",
         [](Mesh& m) {
             // The two triangles run along their three edges in opposite directions, so directions
             // stay balanced and the count must give them away: edge 0-1 had two faces and now has
             // four.
             m.faces.push_back({0, 1, 6});
             m.faces.push_back({1, 0, 6});
         },
         "more than two faces"},
        {"repeated corner",
         [](Mesh& m) {
             m.faces[0] = {0, 1, 1, 3};
         },
         "repeats point 1"},
        {"two-corner face",
         [](Mesh& m) {
             m.faces[0] = {0, 1};
         },
         "fewer than 3"},
        {"no faces", [](Mesh& m) { m.faces.clear(); }, "no faces"},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh mesh = CubeSurface();
        c.change(mesh);
        std::string problem = SurfaceProblem(mesh.points, mesh.faces);
        // An empty expectation needs its own comparison, because find("") succeeds on any text and
        // would let a reported problem pass.
        if (*c.problem == 0) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
    Mesh cube = CubeSurface();
    EXPECT_EQ(OrientationProblem(cube.points, cube.faces), "");
    // The side is 2, so the volume is 2 * 2 * 2 = 8; the sign is negative because the faces are
    // clockwise seen from outside.
    EXPECT_NEAR(SignedVolume(cube.points, cube.faces), -8.0, 1e-12);
    ReverseFaces(cube.faces);
    EXPECT_NE(OrientationProblem(cube.points, cube.faces), "");
}

// Division d + 1 of a subdivided board: each parent in order gives four
// triangles (a triangle) or one quadrilateral per corner, whose corners are
// only the parent's corners, the middles of its edges and its centre. On a
// board around a sphere the new points sit on the sphere above those places.
void ExpectRefinement(const Solid& solid) {
    // Compares directions from the origin and not positions, so a point lifted onto the sphere
    // still matches the flat edge middle or centre below it.
    auto sameRay = [&](const Point& a, const Point& b) {
        return Norm(Sub(Unit(a), Unit(b))) < 1e-9;
    };
    for (std::uint32_t d = 0; d + 1 < DIVISION_COUNT; ++d) {
        // Runs on across all parents of a division and is never reset, so the children must be
        // stored in the order of their parents.
        std::size_t child = 0;
        const auto& children = solid.divisions[d + 1];
        for (const Polygon& parent : solid.divisions[d]) {
            std::vector<Point> allowed;
            for (std::size_t k = 0; k < parent.size(); ++k) {
                allowed.push_back(solid.points[parent[k]]);
                // The modulo joins the last corner to the first. A triangle ends up with 7 allowed
                // places (3 corners, 3 middles, 1 centre), a quadrilateral with 9.
                allowed.push_back(
                    Mul(Add(solid.points[parent[k]], solid.points[parent[(k + 1) % parent.size()]]),
                        0.5));
            }
            allowed.push_back(Centroid(solid.points, parent));
            // Guards the read of children[child] just below. A failed ASSERT leaves this helper
            // only; the calling test goes on.
            ASSERT_LT(child, children.size()) << "division " << d + 1;
            // A triangle may be split either way, so the first child decides: three corners mean
            // four triangles, otherwise three quadrilaterals follow. A pentagon gives five
            // quadrilaterals.
            bool fourTriangles = parent.size() == 3 && children[child].size() == 3;
            std::size_t count = fourTriangles ? 4 : parent.size();
            ASSERT_LE(child + count, children.size()) << "division " << d + 1;
            for (std::size_t c = 0; c < count; ++c, ++child) {
                ASSERT_EQ(children[child].size(), fourTriangles ? 3u : 4u);
                for (std::uint32_t id : children[child]) {
                    bool inside = false;
                    for (const Point& place : allowed) {
                        inside = inside || sameRay(solid.points[id], place);
                    }
                    ASSERT_TRUE(inside) << solid.name << " division " << d + 1 << " cell " << child;
                }
            }
        }
        // The loop above catches too few children; this catches any left over after the last
        // parent.
        EXPECT_EQ(child, children.size());
    }
}

// A torus grid halved in both directions: four times the cells, and every
// corner of a division is a corner of the next.
void ExpectGridRefinement(const Solid& solid) {
    for (std::uint32_t d = 0; d + 1 < DIVISION_COUNT; ++d) {
        EXPECT_EQ(solid.divisions[d + 1].size(), 4 * solid.divisions[d].size());
        // Holds point indices, not positions: the divisions share one point table, so a kept
        // corner must keep its index as well.
        std::set<std::uint32_t> finer;
        for (const Polygon& face : solid.divisions[d + 1]) {
            finer.insert(face.begin(), face.end());
        }
        for (const Polygon& face : solid.divisions[d]) {
            for (std::uint32_t id : face) {
                ASSERT_EQ(finer.count(id), 1u) << solid.name << " division " << d;
            }
        }
    }
}

TEST(ShippedSolids, AreClosedInwardRefinements) {
    for (const ShippedBoard& board : ShippedBoards()) {
        SCOPED_TRACE(board.id);
        Solid shape = board.shape();
        std::vector<std::uint32_t> origin;
        // Both forms are needed below. The surface checks run on the flattened solid, while the
        // refinement checks run on the shape before flattening, since flattening moves points off
        // the places where the division put them. origin gives, for each flattened point, the
        // index of the shape point it came from.
        Solid solid = board.rounded ? Flatten(shape, &origin) : shape;
        EXPECT_EQ(solid.name, board.name);
        for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
            EXPECT_EQ(SurfaceProblem(solid.points, solid.divisions[d]), "") << "division " << d;
            EXPECT_EQ(OrientationProblem(solid.points, solid.divisions[d]), "") << "division " << d;
        }
        if (std::string(board.id).find("torus") != std::string::npos) {
            ExpectGridRefinement(shape);
        } else {
            ExpectRefinement(shape);
        }
        if (!board.rounded) {
            continue;
        }
        // Made flat, a round board keeps its cells, corner for corner, and its
        // points stay close to where its divisions put them.
        ASSERT_EQ(origin.size(), solid.points.size());
        for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
            ASSERT_EQ(solid.divisions[d].size(), shape.divisions[d].size());
            for (std::size_t f = 0; f < shape.divisions[d].size(); ++f) {
                const Polygon& moved = solid.divisions[d][f];
                ASSERT_EQ(moved.size(), shape.divisions[d][f].size());
                for (std::size_t k = 0; k < moved.size(); ++k) {
                    // Flattening may renumber points, so indices are compared through origin and
                    // not directly.
                    ASSERT_EQ(origin[moved[k]], shape.divisions[d][f][k]);
                }
            }
        }
        for (std::uint32_t id = 0; id < solid.points.size(); ++id) {
            ASSERT_LT(Norm(Sub(solid.points[id], shape.points[origin[id]])), 0.02)
                << "point " << id;
        }
    }
    Solid icosahedron = FindShippedBoard("Icosahedron")->make();
    for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
        // Each triangle becomes four, so the shift by 2 * d multiplies by 4 per division: 20, 80,
        // 320, 1280.
        EXPECT_EQ(icosahedron.divisions[d].size(), std::size_t{20} << (2 * d));
    }
    // A board is found by name or id whatever the case of the letters. A part of a name is not
    // enough: "Sphere" finds nothing although ids such as "geodesic-sphere-180" contain it.
    EXPECT_EQ(FindShippedBoard("soccer BALL"), FindShippedBoard("soccer-ball"));
    EXPECT_EQ(FindShippedBoard("Sphere"), nullptr);
}

TEST(ShippedSolids, HaveTheirFamiliesFaces) {
    // Faces by corner count at the first division: the counts that tell a
    // solid from its near relations.
    struct Census {
        const char* id;
        std::size_t triangles, quadrilaterals, pentagons, hexagons;
    };
    // Where an id ends in a number, that number is the total of its row: 12 + 80 = 92 and 180.
    const std::vector<Census> cases = {
        {"snub-cube", 32, 6, 0, 0},
        {"snub-dodecahedron", 80, 0, 12, 0},
        {"rhombicosidodecahedron", 20, 30, 12, 0},
        {"truncated-octahedron", 0, 6, 0, 8},
        {"pentagonal-hexecontahedron", 0, 0, 60, 0},
        {"disdyakis-triacontahedron", 120, 0, 0, 0},
        {"deltoidal-icositetrahedron", 0, 24, 0, 0},
        {"hexagonal-antiprism", 12, 0, 0, 2},
        {"goldberg-sphere-92", 0, 0, 12, 80},
        {"geodesic-sphere-180", 180, 0, 0, 0},
        {"tunnel-cube", 0, 64, 0, 0},
    };
    for (const Census& c : cases) {
        SCOPED_TRACE(c.id);
        Solid solid = FindShippedBoard(c.id)->make();
        // Indexed by corner count, so slots 3 to 6 are the ones compared and a face may have at
        // most 6 corners.
        std::size_t counts[7] = {};
        for (const Polygon& face : solid.divisions[0]) {
            ++counts[face.size()];
        }
        EXPECT_EQ(counts[3], c.triangles);
        EXPECT_EQ(counts[4], c.quadrilaterals);
        EXPECT_EQ(counts[5], c.pentagons);
        EXPECT_EQ(counts[6], c.hexagons);
    }
    // Uniform solids have a single edge length.
    for (const char* id : {"snub-cube", "snub-dodecahedron", "rhombicosidodecahedron"}) {
        SCOPED_TRACE(id);
        Solid solid = FindShippedBoard(id)->make();
        double shortest = 1e9;
        double longest = 0;
        for (const Polygon& face : solid.divisions[0]) {
            for (std::size_t k = 0; k < face.size(); ++k) {
                double length =
                    Norm(Sub(solid.points[face[k]], solid.points[face[(k + 1) % face.size()]]));
                shortest = std::min(shortest, length);
                longest = std::max(longest, length);
            }
        }
        // The ratio does not depend on how large the solid was made, so one tolerance serves all
        // three.
        EXPECT_NEAR(shortest / longest, 1.0, 1e-9);
    }
}

// Whether the segment from p to q passes through the inside of the triangle.
bool Pierces(const Point& p, const Point& q, const Point& a, const Point& b, const Point& c) {
    // from and to are the distances of p and q from the triangle's plane, scaled by the length of
    // the normal. Equal signs mean that both ends lie on one side; a zero means that an end only
    // touches the plane, which does not count as piercing.
    Point normal = Cross(Sub(b, a), Sub(c, a));
    double from = Dot(normal, Sub(p, a));
    double to = Dot(normal, Sub(q, a));
    if (from * to >= 0) {
        return false;
    }
    // The scale cancels in the fraction. With from = 1 and to = -3 the crossing lies 1 / 4 of the
    // way from p to q.
    Point crossing = Add(p, Mul(Sub(q, p), from / (from - to)));
    for (auto [u, v] : {std::pair{a, b}, {b, c}, {c, a}}) {
        // The crossing must lie strictly on the inner side of all three edges; on an edge the
        // product is 0 and the answer is false. The normal comes from the same corner order, so
        // the test works for either winding.
        if (Dot(Cross(Sub(v, u), Sub(crossing, u)), normal) <= 0) {
            return false;
        }
    }
    return true;
}

TEST(ShippedSolids, CsaszarPolyhedronIsATorusOfSevenPointsAllJoined) {
    Solid solid = FindShippedBoard("csaszar-polyhedron")->make();
    const auto& faces = solid.divisions[0];
    ASSERT_EQ(faces.size(), 14u);
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::set<std::uint32_t> corners;
    for (const Polygon& face : faces) {
        for (std::size_t k = 0; k < 3; ++k) {
            // minmax puts the smaller index first, so the edge that two faces run along in
            // opposite directions is entered once.
            edges.insert(std::minmax(face[k], face[(k + 1) % 3]));
            corners.insert(face[k]);
        }
    }
    EXPECT_EQ(corners.size(), 7u);
    // Seven points have 7 * 6 / 2 = 21 pairs. With 14 faces, 7 - 21 + 14 = 0, which is the Euler
    // characteristic of a torus.
    EXPECT_EQ(edges.size(), 21u);  // every two of the seven points
    // No face passes through another: an edge that does not end at a corner
    // the two faces share never pierces the other face.
    for (const Polygon& face : faces) {
        // The loops take every ordered pair, because Pierces is given edges of face against the
        // area of other and the reverse must be tried too. A face paired with itself is skipped
        // below, as its edges end at its own corners.
        for (const Polygon& other : faces) {
            for (std::size_t k = 0; k < 3; ++k) {
                std::uint32_t a = face[k];
                std::uint32_t b = face[(k + 1) % 3];
                if (std::count(other.begin(), other.end(), a) +
                        std::count(other.begin(), other.end(), b) >
                    0) {
                    continue;
                }
                EXPECT_FALSE(Pierces(solid.points[a], solid.points[b], solid.points[other[0]],
                                     solid.points[other[1]], solid.points[other[2]]));
            }
        }
    }
}

// The test framework makes a new object for each test, so no test sees files written by another.
class ImportScope : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    // Declared after folder because it uses its path, and therefore destroyed first: the process
    // leaves the directory before the folder object goes.
    CurrentDirectory here{folder.Path()};  // no objects folder: an empty library

    std::string Write(const std::string& name, const std::string& text) {
        std::string path = folder.File(name);
        WriteWholeFile(path, text);
        return path;
    }
};

// The cube as most tools write it: faces counter-clockwise seen from outside.
std::string CubeObj() {
    Mesh cube = CubeSurface();
    std::ostringstream out;
    out << "# a cube\no cube\n";
    for (const Point& p : cube.points) {
        out << "v " << p[0] << " " << p[1] << " " << p[2] << "\n";
    }
    // Texture, normal and smoothing records carry nothing a board needs, but the reader has to get
    // past them; the faces written with slashes refer to the first two.
    out << "vt 0 0\nvn 0 0 1\ns off\n";
    bool slashes = false;
    for (const Polygon& face : cube.faces) {
        out << "f";
        // Walking backwards turns the clockwise faces counter-clockwise, and the 1 is added
        // because OBJ counts points from one. The first face, 0 1 2 3, is written as "f 4 3 2 1".
        for (auto it = face.rbegin(); it != face.rend(); ++it) {
            out << " " << *it + 1 << (slashes ? "/1/1" : "");
        }
        out << "\n";
        // Alternate faces use the plain and the slashed form, so one file covers both.
        slashes = !slashes;
    }
    return out.str();
}

using ImportTest = ImportScope;

TEST_F(ImportTest, ClosedMeshesBecomeInwardBoards) {
    struct GoodCase {
        const char* file;
        std::string text;
        std::vector<std::size_t> cells;
    };
    // The inputs use both windings, and each must come out facing inward. The cell counts are per
    // division and grow fourfold, since a quadrilateral gives four quadrilaterals and these
    // triangles give four triangles: 6, 24, 96, 384 and 4, 16, 64, 256.
    const std::vector<GoodCase> cases = {
        {"cube.obj", CubeObj(), {6, 24, 96, 384}},
        // Negative indices count back from the last point; the spare first
        // point is dropped.
        {"relative.obj",
         "v 9 9 9\nv 1 1 1\nv 1 -1 -1\nv -1 1 -1\nv -1 -1 1\n"
         "f -4 -3 -2\nf -4 -1 -3\nf -3 -1 -2\nf -4 -2 -1\n",
         {4, 16, 64, 256}},
        // Already clockwise seen from outside, with a comment and a spare point.
        {"tetra.off",
         "OFF\n# tetrahedron\n5 4 6\n1 1 1\n1 -1 -1\n-1 1 -1\n-1 -1 1\n5 5 5\n"
         "3 0 2 1\n3 0 1 3\n3 1 2 3\n3 0 3 2\n",
         {4, 16, 64, 256}},
        {"cube.mesh",
         "OFF 8 6 0\n-1 -1 -1\n1 -1 -1\n1 1 -1\n-1 1 -1\n-1 -1 1\n1 -1 1\n1 1 1\n-1 1 1\n"
         "4 0 1 2 3\n4 4 7 6 5\n4 0 4 5 1\n4 3 2 6 7\n4 0 3 7 4\n4 1 5 6 2\n",
         {6, 24, 96, 384}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.file);
        Solid solid;
        std::string error;
        ASSERT_TRUE(ImportMesh(Write(c.file, c.text), "Imported", solid, &error)) << error;
        for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
            EXPECT_EQ(solid.divisions[d].size(), c.cells[d]);
        }
        std::string out = folder.File("imported.qvm");
        ASSERT_TRUE(WriteSolid(solid, out, &error)) << error;

        ObjectLibrary library;
        // Nothing was loaded before this, so the object just read is number 0 in the calls below.
        ASSERT_NE(library.ReadObject(out.c_str()), 0);
        EXPECT_EQ(library.objects[0]->name, u"Imported");
        for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
            ASSERT_EQ(library.Build(0, d), 1u);
            for (const Cell& cell : library.board.cells) {
                // Convex and fitted around the origin: inward means toward it.
                ASSERT_LT(cell.normal[0] * cell.centre[0] + cell.normal[1] * cell.centre[1] +
                              cell.normal[2] * cell.centre[2],
                          0.0);
                // Shows that the board was scaled. The cube's input corners are at 1 and -1, so
                // without scaling a quarter of a face would be centred at (0.5, 0.5, 1), about
                // 1.22 from the origin.
                ASSERT_LE(
                    std::sqrt(cell.centre[0] * cell.centre[0] + cell.centre[1] * cell.centre[1] +
                              cell.centre[2] * cell.centre[2]),
                    1.0 + 1e-6);
            }
        }
    }
}

// Two apexes, points 1 and 2, over a ring of points that starts at 3. Every triangle has an apex
// as a corner, so an apex meets as many cells as there are sides, which drives the neighbour count
// up.
std::string Bipyramid(int sides) {
    std::ostringstream out;
    out << "v 0 0 1\nv 0 0 -1\n";
    for (int i = 0; i < sides; ++i) {
        out << "v " << std::cos(2 * M_PI * i / sides) << " " << std::sin(2 * M_PI * i / sides)
            << " 0\n";
    }
    for (int i = 0; i < sides; ++i) {
        int a = 3 + i;
        // The modulo closes the ring: with 16 sides the last triangle joins point 18 back to point
        // 3.
        int b = 3 + (i + 1) % sides;
        out << "f 1 " << a << " " << b << "\nf 2 " << b << " " << a << "\n";
    }
    return out.str();
}

// A tube of radius 1 bent round a circle of radius 2, with as many quadrilaterals as points. For
// 64 by 72 that is 4608 cells, then 18432, then 73728, so the third division is the first to pass
// 65535.
std::string GridTorus(int across, int around) {
    std::ostringstream out;
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < around; ++j) {
            double a = 2 * M_PI * i / across;
            double b = 2 * M_PI * j / around;
            out << "v " << (2 + std::cos(b)) * std::cos(a) << " " << (2 + std::cos(b)) * std::sin(a)
                << " " << std::sin(b) << "\n";
        }
    }
    // Both indices wrap, so the grid closes in both directions without doubled points along a
    // seam.
    auto id = [&](int i, int j) { return (i % across) * around + (j % around) + 1; };
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < around; ++j) {
            out << "f " << id(i, j) << " " << id(i + 1, j) << " " << id(i + 1, j + 1) << " "
                << id(i, j + 1) << "\n";
        }
    }
    return out.str();
}

TEST_F(ImportTest, RefusesWithAReason) {
    std::string cube = CubeObj();
    // Cutting the text at the last "f " drops the sixth face and leaves a box with five.
    std::string open = cube.substr(0, cube.rfind("f "));
    std::string turned = cube;
    std::size_t lastFace = turned.rfind("f ");
    turned = turned.substr(0, lastFace) + "f 2 6 7 3\n";  // the last face the other way round
    struct BadCase {
        const char* what;
        std::string file;
        std::string text;
        // A std::string and not a C string, because one case has a NUL inside its name, where a C
        // string would end.
        std::string name;
        const char* reason;
    };
    const std::vector<BadCase> cases = {
        {"open box", "open.obj", open, "Box", "not closed"},
        {"one face turned", "turned.obj", turned, "Box", "not consistently oriented"},
        {"heptagonal prism", "prism.off",
         "OFF\n14 9 0\n" +
             [] {
                 // The prism is closed and its faces are turned consistently, so its two
                 // seven-cornered ends are what is left to refuse.
                 std::ostringstream out;
                 for (int z = 0; z < 2; ++z) {
                     for (int i = 0; i < 7; ++i) {
                         out << std::cos(2 * M_PI * i / 7) << " " << std::sin(2 * M_PI * i / 7)
                             << " " << z << "\n";
                     }
                 }
                 out << "7 0 1 2 3 4 5 6\n7 13 12 11 10 9 8 7\n";
                 for (int i = 0; i < 7; ++i) {
                     out << "4 " << i << " " << 7 + i << " " << 7 + (i + 1) % 7 << " "
                         << (i + 1) % 7 << "\n";
                 }
                 return out.str();
             }(),
         "Prism", "has 7 corners"},
        {"undefined vertex", "bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n", "Bad", "not defined"},
        {"broken number", "bad.obj", "v 0 zero 0\n", "Bad", "three finite coordinates"},
        {"short OFF", "short.off", "OFF\n4 4 0\n0 0 0\n1 0 0\n", "Bad", "ends before"},
        {"empty file", "empty.obj", "", "Empty", "no faces"},
        {"too many cells", "big.obj", GridTorus(64, 72), "Big", "at most 65535"},
        {"crowded apex", "spiky.obj", Bipyramid(16), "Spiky",
         "subdivision 1: ERROR 0028: Too many neighbours for a face (cell 0; largest count 18, at "
         "most 15)"},
        {"long name", "cube.obj", cube, "A name far too long for the Board menu", "at most 31"},
        {"no name", "cube.obj", cube, "", "needs a name"},
        {"a name not in UTF-8", "cube.obj", cube, "Caf\xE9", "needs a name in UTF-8"},
        {"a name with a NUL", "cube.obj", cube, std::string("Cu\0be", 5), "needs a name in UTF-8"},
        {"missing file", "absent.obj", "", "Absent", "cannot open"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // This case is picked by its label, so the two texts must stay equal; its file is not
        // written, which leaves the path without a file.
        std::string path =
            std::string(c.what) == "missing file" ? folder.File(c.file) : Write(c.file, c.text);
        std::string out = folder.File("refused.qvm");
        Solid solid;
        std::string error;
        // WriteSolid runs only after a successful import, so error holds the reason from whichever
        // step refused. Some limits, such as the neighbour count, concern the finished board and
        // not the mesh as read.
        bool made = ImportMesh(path, c.name, solid, &error) && WriteSolid(solid, out, &error);
        EXPECT_FALSE(made);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // All cases share this output path, so a refusal that left a file behind would also fail
        // the cases after it.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // With nine sides, the split cells at the apexes have 15 neighbours: the
    // most a cell may have. With ten or more, the triangles at the apexes are
    // split into quadrilaterals, which meet fewer cells.
    for (int sides : {9, 10, 11}) {
        // For nine sides, a cell at an apex after the split into four triangles touches the 8
        // others there and 7 more around its two edge middles, 15 in all; a tenth side would make
        // it 16.
        SCOPED_TRACE(sides);
        Solid solid;
        std::string error;
        EXPECT_TRUE(
            ImportMesh(Write("fine.obj", Bipyramid(sides)), "Spinning Top", solid, &error) &&
            WriteSolid(solid, folder.File("top.qvm"), &error))
            << error;
        std::size_t quadrilaterals = 0;
        for (const Polygon& face : solid.divisions[1]) {
            quadrilaterals += face.size() == 4 ? 1 : 0;
        }
        // There are 2 * sides triangles and each gives three quadrilaterals, hence 6 * sides: 60
        // for ten sides and 66 for eleven. At nine sides all children are triangles.
        EXPECT_EQ(quadrilaterals, sides > 9 ? 6u * sides : 0u);
    }
}

struct ToolRun {
    // The tool's exit code, or -1 when it did not exit by itself, for example when a signal ended
    // it.
    int status;
    std::string output;
};

// Caps the tool's memory at 1 GB: a plain build through the shell's address
// space limit; a sanitized one through the sanitizer's own cap, as its shadow
// memory needs more address space than any limit would leave.
#if defined(__SANITIZE_ADDRESS__)
#define QUARVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARVEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef QUARVEL_ADDRESS_SANITIZER
// An assignment in front of the command sets the variable for that one run; the space at the end
// keeps it apart from the tool's path.
const std::string MEMORY_CAP = "ASAN_OPTIONS=malloc_limit_mb=1024:allocator_may_return_null=0 ";
#else
// The limit is in units of 1024 bytes, so 1048576 is 1 GB. It is set in the shell that system()
// starts and so ends with that run.
const std::string MEMORY_CAP = "ulimit -v 1048576; ";
#endif

// arguments goes to the shell as it stands, so callers must quote paths and names with spaces
// themselves. Both output streams go to one file, which the next run overwrites, so the text is
// read into the result at once.
ToolRun RunTool(const TemporaryFolder& folder, const std::string& arguments,
                const std::string& before = "") {
    std::string capture = folder.File("tool-output.txt");
    std::string command =
        before + "'" + QUARVEL_BOARD_TOOL + "' " + arguments + " >'" + capture + "' 2>&1";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(capture)};
}

TEST_F(ImportTest, ToolCommandsAnswerWithTheirExitCodes) {
    std::string good = folder.File("cube.qvm");
    WriteMesh(good, CubeMesh(u"Cube"));
    // Only division 0 has faces, yet the name error is expected for subdivision 4 too: the name is
    // refused before the lack of faces matters.
    BoardMesh crowded = CubeMesh(u"A name that is much too long to fit", 2.0f, {0});
    std::string bad = folder.File("bad.qvm");
    WriteMesh(bad, crowded);
    std::string broken = folder.File("broken.qvm");
    // These four letters stand where the header length is read, so loading ends at that first
    // check.
    WriteWholeFile(broken, "MINE");
    // A few kilobytes that claim 0xF0000000 points: the tool must refuse the
    // count, not size its tables by it (it runs under a memory cap below).
    StoredObject claiming;
    StoreMesh(CubeMesh(u"Claims"), claiming);
    // Changed after StoreMesh, so the file keeps the cube's real points and only the count is
    // false. The tool must print it as 4026531840.
    claiming.pointCount = 0xF0000000u;
    std::string huge = folder.File("huge.qvm");
    WriteBytes(huge, EncodeObject(claiming));

    struct RunCase {
        std::string arguments;
        int status;
        std::vector<std::string> says;
        std::string before = "";  // shell words in front of the tool
    };
    // The order matters: ball.qvm is made by one case and read by the next. Status 2 means that
    // the command line itself is wrong, 1 that a well-formed request cannot be met. Cells 0+1, 2+3
    // and 4+5 of the cube are opposite faces, which touch the same four others and so are twins.
    const std::vector<RunCase> cases = {
        {"--help", 0, {"Usage: quarvel-board", "import MESH -o FILE --name NAME"}},
        {"", 2, {"a command is needed"}},
        {"frobnicate", 2, {"unknown command"}},
        {"list", 0, {"soccer-ball\tSoccer Ball", "torus\tTorus"}},
        {"make cube", 2, {"-o FILE"}},
        {"make sphere -o '" + folder.File("x.qvm") + "'", 1, {"no shipped board"}},
        {"make 'Soccer Ball' -o '" + folder.File("ball.qvm") + "'", 0, {}},
        {"info '" + folder.File("ball.qvm") + "'",
         0,
         {"Name: Soccer Ball", "1            0          0               12         20        6",
          "builds every subdivision"}},
        {"info '" + good + "'",
         0,
         {"Name: Cube", "1            0          6               0          0         4",
          "1            6      0.0000 % (0)         90.0 deg (0)            4 to 4      "
          "4.000e+00"}},
        {"info '" + bad + "'",
         1,
         {"subdivision 1: ERROR 0023: Object name is too long (35 characters, at most 31)",
          "subdivision 4: ERROR 0023: Object name is too long"}},
        {"info '" + huge + "'",
         1,
         {"subdivision 1: ERROR 0024: Too many points (4026531840 points, at most 65536)",
          "subdivision 4: ERROR 0024"},
         MEMORY_CAP},
        {"info '" + broken + "'",
         1,
         {"cannot be loaded: the header length is not 4", "ERROR 0006: Cannot load object"}},
        {"import '" + folder.File("none.obj") + "' -o '" + folder.File("y.qvm") + "' --name Y",
         1,
         {"cannot open"}},
        {"import x.obj -o y.qvm", 2, {"--name NAME"}},
        {"info '" + good + "' --deals 4",
         0,
         {"Twin cells", "1            6           0         0             0",
          "twins: 0+1 2+3 4+5"}},
        {"deal '" + good + "' --safe --no-guess", 2, {"exclude each other"}},
        {"deal '" + good + "' --level 4", 2, {"--level takes a number from 1 to 3"}},
        {"deal '" + good + "' --start 6", 1, {"no cell 6"}},
        {"deal '" + good + "' --deals 3", 2, {"not an option of deal"}},
        {"info '" + good + "' --safe", 2, {"not an option of info"}},
        // One mine on six faces, kept off the first face and its four
        // neighbours: it can only be on the face opposite.
        {"deal '" + good + "' --safe --start 0 --seed 9", 0, {" 0 1\n"}},
        // Mines on two opposite faces: the four others each touch both, so
        // there is no opening and every number is a click.
        {"score '" + good + "' --mines 0,1", 0, {"4\n"}},
        {"score '" + good + "' --mines 1 --division 2", 0, {"1\n"}},
        {"score '" + good + "' --mines ''", 0, {"1\n"}},
        {"score '" + good + "' --mines 6", 1, {"6 cells; a mine is listed beyond them"}},
        {"score '" + good + "' --mines 3,3", 2, {"names cell 3 twice"}},
        {"score '" + good + "' --mines 1,,2", 2, {"separated by commas, not ''"}},
        {"score '" + good + "' --mines -1", 2, {"separated by commas"}},
        {"score '" + good + "'", 2, {"score needs --mines LIST"}},
        {"score '" + broken + "' --mines 1", 1, {"the header length is not 4"}},
        {"deal '" + good + "' --mines 1", 2, {"--mines is not an option of deal"}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = RunTool(folder, c.arguments, c.before);
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& text : c.says) {
            EXPECT_NE(run.output.find(text), std::string::npos) << run.output;
        }
    }
}

// A deal is the game's: the same seed deals the same games, another seed
// others, and the number printed deals its game again.
TEST_F(ImportTest, DealsAsTheGameDealsAndNumbersDealAgain) {
    std::string ball = folder.File("ball.qvm");
    ASSERT_EQ(RunTool(folder, "make 'Soccer Ball' -o '" + ball + "'").status, 0);
    struct Case {
        std::string options;
        DealRules rules;
    };
    const Case cases[] = {{"--level 3", DealRules::Classic},
                          {"--level 3 --safe", DealRules::SafeStart},
                          {"--level 3 --no-guess", DealRules::NoGuess}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string deal = "deal '" + ball + "' --division 2 --count 3 " + c.options;
        ToolRun first = RunTool(folder, deal + " --seed 5 --start 7");
        ToolRun again = RunTool(folder, deal + " --seed 5 --start 7");
        ToolRun other = RunTool(folder, deal + " --seed 6 --start 7");
        ASSERT_EQ(first.status, 0) << first.output;
        EXPECT_EQ(first.output, again.output);
        // Guards against a seed that is ignored, which the comparison of equal seeds above would
        // not notice.
        EXPECT_NE(first.output, other.output);
        std::istringstream lines(first.output);
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::uint64_t number = 0;
            int start = -1;
            // A line holds the deal number, the first cell and then the mined cells; the loop
            // below reads mines until the words run out.
            words >> number >> start;
            Deal read;
            ASSERT_TRUE(DealFromNumber(number, read)) << line;
            EXPECT_EQ(read.rules, c.rules);
            // The number stores level and division counted from zero, so --level 3 reads back as 2
            // and --division 2 as 1.
            EXPECT_EQ(read.level, 2u);
            EXPECT_EQ(read.division, 1u);
            EXPECT_EQ(start, 7);
            std::vector<int> mines;
            for (int mine; words >> mine;) {
                mines.push_back(mine);
            }
            // The ball's 12 pentagons and 20 hexagons split into 12 * 5 + 20 * 6 = 180 cells, and
            // 0.15 * 180 = 27.
            EXPECT_EQ(mines.size(), 27u) << "15 % of 180 cells";
            // Classic deals may put a mine on the first cell, so the check is left out for them.
            if (c.rules != DealRules::Classic) {
                EXPECT_EQ(std::count(mines.begin(), mines.end(), 7), 0)
                    << "a mine on the first cell";
            }
            ++count;
        }
        EXPECT_EQ(count, 3);
    }
}

}  // namespace
