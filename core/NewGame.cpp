/*
 * Starts a game, either on a new deal or on a given one dealt again. Both ways run ClearForDeal,
 * obtain a DealStep and pass it to StartDeal, which resets the counters, the score and the
 * message. A deal that still waits for its first cell gets no board value there.
 */
#include <algorithm>

#include "core/MinePlacement.h"
#include "core/Rules.h"

DealRules Rules::ChosenRules(const StoredSettings& settings) {
    // No-guess wins when both settings are on.
    if (settings.noGuess != 0) {
        return DealRules::NoGuess;
    }
    return settings.safeStart != 0 ? DealRules::SafeStart : DealRules::Classic;
}

namespace {

// What every deal shares: the counters, the message line and the clock.
void StartDeal(PlayState& play, const DealStep& step) {
    play.deal = step.deal;
    play.mineTotal = step.mines;
    play.minesLeft = static_cast<std::int32_t>(step.mines);
    play.hintTaken = false;
    play.dealTyped = false;
    play.score = GameScore{};
    play.score.boardName = play.boardName;
    if (!WaitsForStart(play.deal)) {
        play.score.boardValue = BoardValue(*play.board);
        play.score.boardValueKnown = true;
    }
    Rules::ClearHint(play);
    play.message.Clear();
    play.host->ShowMessage();
    play.host->StartClockTimer();
    play.host->RedrawCounter();
    play.host->RedrawFace();
    play.host->RedrawClock();
    Rules::PlaySample(play, gameSample, true);
}

// The state of a fresh deal; false when the board is not ready.
bool ClearForDeal(PlayState& play) {
    Rules::LetGo(play);
    // Reset before the board is checked, so a false return still leaves state, face and clock
    // changed.
    play.state = GAME_RUNNING | GAME_WAITING;
    play.paused = false;
    play.face = FACE_NORMAL;
    play.clock = 0;
    if (play.board == nullptr) {
        return false;
    }
    play.board->animationStart = play.host->MillisecondClock();
    play.board->animation = ANIM_NEW_GAME;
    play.host->RequestFrame();
    if (!play.board->IsReady()) {
        return false;
    }
    play.host->RebuildAtlas();
    for (Cell& cell : play.board->cells) {
        cell.flags = CELL_FRESH;
    }
    return true;
}

}  // namespace

std::uint32_t Rules::NewGame(PlayState& play) {
    if (!ClearForDeal(play)) {
        return 0;
    }
    StartDeal(play,
              BeginDeal(*play.board, play.random, ChosenRules(play), play.level, play.division));
    return 1;
}

std::uint32_t Rules::DealAgain(PlayState& play, const Deal& again, bool openStart) {
    // Every refusal comes before ClearForDeal, so a deal that does not fit leaves the game in play
    // as it was.
    if (play.board == nullptr || !play.board->IsReady() || again.level != play.level ||
        again.division != play.division) {
        return 0;
    }
    const std::uint32_t count = std::min<std::uint32_t>(
        play.board->cellCount, static_cast<std::uint32_t>(play.board->cells.size()));
    if (again.start >= 0 && static_cast<std::uint32_t>(again.start) >= count) {
        return 0;
    }
    ClearForDeal(play);
    DealStep step;
    step.deal = again;
    step.mines = MineCountFor(count, again.level);
    if (!WaitsForStart(again)) {
        // The count LayDeal returns replaces the computed one, and StartDeal takes mineTotal and
        // minesLeft from it.
        step.mines = LayDeal(*play.board, again, step.mines);
    }
    StartDeal(play, step);
    // StartDeal sets this to false, so it must be set after that call.
    play.dealTyped = true;
    if (openStart && again.rules != DealRules::Classic && again.start >= 0) {
        OpenCell(play, again.start);
        // A state of 0 means the opening already ended the game, and that must stand.
        if (play.state != 0) {
            play.state = GAME_RUNNING | GAME_WAITING;
        }
        // The game's own clicks and time start with the player's.
        const GameScore dealt = play.score;
        // Copied after OpenCell, so a board value that became known during the opening is kept
        // while the rest of the score starts over.
        play.score = GameScore{};
        play.score.boardName = dealt.boardName;
        play.score.boardValue = dealt.boardValue;
        play.score.boardValueKnown = dealt.boardValueKnown;
    }
    return 1;
}
