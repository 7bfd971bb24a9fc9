#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "BoardFixtures.h"
#include "board/ObjectLibrary.h"
#include "support/TestBoards.h"

namespace {

// A library over the files of a temporary folder, with a Game, registry and
// log of its own.
class BuildScope : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    CurrentDirectory here{folder.Path()};
    LogCapture log;
    GameScope scope;
    ObjectLibrary library{scope.game.get()};

    void Add(const std::vector<std::uint8_t>& bytes) {
        std::string path = folder.File("object" + std::to_string(library.objectCount) + ".qvm");
        WriteBytes(path, bytes);
        ASSERT_NE(library.ReadObject(path.c_str()), 0);
    }
    void Add(const BoardMesh& mesh) { Add(EncodeMesh(mesh)); }
    void Add(const StoredObject& stored) { Add(EncodeObject(stored)); }
};

using BoardBuildTest = BuildScope;

struct RefusalCase {
    const char* what;
    std::function<StoredObject()> make;
    std::uint32_t division;
    const char* line;
};

StoredObject Stored(const BoardMesh& mesh) {
    StoredObject stored;
    StoreMesh(mesh, stored);
    return stored;
}

StoredObject WithExtraFace(std::uint32_t set) {
    // One face more than the block holds.
    BoardMesh mesh = CubeMesh(u"Short");
    StoredFace face = {0, 1, 2, 3, 4, 5};
    face.resize(set + 3);
    mesh.divisions[1].push_back(face);
    StoredObject stored = Stored(mesh);
    ++stored.divisions[1].sets[set].count;
    return stored;
}

// A fan of triangles around point 0: each triangle touches all the others.
BoardMesh Fan(int triangles) {
    std::vector<std::array<float, 3>> points = {{0, 0, 0}};
    std::vector<StoredFace> faces;
    for (int i = 0; i < triangles; ++i) {
        double a = 2 * M_PI * i / triangles;
        points.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0.1f});
    }
    for (int i = 0; i < triangles; ++i) {
        faces.push_back({0, static_cast<std::uint16_t>(1 + i),
                         static_cast<std::uint16_t>(1 + (i + 1) % triangles)});
    }
    return MeshOf(u"Fan", points, faces);
}

