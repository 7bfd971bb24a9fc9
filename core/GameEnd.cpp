#include "core/Rules.h"

namespace {

// Every win shows its scores on the message line, best time or not.
void ShowScores(PlayState& play) {
    const GameScore& score = play.score;
    const std::uint64_t time = ScoreMilliseconds(score, 0);
    play.message.Clear();
    play.message.AddCounted(
        u"MESSAGE_WON",
        {DecimalText(time, 3), NumberText(score.boardValue),
         DecimalText(BoardValueRate(score.boardValue, time), 3), NumberText(score.clicks),
         NumberText(Efficiency(score.boardValue, score.clicks))},
        {u"", u"", u"", u"COUNT_CLICKS"}, true);
    play.host->ShowMessage();
}

}  // namespace

void Rules::CheckEnd(PlayState& play) {
    if (play.board == nullptr || !play.board->HasCells() || play.state == 0 ||
        WaitsForStart(play.deal)) {
        return;
    }
    // Won when every safe cell is open and every mine flagged: a flag on a
    // safe cell is a mistake, not a cell done.
    for (const Cell& cell : play.board->cells) {
        if (cell.IsMine() ? !cell.IsFlagged() : !cell.IsOpened()) {
            return;
        }
    }
    play.state = 0;
    play.face = FACE_WON;
    StopScoreTime(play.score, play.host->MillisecondClock());
    play.host->SampleStop(gameSample);
    PlaySample(play, victorySample, false);
    play.host->RedrawFace();
    play.mouseButtons = 0;
    RecordEnd(play, true);
    ShowScores(play);
    if (play.hintTaken || play.dealTyped || play.watching) {
        return;
    }
    // Each set of rules keeps lists of its own; the deal's are the ones it
    // was won under (a no-guess search that found nothing dealt a safe start).
    if (play.bestRules != play.deal.rules) {
        play.bestRules = play.deal.rules;
        play.host->ReloadBestTimes();
    }
    if (play.clock < play.bestTimes[BEST_TIMES_COUNT - 1]) {
        play.host->ShowWinnerDialog();
        play.host->PostCommand(COMMAND_HIGH_SCORES);
    }
}

void Rules::RecordEnd(PlayState& play, bool won) {
    if (play.watching) {
        return;
    }
    GameRecord record;
    record.boardName = play.score.boardName;
    record.division = play.deal.division;
    record.level = play.deal.level;
    record.rules = play.deal.rules;
    record.won = won;
    record.ranked = !play.hintTaken && !play.dealTyped;
    record.milliseconds = ScoreMilliseconds(play.score, play.host->MillisecondClock());
    record.boardValue = play.score.boardValue;
    record.clicks = play.score.clicks;
    play.host->RecordGame(record);
}

void Rules::LetGo(PlayState& play) {
    if (!InPlay(play)) {
        return;
    }
    StopScoreTime(play.score, play.host->MillisecondClock());
    play.state = 0;
    RecordEnd(play, false);
}

void Rules::HoldTime(PlayState& play, bool hold) {
    // A dialog closing over a paused game leaves it paused.
    if (!hold && play.paused) {
        return;
    }
    HoldScoreTime(play.score, play.host->MillisecondClock(), hold);
}

bool Rules::InPlay(const PlayState& play) {
    return (play.state & GAME_RUNNING) != 0 && (play.state & GAME_WAITING) == 0;
}

bool Rules::SetPaused(PlayState& play, bool on) {
    if (play.paused == on || (on && !InPlay(play))) {
        return false;
    }
    play.paused = on;
    HoldTime(play, on);
    // Whatever was pressed goes up: the board is hidden until the resume.
    if (on && play.board != nullptr) {
        for (Cell& cell : play.board->cells) {
            cell.flags &= static_cast<std::uint16_t>(~CELL_PRESSED);
        }
    }
    play.host->ShowMessage();
    play.host->RequestFrame();
    return true;
}

void Rules::Tick(PlayState& play) {
    if (InPlay(play) && !play.paused) {
        play.clock = play.clock < CLOCK_LIMIT ? play.clock + 1 : CLOCK_LIMIT;
        play.host->RedrawClock();
    }
}
