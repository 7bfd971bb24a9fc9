/*
 * Answers a request for a hint and takes a shown one back. TakeHint first clears the hint that
 * stood before, leaves its reason in play.message and returns 1 only when the hint names a move.
 * ClearHint does nothing unless hintShown is set, so it can be called at any time.
 */
#include "core/Rules.h"

std::uint32_t Rules::TakeHint(PlayState& play) {
    // A paused game shows nothing to reason about and takes no action.
    if (play.paused) {
        return 0;
    }
    ClearHint(play);
    play.message.Clear();
    bool move = false;
    if (play.state == 0 || play.board == nullptr || !play.board->HasCells()) {
        play.message.Add(u"HINT_GAME_OVER");
    } else if (WaitsForStart(play.deal)) {
        play.message.Add(u"HINT_FIRST_SAFE");
    } else {
        play.hint = FindHint(*play.board, play.mineTotal);
        play.message = HintReason(play.hint, *play.board);
        move = play.hint.kind == Hint::Kind::Open || play.hint.kind == Hint::Kind::Flag ||
               play.hint.kind == Hint::Kind::WrongFlag;
    }
    if (move) {
        if (!play.hintTaken && !play.dealTyped) {
            play.message.Add(u"HINT_NO_BEST_TIME");
        }
        // Set after the test above, so the notice is added at most once a deal; StartDeal resets
        // it.
        play.hintTaken = true;
    }
    play.hintShown = true;
    play.host->ShowMessage();
    play.host->RequestFrame();
    return move ? 1 : 0;
}

void Rules::ClearHint(PlayState& play) {
    if (!play.hintShown) {
        return;
    }
    play.hintShown = false;
    play.hint = Hint{};
    play.message.Clear();
    play.host->ShowMessage();
    play.host->RequestFrame();
}
