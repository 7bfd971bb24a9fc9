#include "app/KeyboardPlay.h"

#include "app/MouseInput.h"
#include "game/Game.h"

namespace {

// One arrow press turns the solid by this much at the start distance.
constexpr double TURN_STEP_DEGREES = 10.0;

bool Turn(Game& game, double right, double up) {
    const double scale = game.TurnScale();
    return game.TurnView(right * TURN_STEP_DEGREES * scale, up * TURN_STEP_DEGREES * scale);
}

bool Arrow(Game& game, double right, double up, bool shift) {
    if (shift || game.cursorCell < 0) {
        return Turn(game, right, up);
    }
    return game.MoveCursor(right, up);
}

bool OpenOrChord(Game& game) {
    const std::int32_t cell = game.cursorCell;
    const bool opened = game.board != nullptr && cell >= 0 &&
                        game.board->cells[static_cast<std::size_t>(cell)].IsOpened();
    bool acted = false;
    if (opened) {
        acted = game.Chord(cell) != 0;
        // A key has no release: what the chord pressed goes up at once.
        game.ReleaseCells();
    } else {
        acted = game.OpenCell(cell) != 0;
    }
    ResetFace(game);
    return acted;
}

}  // namespace

bool PressPlayKey(Game& game, PlayKey key, bool shift) {
    switch (key) {
        case PlayKey::Left:
            return Arrow(game, -1.0, 0.0, shift);
        case PlayKey::Right:
            return Arrow(game, 1.0, 0.0, shift);
        case PlayKey::Up:
            return Arrow(game, 0.0, 1.0, shift);
        case PlayKey::Down:
            return Arrow(game, 0.0, -1.0, shift);
        case PlayKey::Cursor:
            return game.cursorCell >= 0 ? game.CursorOff() : game.CursorOn();
        case PlayKey::Next: {
            const std::int32_t next = game.NextWorkCell(game.cursorCell);
            return next >= 0 ? game.CursorTo(next, true) : false;
        }
        default:
            break;
    }
    // The first cell key only shows where the cursor is, so that nothing is
    // opened or flagged that the player has not seen marked.
    if (game.cursorCell < 0) {
        return game.CursorOn();
    }
    switch (key) {
        case PlayKey::Open:
            return OpenOrChord(game);
        case PlayKey::Flag: {
            const bool acted = game.MarkCell(game.cursorCell) != 0;
            ResetFace(game);
            return acted;
        }
        case PlayKey::Chord: {
            const bool acted = game.Chord(game.cursorCell) != 0;
            game.ReleaseCells();
            ResetFace(game);
            return acted;
        }
        default:
            return false;
    }
}
