#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>
#include <set>

#include "BoardFixtures.h"
#include "CellShape.h"
#include "Shapes.h"
#include "board/BoardFamily.h"
#include "board/ObjectLibrary.h"
#include "game/Game.h"
#include "render/ViewSize.h"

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
    ObjectLibrary library{scope.game.get()};
    std::set<std::u16string> names;
    for (std::uint32_t i = 0; i < library.objectCount; ++i) {
        names.insert(library.objects[i]->name);
    }
    EXPECT_EQ(names.size(), library.objectCount) << "two shipped boards share a name";
    // A player's own imports still find at least 16 of the 64 places free.
    EXPECT_GE(library.objectCount, 40u);
    EXPECT_LE(library.objectCount, 48u);
    for (const ShippedBoard& board : ShippedBoards()) {
        SCOPED_TRACE(board.id);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QUARVEL_TEST_OBJECTS_DIR) /
                                            (std::string(board.id) + ".qvm")));
        std::u16string name;
        ASSERT_TRUE(Utf8ToUtf16(board.name, name));
        EXPECT_LE(name.size(), 31u);
        EXPECT_EQ(names.count(name), 1u);
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShippedBoardsTest, EveryDivisionOfEveryBoardBuilds) {
    ObjectLibrary library{scope.game.get()};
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

// A first run starts on this board: it must ship, and its first game must have
// mines to find, or the first click wins.
TEST_F(ShippedBoardsTest, TheFirstRunBoardShipsAndHasMinesAtTheFirstLevel) {
    Game& game = *scope.game;
    EXPECT_EQ(std::u16string(game.boardName), FIRST_RUN_BOARD);
    ObjectLibrary library{scope.game.get()};
    ASSERT_EQ(library.BuildByName(game.boardName, 0), 1u);
    ASSERT_GE(library.current, 0);
    EXPECT_EQ(library.objects[static_cast<std::size_t>(library.current)]->name, FIRST_RUN_BOARD);
    game.board = &library.board;
    game.level = 0;
    game.NewGame();
    EXPECT_GE(game.minesLeft, 5);
    game.board = nullptr;
}

TEST(ShippedBoards, AreCountedRightWhereverATextCountsThem) {
    // The texts the build makes take the number from the board list.
    const std::string count = std::to_string(ShippedBoards().size()) + " boards";
    for (const char* text : {QUARVEL_INSTALL_TEXTS_DIR "/" QUARVEL_APP_ID ".metainfo.xml",
                             QUARVEL_INSTALL_TEXTS_DIR "/changelog", QUARVEL_PACKAGE_CONFIG}) {
        std::string made = ReadWholeFile(text);
        ASSERT_FALSE(made.empty()) << text;
        // The changelog breaks its lines where it likes.
        std::replace(made.begin(), made.end(), '\n', ' ');
        EXPECT_NE(made.find(count), std::string::npos) << text << " should say " << count;
    }
    // The languages likewise: the built-in English and one a language file.
    std::size_t languages = 1;
    for (const auto& entry : std::filesystem::directory_iterator(QUARVEL_TEST_LOCALE_DIR)) {
        languages += entry.path().extension() == ".lang" ? 1 : 0;
    }
    const std::string languageCount = std::to_string(languages) + " languages";
    for (const char* text : {QUARVEL_INSTALL_TEXTS_DIR "/" QUARVEL_APP_ID ".metainfo.xml",
                             QUARVEL_INSTALL_TEXTS_DIR "/changelog", QUARVEL_PACKAGE_CONFIG}) {
        std::string made = ReadWholeFile(text);
        std::replace(made.begin(), made.end(), '\n', ' ');
        EXPECT_NE(made.find(languageCount), std::string::npos)
            << text << " should say " << languageCount;
    }
    // The README is typed: it names no number of boards that could go stale.
    const std::string readme = ReadWholeFile(std::string(QUARVEL_SOURCE_DIR) + "/README.md");
    const std::regex typedCount("the [0-9]+ (boards|solids)");
    EXPECT_FALSE(std::regex_search(readme, typedCount)) << "the README counts the boards";
}

TEST_F(ShippedBoardsTest, EveryCellIsFlatAndWellShaped) {
    ObjectLibrary library{scope.game.get()};
    ASSERT_GT(library.objectCount, 0u);
    for (std::uint32_t i = 0; i < library.objectCount; ++i) {
        const BoardObject& object = *library.objects[i];
        for (std::uint32_t d = 0; d < 4; ++d) {
            SCOPED_TRACE(::testing::Message() << std::string(object.name.begin(), object.name.end())
                                              << " division " << d);
            ASSERT_EQ(library.Build(static_cast<std::int32_t>(i), d), 1u);
            DivisionShape shape = MeasureDivision(library.board.cells, library.board.vertices);
            EXPECT_LE(shape.worstFlatness, FLATNESS_LIMIT) << "cell " << shape.leastFlatCell;
            EXPECT_GE(shape.smallestAngle, SMALLEST_ANGLE_LIMIT) << "cell " << shape.sharpestCell;
            EXPECT_LE(shape.mostNeighbours, MAX_NEIGHBOURS);
            EXPECT_GT(shape.smallestArea, 0.0);
        }
    }
}

TEST(CellShape, MeasuresFlatnessAnglesAndArea) {
    // A unit square, the same square with one corner lifted by a hundredth of
    // its diagonal, and a sliver triangle.
    const double lift = 0.01 * std::sqrt(2.0);
    std::vector<Point> points = {{0, 0, 0},    {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {1, 1, lift}, {0, 0, 0}, {1, 0, 0}, {0.5, 0.05, 0}};
    CellShape square = MeasureCell(points, {0, 1, 2, 3});
    EXPECT_NEAR(square.flatness, 0.0, 1e-15);
    EXPECT_NEAR(square.smallestAngle, 90.0, 1e-9);
    EXPECT_NEAR(square.area, 1.0, 1e-12);
    // Off its best plane by a quarter of the lift at each corner.
    CellShape bent = MeasureCell(points, {0, 1, 4, 3});
    EXPECT_NEAR(bent.flatness, 0.0025, 1e-5);
    CellShape sliver = MeasureCell(points, {5, 6, 7});
    EXPECT_NEAR(sliver.smallestAngle, std::atan(0.1) * 180 / M_PI, 1e-9);
    EXPECT_LT(sliver.smallestAngle, SMALLEST_ANGLE_LIMIT);
}

TEST_F(ShippedBoardsTest, ConvexBoardsFaceInwards) {
    // On a convex solid around the origin, an inward normal points back
    // towards the origin from every cell.
    const std::set<std::u16string> convex = {u"Tetrahedron",
                                             u"Cube",
                                             u"Octahedron",
                                             u"Icosahedron",
                                             u"Dodecahedron",
                                             u"Cuboctahedron",
                                             u"Soccer Ball",
                                             u"Snub Dodecahedron",
                                             u"Truncated Tetrahedron",
                                             u"Pentagonal Icositetrahedron",
                                             u"Disdyakis Triacontahedron",
                                             u"Hexagonal Antiprism",
                                             u"Geodesic Sphere",
                                             u"Geodesic Sphere 320",
                                             u"Goldberg Sphere 42",
                                             u"Hexagon Sphere"};
    ObjectLibrary library{scope.game.get()};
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

// Where a board point shows in the view: pixel x and y, for the game's turn
// and distance and the 45-degree projection over the whole drawing area.
std::array<double, 2> Shown(const Game& game, const VertexPosition& v) {
    const double* m = game.viewRotation;
    const double x = m[0] * v[0] + m[4] * v[1] + m[8] * v[2];
    const double y = m[1] * v[0] + m[5] * v[1] + m[9] * v[2];
    const double z = m[2] * v[0] + m[6] * v[1] + m[10] * v[2] - game.viewDistance;
    const double focal = 0.5 * viewHeight / std::tan(M_PI / 8.0);
    return {0.5 * viewWidth + focal * x / -z, 0.5 * viewHeight - focal * y / -z};
}

TEST_F(ShippedBoardsTest, EveryBoardIsSeenWholeAtTheStartAndAfterHomeInEveryShape) {
    ObjectLibrary library;
    ASSERT_GT(library.objectCount, 0u);
    const std::int32_t savedWidth = viewWidth, savedHeight = viewHeight, savedTop = viewTopCovered;
    struct Shape {
        std::int32_t width, height;
    };
    // The first run's window, a square, a wide and a tall one.
    const Shape shapes[] = {{500, 464}, {800, 800}, {1600, 700}, {500, 1000}};
    viewTopCovered = 32;
    for (std::uint32_t i = 0; i < library.objectCount; ++i) {
        const BoardObject& object = *library.objects[i];
        for (std::uint32_t division : {0u, 3u}) {
            ASSERT_EQ(library.Build(static_cast<std::int32_t>(i), division), 1u);
            Game game;
            game.board = &library.board;
            for (const Shape& shape : shapes) {
                SCOPED_TRACE(::testing::Message()
                             << std::string(object.name.begin(), object.name.end()) << " division "
                             << division << " in " << shape.width << "x" << shape.height);
                viewWidth = shape.width;
                viewHeight = shape.height;
                // At the start, and after Home from a turned and zoomed view.
                for (int pass = 0; pass < 2; ++pass) {
                    if (pass == 0) {
                        game.FitView();
                    } else {
                        game.TurnView(37.0, -52.0);
                        game.ZoomView(5);
                        game.ResetView();
                    }
                    double reach = 0.0;
                    for (const VertexPosition& v : library.board.vertices) {
                        const auto [x, y] = Shown(game, v);
                        ASSERT_GE(x, 0.0);
                        ASSERT_LE(x, viewWidth);
                        ASSERT_GE(y, viewTopCovered) << "under the status panel";
                        ASSERT_LE(y, viewHeight);
                        reach = std::max({reach, std::fabs(x - 0.5 * viewWidth),
                                          std::fabs(y - 0.5 * viewHeight)});
                    }
                    // Whole, and not lost in the middle either (an elongated solid
                    // seen along its length fills less than its bounding sphere).
                    const double room =
                        std::min(0.5 * viewWidth, 0.5 * viewHeight - viewTopCovered);
                    EXPECT_GT(reach, 0.4 * room);
                }
            }
        }
    }
    viewWidth = savedWidth;
    viewHeight = savedHeight;
    viewTopCovered = savedTop;
}

TEST_F(ShippedBoardsTest, EveryShippedBoardHasAFamilyAndAnImportedOneGoesToOthers) {
    ObjectLibrary library;
    std::set<BoardFamily> families;
    for (std::uint32_t i = 0; i < library.objectCount; ++i) {
        families.insert(FamilyOfBoard(library.objects[i]->name));
    }
    // Every family but Others holds a shipped board, and the Board menu's
    // submenus are never empty.
    EXPECT_EQ(families.size(), BOARD_FAMILY_COUNT);
    EXPECT_EQ(FamilyOfBoard(u"Cube"), BoardFamily::Platonic);
    EXPECT_EQ(FamilyOfBoard(u"Snub Cube"), BoardFamily::Archimedean);
    EXPECT_EQ(FamilyOfBoard(u"Hexagon Sphere"), BoardFamily::Spheres);
    EXPECT_EQ(FamilyOfBoard(u"cube"), BoardFamily::Others) << "names are matched exactly";
    EXPECT_EQ(FamilyOfBoard(u"My Import"), BoardFamily::Others);
}

}  // namespace
