#include <gtest/gtest.h>

#include <functional>

#include "tests/core/GameFixture.h"

// The view is drawn only when asked: every change of what it shows must ask,
// and what changes nothing on it must not.
class FrameRequests : public GameFixture {
  protected:
    void SetUp() override { Use(QuadTorusBoard(6, 6)); }
};

namespace {
int At6(int row, int column) {
    return ((row + 6) % 6) * 6 + (column + 6) % 6;
}
}  // namespace

TEST_F(FrameRequests, EveryChangeOfTheBoardOrTheTurnAsksAndNothingElseDoes) {
    struct Case {
        const char* what;
        std::function<void(PlayState&, RecordingHost&)> act;
        bool asks;
    };
    const Case cases[] = {
        {"a new game", [](PlayState& g, RecordingHost&) { Rules::NewGame(g); }, true},
        {"opening a cell", [](PlayState& g, RecordingHost&) { Rules::OpenCell(g, At6(3, 3)); },
         true},
        {"opening a mine", [](PlayState& g, RecordingHost&) { Rules::OpenCell(g, At6(0, 0)); },
         true},
        {"a flag", [](PlayState& g, RecordingHost&) { Rules::MarkCell(g, At6(2, 2)); }, true},
        {"a press",
         [](PlayState& g, RecordingHost& h) {
             h.pickResult = At6(2, 2);
             Rules::PressCell(g);
         },
         true},
        {"a chord", [](PlayState& g, RecordingHost&) { Rules::Chord(g, At6(2, 2)); }, true},
        {"a release",
         [](PlayState& g, RecordingHost&) {
             g.selectedCell = At6(2, 2);
             Rules::ReleaseCells(g);
         },
         true},
        {"a press on the background", [](PlayState& g, RecordingHost&) { Rules::PressCell(g); },
         false},
        {"opening outside the board", [](PlayState& g, RecordingHost&) { Rules::OpenCell(g, 36); },
         false},
        {"an action after the loss",
         [](PlayState& g, RecordingHost&) {
             g.state = 0;
             Rules::MarkCell(g, At6(2, 2));
         },
         false},
        // The clock is the panel's: its tick repaints the clock, not the view.
        {"a clock tick",
         [](PlayState& g, RecordingHost&) {
             g.state = GAME_RUNNING;
             Rules::Tick(g);
         },
         false},
    };
    for (const Case& c : cases) {
        Arrange({At6(0, 0)});
        host.frameRequests = 0;
        host.pickResult = -1;
        c.act(game, host);
        EXPECT_EQ(host.frameRequests > 0, c.asks) << c.what;
    }
}

// A victory's dialog is modal: the winning board must already be due, or the
// dialog would open over the board as it was before the last click.
TEST_F(FrameRequests, TheWinningBoardIsDueBeforeTheWinnerDialogOpens) {
    struct WinnerHost : RecordingHost {
        void ShowWinnerDialog() override {
            RecordingHost::ShowWinnerDialog();
            requestsAtDialog = frameRequests;
        }
        int requestsAtDialog = -1;
    } winnerHost;
    game.host = &winnerHost;
    Arrange({At6(0, 0)});
    At(At6(0, 0)).flags |= CELL_FLAG;
    game.bestTimes[9] = 999;
    // The flood fill from a far zero cell opens the last cells and wins inside it.
    Rules::OpenCell(game, At6(3, 3));
    ASSERT_EQ(game.face, FACE_WON);
    EXPECT_GT(winnerHost.requestsAtDialog, 0);
}
