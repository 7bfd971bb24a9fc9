#include <gtest/gtest.h>

#include <cmath>

#include "game/Game.h"
#include "support/TestBoards.h"
#include "tests/render/ViewFixture.h"

namespace {

class ViewControlTest : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        board = CubeBoard();
        // Normals into the solid, as the builder makes them.
        for (Cell& cell : board.cells) {
            for (int axis = 0; axis < 3; ++axis)
                cell.normal[axis] = -cell.centre[axis];
        }
        game->board = &board;
    }
    // Where a board point lies in eye coordinates (before the distance).
    std::array<double, 3> Turned(double x, double y, double z) const {
        const double* m = game->viewRotation;
        return {m[0] * x + m[4] * y + m[8] * z, m[1] * x + m[5] * y + m[9] * z,
                m[2] * x + m[6] * y + m[10] * z};
    }

    Board board;
};

TEST_F(ViewControlTest, TheWheelZoomsWithinBoundsThatKeepTheSolidBetweenThePlanes) {
    const double radius = std::sqrt(3.0);
    EXPECT_TRUE(game->ZoomView(1));
    EXPECT_LT(game->viewDistance, START_VIEW_DISTANCE);
    struct Case {
        int steps;
    };
    for (const Case& c : {Case{200}, Case{-200}}) {
        SCOPED_TRACE(c.steps);
        game->ZoomView(c.steps);
        // Every point of the solid stays between the near and far planes.
        EXPECT_GT(game->viewDistance - radius, game->nearDistance);
        EXPECT_LT(game->viewDistance + radius, game->farDistance);
        EXPECT_FALSE(game->ZoomView(c.steps)) << "the bound gave way";
    }
    // The background sphere, grown with the distance, still fits as well.
    EXPECT_LT(game->viewDistance * (1.0 + SPHERE_RADIUS / START_VIEW_DISTANCE), game->farDistance);
    EXPECT_GT(game->viewDistance, START_VIEW_DISTANCE);
    EXPECT_FALSE(game->ZoomView(0));
}

TEST_F(ViewControlTest, ASolidTooLargeForThePlanesKeepsItsDistance) {
    for (VertexPosition& v : board.vertices) {
        for (double& c : v)
            c *= 4.0;
    }
    EXPECT_FALSE(game->ZoomView(3));
    EXPECT_EQ(game->viewDistance, START_VIEW_DISTANCE);
}

TEST_F(ViewControlTest, ArrowTurnsMoveTheFacingSideTheWayTheyPoint) {
    ASSERT_TRUE(game->TurnView(10.0, 0.0));
    auto front = Turned(0, 0, 1);
    EXPECT_NEAR(front[0], std::sin(10.0 * M_PI / 180), 1e-12);
    EXPECT_NEAR(front[1], 0.0, 1e-12);
    ASSERT_TRUE(game->ResetView());
    ASSERT_TRUE(game->TurnView(0.0, 10.0));
    front = Turned(0, 0, 1);
    EXPECT_NEAR(front[1], std::sin(10.0 * M_PI / 180), 1e-12);
    EXPECT_NEAR(front[0], 0.0, 1e-12);
    // Drawing and picking stay in step: the inverse is kept, and the next
    // drag starts from the turned board.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(game->dragStartRotation[i], game->viewRotation[i]);
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += game->viewInverse[4 * k + row] * game->viewRotation[4 * column + k];
            EXPECT_NEAR(sum, row == column ? 1.0 : 0.0, 1e-12);
        }
    }
}

TEST_F(ViewControlTest, ResetBringsBackTheStartOrientationAndDistance) {
    Game fresh;
    game->mouseX = 100;
    game->mouseY = 100;
    game->RotateView(300, 250);
    game->TurnView(30.0, -20.0);
    game->ZoomView(4);
    ASSERT_TRUE(game->ResetView());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(game->viewRotation[i], fresh.viewRotation[i]) << i;
        EXPECT_EQ(game->viewInverse[i], fresh.viewInverse[i]) << i;
        EXPECT_EQ(game->dragStartRotation[i], fresh.dragStartRotation[i]) << i;
    }
    // The distance is the one that shows the whole solid in this view.
    EXPECT_EQ(game->viewDistance, game->FitDistance());
    EXPECT_TRUE(game->viewFitted);
}

