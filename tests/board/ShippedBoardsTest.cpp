#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "BoardFixtures.h"
#include "Shapes.h"
#include "board/ObjectLibrary.h"

namespace {

// The boards the build laid beside the program, read and built the way the
// program does: from the folder above objects/ as the current directory.
class ShippedBoardsTest : public ::testing::Test {
  protected:
    CurrentDirectory here{std::filesystem::path(QUARVEL_TEST_OBJECTS_DIR).parent_path()};
    LogCapture log;
    GameScope scope;
};

TEST_F(ShippedBoardsTest, EveryShippedBoardIsBesideTheProgram) {
    ObjectLibrary library;
    std::set<std::u16string> names;
    for (std::uint32_t i = 0; i < library.objectCount; ++i) {
        names.insert(library.objects[i]->name);
    }
    EXPECT_EQ(names.size(), library.objectCount) << "two shipped boards share a name";
    EXPECT_GE(library.objectCount, 10u);
    for (const ShippedBoard& board : ShippedBoards()) {
        SCOPED_TRACE(board.id);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QUARVEL_TEST_OBJECTS_DIR) /
                                            (std::string(board.id) + ".qvm")));
        std::string name = board.name;
        EXPECT_LE(name.size(), 31u);
        EXPECT_EQ(names.count(std::u16string(name.begin(), name.end())), 1u);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShippedBoardsTest, EveryDivisionOfEveryBoardBuilds) {
    ObjectLibrary library;
    ASSERT_GT(library.objectCount, 0u);
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < library.objectCount; ++i) {
        const BoardObject& object = *library.objects[i];
        std::uint32_t previousCells = 0;
        for (std::uint32_t d = 0; d < 4; ++d) {
            SCOPED_TRACE(::testing::Message() << std::string(object.name.begin(), object.name.end())
                                              << " division " << d);
            ASSERT_EQ(library.Build(static_cast<std::int32_t>(i), d), 1u) << log.Errors().back();
            const Board& board = library.board;
            ASSERT_GT(board.cellCount, previousCells);
            previousCells = board.cellCount;
            largest = std::max(largest, board.cellCount);
            for (std::uint32_t c = 0; c < board.cellCount; ++c) {
                const Cell& cell = board.cells[c];
                ASSERT_LE(cell.neighbourCount, MAX_NEIGHBOURS);
                ASSERT_GT(cell.neighbourCount, 0);
                double length =
                    std::sqrt(cell.normal[0] * cell.normal[0] + cell.normal[1] * cell.normal[1] +
                              cell.normal[2] * cell.normal[2]);
                ASSERT_NEAR(length, 1.0, 1e-9) << "cell " << c;
                ASSERT_GT(cell.symbolScale, 0.0) << "cell " << c;
                for (int axis = 0; axis < 3; ++axis) {
                    ASSERT_LE(std::fabs(cell.centre[axis]), 1.0 + 1e-6);
                }
            }
        }
    }
    EXPECT_GE(largest, 10000u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShippedBoardsTest, ConvexBoardsFaceInwards) {
    // On a convex solid around the origin, an inward normal points back
    // towards the origin from every cell.
    const std::set<std::u16string> convex = {
        u"Tetrahedron",   u"Cube",        u"Octahedron",      u"Icosahedron",   u"Dodecahedron",
        u"Cuboctahedron", u"Soccer Ball", u"Geodesic Sphere", u"Hexagon Sphere"};
    ObjectLibrary library;
    std::uint32_t checked = 0;
    for (std::uint32_t i = 0; i < library.objectCount; ++i) {
        if (convex.count(library.objects[i]->name) == 0) {
            continue;
        }
        ++checked;
        for (std::uint32_t d = 0; d < 4; ++d) {
            ASSERT_EQ(library.Build(static_cast<std::int32_t>(i), d), 1u);
            for (const Cell& cell : library.board.cells) {
                double toward = cell.normal[0] * cell.centre[0] + cell.normal[1] * cell.centre[1] +
                                cell.normal[2] * cell.centre[2];
                ASSERT_LT(toward, 0.0);
            }
        }
    }
    EXPECT_EQ(checked, convex.size());
}

}  // namespace
