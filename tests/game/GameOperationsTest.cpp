#include <gtest/gtest.h>

#include "game/Game.h"
#include "support/RecordingHost.h"
#include "support/TestBoards.h"

// What the Game adds to the rules and the view it joins.
class GameOperations : public ::testing::Test {
  protected:
    void SetUp() override {
        board = QuadTorusBoard(6, 6);
        game.board = &board;
        game.host = &host;
        game.NewGame();
        host.calls.clear();
        host.frameRequests = 0;
    }

    Board board;
    RecordingHost host;
    Game game;
};

// A press or a chord may begin a drag, which must turn from the view as it is
// then, not from where the last drag left off.
TEST_F(GameOperations, PressAndChordKeepTheTurnADragStartsFrom) {
    struct Case {
        const char* what;
        void (*act)(Game&);
    };
    const Case cases[] = {
        {"press", [](Game& g) { g.PressCell(); }},
        {"chord", [](Game& g) { g.Chord(7); }},
        {"chord outside the board", [](Game& g) { g.Chord(-1); }},
    };
    for (const Case& c : cases) {
        game.viewRotation[1] = 0.5;
        game.dragStartRotation[1] = 0.0;
        host.pickResult = 8;
        c.act(game);
        EXPECT_EQ(game.dragStartRotation[1], 0.5) << c.what;
    }
}

TEST_F(GameOperations, ADragStepTurnsTheBoardAndAsksForAFrame) {
    game.mouseX = 100;
    game.RotateView(140, 0);
    EXPECT_GT(host.frameRequests, 0);
    EXPECT_NE(game.viewRotation[0], 1.0);
    EXPECT_EQ(game.mouseX, 140);
}

TEST_F(GameOperations, PickingStoresTheCellUnderThePointer) {
    game.mouseX = 250;
    game.mouseY = 200;
    const std::int32_t picked = game.PickCell();
    EXPECT_EQ(picked, game.CellAt(250, 200));
    EXPECT_EQ(game.selectedCell, picked);

    Game idle;
    idle.selectedCell = 5;
    EXPECT_EQ(idle.PickCell(), -1);
    EXPECT_EQ(idle.selectedCell, 5) << "no board in play: nothing is picked or stored";
}