TEST_F(BoardBuildTest, EveryRefusalLogsItsLineAndChangesNothing) {
    const std::vector<RefusalCase> cases = {
        {"point codec without decoder",
         [] {
             auto s = Stored(CubeMesh(u"P"));
             s.pointCodec = 5;
             return s;
         },
         0, "ERROR 000A: Absent decoder for points"},
        {"face codec without decoder",
         [] {
             auto s = Stored(CubeMesh(u"F"));
             s.divisions[1].codec = 7;
             return s;
         },
         1, "ERROR 000B: Absent decoder for faces"},
        {"fewer points than counted",
         [] {
             auto s = Stored(CubeMesh(u"C"));
             ++s.pointCount;
             return s;
         },
         0, "ERROR 000C: Incorrect size of compressed points"},
        {"stored length beyond its block",
         [] {
             auto s = Stored(CubeMesh(u"L"));
             s.pointBlock[0] = static_cast<std::uint8_t>(s.pointBlock[0] + 1);
             s.pointBlock.pop_back();
             return s;
         },
         0, "ERROR 000C: Incorrect size of compressed points"},
        {"short triangle block", [] { return WithExtraFace(0); }, 1,
         "ERROR 000D: Incorrect size of compressed faces"},
        {"short quadrilateral block", [] { return WithExtraFace(1); }, 1,
         "ERROR 000E: Incorrect size of compressed faces"},
        {"short pentagon block", [] { return WithExtraFace(2); }, 1,
         "ERROR 000F: Incorrect size of compressed faces"},
        {"short hexagon block", [] { return WithExtraFace(3); }, 1,
         "ERROR 0010: Incorrect size of compressed faces"},
        {"name of 32 characters",
         [] { return Stored(CubeMesh(u"A name of exactly thirty-two ch.")); }, 0,
         "ERROR 0023: Object name is too long"},
        {"65,537 points",
         [] {
             StoredObject s = Stored(CubeMesh(u"Many points"));
             s.pointCount = 65537;
             std::vector<std::uint8_t> raw(12u * 65537u, 0);
             s.pointBlock = StoreBlock(raw);
             return s;
         },
         0, "ERROR 0024: Too many points"},
        {"65,536 cells",
         [] {
             BoardMesh mesh = CubeMesh(u"Many cells");
             mesh.divisions[2] = std::vector<StoredFace>(65536, StoredFace{0, 1, 2});
             return Stored(mesh);
         },
         2, "ERROR 0025: Too many faces"},
        {"vertex id equal to the point count",
         [] {
             BoardMesh mesh = CubeMesh(u"Ids");
             mesh.divisions[3][5] = {1, 5, 8, 2};
             return Stored(mesh);
         },
         3, "ERROR 0026: Face refers to a missing point"},
        {"two equal corner positions",
         [] {
             BoardMesh mesh = CubeMesh(u"Twins");
             mesh.points[2] = mesh.points[1];
             return Stored(mesh);
         },
         0, "ERROR 0027: Degenerate face"},
        {"repeated corner id",
         [] {
             BoardMesh mesh = CubeMesh(u"Repeat");
             mesh.divisions[0][1] = {4, 4, 6, 5};
             return Stored(mesh);
         },
         0, "ERROR 0027: Degenerate face"},
        {"collinear first corners",
         [] {
             BoardMesh mesh = CubeMesh(u"Line");
             mesh.points.push_back({-1, 0, -1});  // between points 0 and 3
             mesh.divisions[0][0] = {0, 8, 3, 2};
             return Stored(mesh);
         },
         0, "ERROR 0027: Degenerate face"},
        {"corner that is not a number",
         [] {
             BoardMesh mesh = CubeMesh(u"NaN");
             mesh.points[6][1] = std::nanf("");
             return Stored(mesh);
         },
         0, "ERROR 0027: Degenerate face"},
        {"sixteen neighbours", [] { return Stored(Fan(17)); }, 0,
         "ERROR 0028: Too many neighbours for a face"},
    };
    Add(CubeMesh(u"Cube"));
    ASSERT_EQ(library.Build(0, 1), 1u);
    scope.game->bestTimes[4] = 321;
    const Board before = library.board;
    const std::size_t calls = scope.host.calls.size();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Add(c.make());
        std::int32_t index = static_cast<std::int32_t>(library.objectCount - 1);
        EXPECT_EQ(library.Build(index, c.division), 0u);
        std::vector<std::string> errors = log.Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), c.line);

        EXPECT_EQ(library.current, 0);
        EXPECT_EQ(library.board.name, &library.objects[0]->name);
        EXPECT_EQ(library.board.cellCount, 6u);
        EXPECT_EQ(library.board.vertices, before.vertices);
        EXPECT_EQ(std::u16string(scope.game->boardName), u"Cube");
        EXPECT_EQ(scope.game->division, 1u);
        EXPECT_EQ(scope.game->bestTimes[4], 321u);
        EXPECT_EQ(scope.StoredBoard(), u"Cube");
        EXPECT_EQ(scope.StoredDivision(), 1u);
        EXPECT_EQ(scope.host.calls.size(), calls);
    }
    EXPECT_EQ(log.Errors().size(), cases.size());
    // A codec missing in one division does not stop the others.
    EXPECT_EQ(library.Build(2, 0), 1u);
}

TEST_F(BoardBuildTest, LibraryIndexAndDivisionAreChecked) {
    EXPECT_EQ(library.Build(0, 0), 0u);
    Add(CubeMesh(u"Cube"));
    EXPECT_EQ(library.Build(1, 0), 0u);
    EXPECT_EQ(library.Build(-1, 0), 0u);
    EXPECT_EQ(library.Build(0, 4), 0u);
    EXPECT_EQ(library.Build(0, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"ERROR 0008: Object list empty",
                                                      "ERROR 0009: Number of object is very large",
                                                      "ERROR 0009: Number of object is very large",
                                                      "ERROR 0022: Incorrect number of division",
                                                      "ERROR 0022: Incorrect number of division"}));
    EXPECT_FALSE(library.board.IsReady());
    EXPECT_TRUE(scope.host.calls.empty());
}

