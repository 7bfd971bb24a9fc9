#include <gtest/gtest.h>

#include "app/MouseInput.h"
#include "game/Game.h"
#include "render/ViewSize.h"
#include "tests/core/GameFixture.h"

namespace {
int At6(int row, int column) {
    return ((row + 6) % 6) * 6 + (column + 6) % 6;
}
}  // namespace

// The pick maps x / 10 to a cell, so the tests can aim by position.
class Mouse : public BasicGameFixture<Game> {
  protected:
    void SetUp() override {
        Use(QuadTorusBoard(6, 6));
        Arrange({At6(0, 0)});
        host.pick = [this] {
            game.selectedCell = game.mouseX / 10;
            return game.selectedCell;
        };
        viewWidth = 500;
        viewHeight = 432;
    }
    void TearDown() override {
        viewWidth = 500;
        viewHeight = 400;
        BasicGameFixture<Game>::TearDown();
    }
};

TEST_F(Mouse, ClickOpensOnReleaseAndSmallMovesDoNotDrag) {
    struct Case {
        int dx, dy;
        bool opens;
    };
    const Case cases[] = {{0, 0, true}, {1, 1, true}, {-1, 0, true}, {2, 0, false}, {0, -2, false}};
    for (const Case& c : cases) {
        Arrange({At6(0, 0)});
        game.dragging = 0;
        double before = game.viewRotation[0];
        LeftButtonDown(game, 150, 200, MOUSE_LEFT);
        EXPECT_TRUE(At(15).flags & CELL_PRESSED);
        EXPECT_EQ(game.face, FACE_PRESSED);
        MouseMove(game, static_cast<std::int16_t>(150 + c.dx),
                  static_cast<std::int16_t>(200 + c.dy), MOUSE_LEFT);
        EXPECT_FALSE(At(15).flags & CELL_PRESSED) << "any move with the button held releases";
        LeftButtonUp(game, static_cast<std::int16_t>(150 + c.dx),
                     static_cast<std::int16_t>(200 + c.dy), 0);
        EXPECT_EQ(Opened(15), c.opens) << c.dx << "," << c.dy;
        EXPECT_EQ(game.viewRotation[0] != before, !c.opens) << "a drag turns the view";
        EXPECT_EQ(game.dragging, 0u);
        EXPECT_EQ(game.mouseButtons, 0u);
    }
}

TEST_F(Mouse, ReleaseOutsideTheWindowLeavesTheDragOnUntilTheNextPress) {
    LeftButtonDown(game, 100, 100, MOUSE_LEFT);
    MouseMove(game, 120, 100, MOUSE_LEFT);
    ASSERT_EQ(game.dragging, 1u);
    // The release happened outside and was never delivered.
    LeftButtonDown(game, 150, 100, MOUSE_LEFT);
    EXPECT_EQ(game.dragging, 0u);
    EXPECT_FALSE(At(15).flags & CELL_PRESSED) << "the press only ends the old drag";
    LeftButtonUp(game, 150, 100, 0);
    EXPECT_TRUE(Opened(15));
}

TEST_F(Mouse, SecondButtonChordsAtOnceAndEitherReleaseEndsThePressedLook) {
    for (bool rightFirst : {false, true}) {
        Arrange({At6(0, 0)});
        if (rightFirst) {
            RightButtonDown(game, 220, 50, MOUSE_RIGHT);  // marks 22
            RightButtonUp(game, 220, 50, 0);
            RightButtonDown(game, 140, 50, MOUSE_RIGHT);              // a flag on 14 ...
            LeftButtonDown(game, 140, 50, MOUSE_LEFT | MOUSE_RIGHT);  // ... then the chord
        } else {
            LeftButtonDown(game, 140, 50, MOUSE_LEFT);
            RightButtonDown(game, 140, 50, MOUSE_LEFT | MOUSE_RIGHT);
        }
        EXPECT_EQ(game.face, FACE_PRESSED);
        bool pressed = false;
        for (int k = 0; k < At(14).neighbourCount; ++k) {
            pressed = pressed || (At(At(14).neighbours[k]).flags & CELL_PRESSED);
        }
        EXPECT_TRUE(pressed);
        if (rightFirst) {
            RightButtonUp(game, 140, 50, MOUSE_LEFT);
        } else {
            LeftButtonUp(game, 140, 50, MOUSE_RIGHT);
        }
        for (const Cell& cell : board.cells) {
            EXPECT_FALSE(cell.flags & CELL_PRESSED);
            EXPECT_FALSE(cell.IsOpened()) << "ending a chord opens nothing";
        }
        EXPECT_EQ(game.face, FACE_NORMAL);
    }
}

TEST_F(Mouse, RightPressMarksTheCellUnderTheMouse) {
    RightButtonDown(game, 70, 10, MOUSE_RIGHT);
    EXPECT_TRUE(At(7).IsFlagged());
    EXPECT_EQ(game.mouseButtons, MOUSE_RIGHT);
    RightButtonUp(game, 70, 10, 0);
    EXPECT_TRUE(At(7).IsFlagged());
}

TEST_F(Mouse, FaceResetOnlyWithNoButtonHeldAndAGameInProgress) {
    struct Case {
        std::uint32_t buttons, state, face, expected;
    };
    const Case cases[] = {{0, GAME_RUNNING, FACE_PRESSED, FACE_NORMAL},
                          {MOUSE_LEFT, GAME_RUNNING, FACE_PRESSED, FACE_PRESSED},
                          {0, 0, FACE_LOST, FACE_LOST},
                          {0, 0, FACE_WON, FACE_WON}};
    for (const Case& c : cases) {
        game.mouseButtons = c.buttons;
        game.state = c.state;
        game.face = c.face;
        host.calls.clear();
        ResetFace(game);
        EXPECT_EQ(game.face, c.expected);
        EXPECT_EQ(host.Has("face"), c.expected != c.face);
    }
}

TEST_F(Mouse, OnlyAPointerWithNoButtonHeldMarksItsCell) {
    MouseMove(game, 120, 80, 0);
    EXPECT_TRUE(game.hovering);
    EXPECT_EQ(game.hoverX, 120);
    EXPECT_EQ(game.hoverY, 80);
    EXPECT_EQ(game.hoverCell, game.CellAt(120, 80));
    LeftButtonDown(game, 120, 80, MOUSE_LEFT);
    EXPECT_FALSE(game.hovering);
    EXPECT_EQ(game.hoverCell, -1);
    MouseMove(game, 130, 80, MOUSE_LEFT);
    EXPECT_FALSE(game.hovering) << "a drag marks nothing";
    LeftButtonUp(game, 130, 80, 0);
    EXPECT_TRUE(game.hovering) << "marked again where the button came up";
    EXPECT_EQ(game.hoverX, 130);
    RightButtonDown(game, 130, 80, MOUSE_RIGHT);
    EXPECT_FALSE(game.hovering);
}