TEST_F(ViewControlTest, TheMarkFollowsTheCellUnderTheRestingPointer) {
    // The front face of the cube (z = 1) lies under the middle of the view.
    const std::int32_t front = 1;
    EXPECT_TRUE(game->HoverAt(250, 216));
    EXPECT_EQ(game->hoverCell, front);
    EXPECT_EQ(game->selectedCell, -1) << "a resting pointer is no click";
    EXPECT_FALSE(game->HoverAt(251, 217)) << "the same cell";
    // Turned a quarter round, another face is under the resting pointer.
    EXPECT_TRUE(game->TurnView(90.0, 0.0));
    EXPECT_NE(game->hoverCell, front);
    EXPECT_GE(game->hoverCell, 0);
    EXPECT_TRUE(game->ResetView());
    EXPECT_EQ(game->hoverCell, front);
    game->viewDistance = START_VIEW_DISTANCE;
    game->RefreshHover();
    EXPECT_FALSE(game->HoverAt(2, 2)) << "the front face fills the view to its corner";
    EXPECT_EQ(game->hoverCell, front);
    game->ZoomView(-200);
    EXPECT_EQ(game->hoverCell, -1) << "zoomed out, the corner of the view is beside the solid";
    game->HoverAt(250, 216);
    EXPECT_TRUE(game->ClearHover());
    EXPECT_EQ(game->hoverCell, -1);
    EXPECT_FALSE(game->ClearHover());
}

// The cube's faces: 0 back (z = -1), 1 front, 2 bottom, 3 top, 4 left, 5 right.
TEST_F(ViewControlTest, TheCursorWalksToTheNeighbourOnTheScreenSideAndTheViewFollows) {
    ASSERT_TRUE(game->CursorOn());
    EXPECT_EQ(game->cursorCell, 1) << "the cell in the middle of the view";
    EXPECT_FALSE(game->CursorOn()) << "already on";
    ASSERT_TRUE(game->MoveCursor(1.0, 0.0));
    EXPECT_EQ(game->cursorCell, 5);
    // The right face came round to within the follow angle of the front.
    const auto right = Turned(1, 0, 0);
    EXPECT_GT(right[2], std::cos(20.0 * M_PI / 180.0));
    EXPECT_GT(right[0], 0.0) << "turned only as far as needed";
    ASSERT_TRUE(game->MoveCursor(0.0, 1.0));
    EXPECT_EQ(game->cursorCell, 3) << "up from the right face is the top";
    // N turns its cell all the way to the front.
    ASSERT_TRUE(game->CursorTo(0, true));
    const auto back = Turned(0, 0, -1);
    EXPECT_NEAR(back[2], 1.0, 1e-9);
    EXPECT_TRUE(game->CursorOff());
    EXPECT_EQ(game->cursorCell, -1);
    EXPECT_FALSE(game->CursorOff());
}

TEST_F(ViewControlTest, TheNextCellToWorkOnIsClosedOrANumberWithClosedNeighbours) {
    EXPECT_EQ(game->NextWorkCell(-1), 0);
    EXPECT_EQ(game->NextWorkCell(5), 0) << "round from the last cell to the first";
    for (std::size_t i = 0; i < 5; ++i) {
        board.cells[i].flags = CELL_OPENED;
    }
    board.cells[1].flags = CELL_OPENED | 1;  // the front counts the right face
    board.cells[5].flags = CELL_QUESTION;    // closed, and no flag
    EXPECT_FALSE(game->IsFinishedNumber(1));
    EXPECT_EQ(game->NextWorkCell(-1), 1) << "the number whose neighbour is still closed";
    EXPECT_EQ(game->NextWorkCell(1), 5) << "then the closed cell";
    EXPECT_EQ(game->NextWorkCell(5), 1);
    board.cells[5].flags = CELL_FLAG;
    EXPECT_TRUE(game->IsFinishedNumber(1));
    EXPECT_FALSE(game->IsFinishedNumber(0)) << "an opened cell without a number is none";
    EXPECT_EQ(game->NextWorkCell(-1), -1) << "every cell settled, every number finished";
}

}  // namespace