void ExpectSameCells(const Board& built, const Board& expected) {
    ASSERT_EQ(built.cellCount, expected.cellCount);
    for (std::uint32_t i = 0; i < built.cellCount; ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        const Cell& a = built.cells[i];
        const Cell& b = expected.cells[i];
        ASSERT_EQ(a.vertexCount, b.vertexCount);
        EXPECT_TRUE(std::equal(a.corners, a.corners + a.vertexCount, b.corners));
        ASSERT_EQ(a.neighbourCount, b.neighbourCount);
        EXPECT_TRUE(std::equal(a.neighbours, a.neighbours + a.neighbourCount, b.neighbours));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(a.centre[axis], b.centre[axis], 1e-6);
        }
    }
}

TEST_F(BoardBuildTest, CubeCellsHaveTheirEdgeNeighboursCentresAndScale) {
    Add(CubeMesh(u"Cube"));
    ASSERT_EQ(library.Build(0, 0), 1u);
    const Board& board = library.board;
    ExpectSameCells(board, CubeBoard());
    const double centres[6][3] = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                  {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
    for (std::uint32_t i = 0; i < 6; ++i) {
        const Cell& cell = board.cells[i];
        EXPECT_EQ(cell.neighbourCount, 4);
        EXPECT_DOUBLE_EQ(cell.symbolScale, 0.9);
        EXPECT_EQ(cell.flags, 0);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_DOUBLE_EQ(cell.centre[axis], centres[i][axis]);
            // The faces are clockwise seen from outside: normals point in.
            EXPECT_DOUBLE_EQ(cell.normal[axis], -centres[i][axis]);
        }
    }
    EXPECT_EQ(board.vertices.size(), 8u);
    EXPECT_EQ(board.vertices[6], (VertexPosition{1, 1, 1}));
}

TEST_F(BoardBuildTest, SymbolScaleFollowsTheNearestEdge) {
    struct ScaleCase {
        float side;
        double scale;
    };
    for (ScaleCase c : {ScaleCase{0.5f, 0.225}, ScaleCase{2.0f, 0.9}, ScaleCase{4.0f, 1.0}}) {
        Add(CubeMesh(u"Cube", c.side));
        ASSERT_EQ(library.Build(static_cast<std::int32_t>(library.objectCount - 1), 0), 1u);
        EXPECT_DOUBLE_EQ(library.board.cells[3].symbolScale, c.scale) << "side " << c.side;
    }
    // A right triangle with legs of 3: its centre is 1 from both legs but
    // only 1/sqrt(2) from the hypotenuse, which sets the scale.
    Add(MeshOf(u"Right", {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 1, 2}}));
    ASSERT_EQ(library.Build(3, 0), 1u);
    EXPECT_NEAR(library.board.cells[0].symbolScale, 0.9 / std::sqrt(2.0), 1e-12);
}

TEST_F(BoardBuildTest, NormalComesFromTheFirstThreeCorners) {
    // A skewed, non-planar quadrilateral: only corners 0, 1 and 2 count.
    Add(MeshOf(u"Skew",
               {{0.3f, 0.1f, 0.2f}, {1.7f, 0.4f, -0.5f}, {0.9f, 2.2f, 0.8f}, {-0.4f, 1.1f, 3.0f}},
               {{0, 1, 2, 3}}));
    ASSERT_EQ(library.Build(0, 0), 1u);
    const auto& v = library.board.vertices;
    VertexPosition u{v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    VertexPosition w{v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    VertexPosition n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                     u[0] * w[1] - u[1] * w[0]};
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const Cell& cell = library.board.cells[0];
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(cell.normal[axis], n[axis] / length, 1e-12);
        EXPECT_NEAR(cell.centre[axis], (v[0][axis] + v[1][axis] + v[2][axis] + v[3][axis]) / 4,
                    1e-12);
    }
}

