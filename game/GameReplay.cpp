/*
 * Feeds the recorder while a game is played and carries the steps of a replay back into the Game.
 * A deal begins the recording, an action that did something is added through Recorded, and the
 * action that leaves state at 0 finishes it and hands it to the host. While watching is set
 * nothing is added, although replayed steps run through the same OpenCell, MarkCell and Chord.
 */
#include <algorithm>

#include "game/Game.h"
#include "render/ViewState.h"

namespace {

// The turn's 3 x 3 block, column by column, out of the column-major 4 x 4
// matrix and back.
void TakeBlock(const double matrix[16], double block[9]) {
    // Column 1, row 2 is matrix[6] and goes to block[5]; the fourth entry of a matrix column is
    // passed over.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            block[3 * column + row] = matrix[4 * column + row];
        }
    }
}

void PutBlock(const double block[9], double matrix[16]) {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            matrix[4 * column + row] = block[3 * column + row];
        }
    }
}

}  // namespace

void Game::BeginRecording() {
    bestReplay = false;
    if (board == nullptr || !board->IsReady()) {
        recorder.Stop();
        return;
    }
    double block[9];
    TakeBlock(viewRotation, block);
    recorder.Begin(boardName, deal, marks, board->cellCount, block, viewDistance,
                   host->MillisecondClock());
}

void Game::RecordView() {
    if (!recorder.Recording() || watching) {
        return;
    }
    double block[9];
    TakeBlock(viewRotation, block);
    recorder.View(block, viewDistance, host->MillisecondClock());
}

std::uint32_t Game::Recorded(ReplayStepKind kind, std::int32_t cell, std::uint32_t acted) {
    if (acted == 0 || watching || !recorder.Recording()) {
        return acted;
    }
    // A turn that no frame has shown yet came before the action.
    RecordView();
    recorder.Action(kind, cell, deal, host->MillisecondClock());
    // The rules ran before this call, as its argument, so state is already the one after the
    // action.
    if (state == 0) {
        host->GameRecorded(recorder.Finish(clock), bestReplay);
    }
    return acted;
}

void Game::StartWatching() {
    watching = true;
    recorder.Stop();
}

void Game::PlayReplayStep(const ReplayStep& step, std::uint32_t replayMarks) {
    switch (step.kind) {
        case ReplayStepKind::View:
            PutBlock(step.rotation, viewRotation);
            viewDistance = step.distance;
            // The distance now comes from the replay, so the view must not count as fitted, or
            // FollowView would move it.
            viewFitted = false;
            Render::UpdateViewInverse(*this);
            Render::KeepDragStart(*this);
            host->RequestFrame();
            break;
        case ReplayStepKind::Open:
            OpenCell(step.cell);
            break;
        case ReplayStepKind::Mark: {
            // Marks cycle as they did in the game, whatever the player's
            // setting is now.
            const std::uint32_t kept = marks;
            marks = replayMarks;
            MarkCell(step.cell);
            marks = kept;
            break;
        }
        case ReplayStepKind::Chord:
            Chord(step.cell);
            break;
    }
}