TEST_F(BoardBuildTest, CellsComeInSetOrderAndKeepTheirCorners) {
    BoardMesh mesh = CubeMesh(u"Order");
    mesh.points.push_back({0, 0, 5});
    // Given mixed, stored grouped: hexagon, triangle, quadrilateral, pentagon.
    mesh.divisions[1] = {{0, 1, 2, 3, 4, 5}, {1, 2, 8}, {4, 5, 6, 7}, {0, 1, 2, 3, 8}, {2, 3, 8}};
    Add(mesh);
    ASSERT_EQ(library.Build(0, 1), 1u);
    const std::vector<StoredFace> expected = {
        {1, 2, 8}, {2, 3, 8}, {4, 5, 6, 7}, {0, 1, 2, 3, 8}, {0, 1, 2, 3, 4, 5}};
    ASSERT_EQ(library.board.cellCount, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Cell& cell = library.board.cells[i];
        EXPECT_EQ(StoredFace(cell.corners, cell.corners + cell.vertexCount), expected[i])
            << "cell " << i;
    }
    // Cell 2 shares no corner with the triangles; all others touch each other.
    EXPECT_EQ(std::vector<std::uint16_t>(
                  library.board.cells[0].neighbours,
                  library.board.cells[0].neighbours + library.board.cells[0].neighbourCount),
              (std::vector<std::uint16_t>{1, 3, 4}));
    EXPECT_EQ(library.board.cells[2].neighbourCount, 1);
    EXPECT_EQ(library.board.cells[2].neighbours[0], 4);
}

TEST_F(BoardBuildTest, RegularTriangulationGivesTwelveNeighbours) {
    Board expected = TriangleTorusBoard(8, 10);
    Add(MeshOfBoard(u"Torus", expected));
    ASSERT_EQ(library.Build(0, 2), 1u);
    ExpectSameCells(library.board, expected);
    for (const Cell& cell : library.board.cells) {
        EXPECT_EQ(cell.neighbourCount, 12);
    }
}

TEST_F(BoardBuildTest, DivisionWithoutFacesGivesAReadyEmptyBoard) {
    Add(CubeMesh(u"Cube", 2.0f, {0}));
    ASSERT_EQ(library.Build(0, 0), 1u);
    ASSERT_EQ(library.Build(0, 3), 1u);
    EXPECT_TRUE(library.board.IsReady());
    EXPECT_EQ(library.board.cellCount, 0u);
    EXPECT_FALSE(library.board.HasCells());
    EXPECT_EQ(scope.game->division, 3u);
}

TEST_F(BoardBuildTest, BuildRecordsTheChoiceAndLoadsItsBestTimes) {
    Add(CubeMesh(u"Cube"));
    Add(CubeMesh(u"Dice"));
    scope.game->level = 2;
    scope.registry->WriteString(u"name l%i d%i n%.2i o%s", u"Ada", 2u, 1u, 0u, u"Dice");
    scope.registry->WriteDword(u"time l%i d%i n%.2i o%s", 42u, 2u, 1u, 0u, u"Dice");
    scope.registry->WriteDword(u"time l%i d%i n%.2i o%s", 7u, 2u, 0u, 0u,
                               u"Dice");  // another division

    library.board.animation = ANIM_EXPLODING;
    ASSERT_EQ(library.Build(1, 1), 1u);
    EXPECT_EQ(library.current, 1);
    EXPECT_EQ(library.board.name, &library.objects[1]->name);
    EXPECT_EQ(library.board.animation, ANIM_EXPLODING);
    EXPECT_EQ(std::u16string(scope.game->boardName), u"Dice");
    EXPECT_EQ(scope.game->division, 1u);
    EXPECT_EQ(scope.StoredBoard(), u"Dice");
    EXPECT_EQ(scope.StoredDivision(), 1u);
    EXPECT_EQ(std::u16string(scope.game->bestNames[0]), u"Ada");
    EXPECT_EQ(scope.game->bestTimes[0], 42u);
    EXPECT_EQ(std::u16string(scope.game->bestNames[1]), u"NONAME");
    EXPECT_EQ(scope.game->bestTimes[1], 999u);

    ASSERT_EQ(library.Build(0, 1), 1u);
    EXPECT_EQ(scope.game->bestTimes[0], 999u);
    EXPECT_EQ(scope.host.calls, (std::vector<std::string>{"check 0 1", "check 1 0"}));
}

TEST(BoardBuildWithoutGame, UsesTheStoredCodecAndTouchesNoGlobals) {
    TemporaryFolder folder;
    CurrentDirectory here(folder.Path());
    ASSERT_EQ(theRegistry, nullptr);
    ObjectLibrary library;
    WriteMesh(folder.File("cube.qvm"), CubeMesh(u"Cube"));
    ASSERT_NE(library.ReadObject(folder.File("cube.qvm").c_str()), 0);
    EXPECT_EQ(library.Build(0, 2), 1u);
    EXPECT_EQ(library.board.cellCount, 6u);
}

}  // namespace
