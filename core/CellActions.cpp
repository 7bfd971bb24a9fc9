#include <algorithm>
#include <vector>

#include "core/Rules.h"

namespace {

// Preconditions common to every action, then the first-action step.
bool BeginAction(PlayState& play, std::int32_t index) {
    if (play.board == nullptr || !play.board->HasCells()) {
        return false;
    }
    if (index < 0 || static_cast<std::uint32_t>(index) >= play.board->cellCount ||
        play.state == 0 || play.paused) {
        return false;
    }
    // Every accepted action may change what a cell or the board shows. Asked
    // for before the change, the frame still follows it (frames are drawn
    // from the event loop), and it is due before a victory's dialog opens,
    // so the winning board shows behind the dialog.
    play.host->RequestFrame();
    if ((play.state & GAME_WAITING) != 0) {
        play.state &= ~GAME_WAITING;
        StartScoreTime(play.score, play.host->MillisecondClock());
        play.board->animation = ANIM_NORMAL;
        for (Cell& cell : play.board->cells) {
            cell.flags &= static_cast<std::uint16_t>(~CELL_FRESH);
        }
    }
    return true;
}

void Lose(PlayState& play, Cell& cell) {
    play.host->SampleStop(gameSample);
    Rules::PlaySample(play, destroySample, false);
    cell.flags |= CELL_EXPLODED;
    for (Cell& other : play.board->cells) {
        if (other.IsOpened()) {
            continue;
        }
        if (other.IsMine() ? !other.IsFlagged() : other.IsFlagged()) {
            other.flags |= CELL_OPENED;
        }
    }
    play.host->StopClockTimer();
    StopScoreTime(play.score, play.host->MillisecondClock());
    play.state = 0;
    play.face = FACE_LOST;
    play.host->RedrawFace();
    Rules::RecordEnd(play, false);
    play.board->animationStart = play.host->MillisecondClock();
    play.board->animation = ANIM_EXPLODING;
}

// Every open, mark and chord the player makes on a cell of a game not over
// is a click, whether or not it changes anything.
void CountClick(PlayState& play) {
    ++play.score.clicks;
    play.score.idleMarkCell = -1;
}

void FloodFrom(PlayState& play, std::int32_t root);

// The safe rules lay the mines at the first opening, around the cell opened.
void LayAround(PlayState& play, std::int32_t index) {
    DealStep step = CompleteDeal(*play.board, play.deal, static_cast<std::uint16_t>(index),
                                 play.dealTyped ? nullptr : &play.random);
    play.deal = step.deal;
    std::int32_t flags = 0;
    for (const Cell& cell : play.board->cells) {
        flags += cell.IsFlagged() ? 1 : 0;
    }
    play.mineTotal = step.mines;
    play.minesLeft = static_cast<std::int32_t>(step.mines) - flags;
    play.score.boardValue = BoardValue(*play.board);
    play.score.boardValueKnown = true;
    if (step.noGuessMissed) {
        play.message.Clear();
        play.message.Add(u"MESSAGE_NO_GUESS_MISSED");
        play.host->ShowMessage();
    }
}

std::uint32_t OpenBegun(PlayState& play, std::int32_t index);

// An open that is no click of its own: a cell a chord opens.
std::uint32_t OpenAt(PlayState& play, std::int32_t index) {
    return BeginAction(play, index) ? OpenBegun(play, index) : 0;
}

}  // namespace

std::uint32_t Rules::OpenCell(PlayState& play, std::int32_t index) {
    if (!BeginAction(play, index)) {
        return 0;
    }
    CountClick(play);
    return OpenBegun(play, index);
}

namespace {

// The open of an accepted action.
std::uint32_t OpenBegun(PlayState& play, std::int32_t index) {
    play.selectedCell = index;
    Rules::ClearHint(play);
    Cell& cell = play.board->cells[static_cast<std::uint32_t>(index)];
    if (!cell.IsOpened()) {
        if (cell.IsFlagged()) {
            return 0;
        }
        if (WaitsForStart(play.deal)) {
            LayAround(play, index);
        }
        if (cell.IsMine()) {
            Lose(play, cell);
        } else {
            cell.flags |= CELL_OPENED;
            if (cell.Count() == 0) {
                FloodFrom(play, index);
            }
        }
    }
    Rules::CheckEnd(play);
    play.host->RedrawCounter();
    return 1;
}

// The flood fill opens exactly the cells, in exactly the order, that opening
// each closed neighbour of a zero cell recursively in ascending index would.
// An explicit stack stands in for the recursion, which could nest 65,535 deep.
// The end check runs once instead of after every cell: it can only succeed
// when the last closed, unflagged cell has been opened, so it is run at that
// moment, and every call the recursion would make after a victory is a no-op.
void FloodFrom(PlayState& play, std::int32_t root) {
    std::uint32_t closedUnflagged = 0;
    bool everyMineFlagged = true;
    for (const Cell& cell : play.board->cells) {
        if (!cell.IsOpened() && !cell.IsFlagged()) {
            ++closedUnflagged;
        }
        if (cell.IsMine() && !cell.IsFlagged()) {
            everyMineFlagged = false;
        }
    }
    struct Frame {
        std::uint16_t cell;
        std::uint8_t next;
        bool openedLast;
    };
    std::vector<Frame> stack;
    stack.push_back({static_cast<std::uint16_t>(root), 0, closedUnflagged == 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const Cell& cell = play.board->cells[frame.cell];
        if (cell.Count() == 0 && frame.next < cell.neighbourCount) {
            std::uint16_t neighbour = cell.neighbours[frame.next++];
            Cell& next = play.board->cells[neighbour];
            if (next.IsOpened() || play.state == 0) {
                continue;
            }
            play.selectedCell = neighbour;
            if (next.IsFlagged()) {
                continue;
            }
            if (next.IsMine()) {
                // Only a board whose counts were tampered with gets here.
                Lose(play, next);
                continue;
            }
            next.flags |= CELL_OPENED;
            --closedUnflagged;
            stack.push_back({neighbour, 0, closedUnflagged == 0});
            continue;
        }
        bool openedLast = frame.openedLast;
        stack.pop_back();
        if (openedLast && everyMineFlagged) {
            Rules::CheckEnd(play);
        }
    }
}

}  // namespace

std::uint32_t Rules::MarkCell(PlayState& play, std::int32_t index) {
    if (!BeginAction(play, index)) {
        return 0;
    }
    CountClick(play);
    Rules::ClearHint(play);
    Cell& cell = play.board->cells[static_cast<std::uint32_t>(index)];
    if (!cell.IsOpened()) {
        if (cell.IsFlagged()) {
            cell.flags &= static_cast<std::uint16_t>(~CELL_FLAG);
            if (play.marks == 1) {
                cell.flags |= CELL_QUESTION;
            }
            ++play.minesLeft;
            play.host->RedrawCounter();
        } else if ((cell.flags & CELL_QUESTION) != 0) {
            cell.flags &= static_cast<std::uint16_t>(~CELL_QUESTION);
        } else {
            cell.flags |= CELL_FLAG;
            --play.minesLeft;
            play.host->RedrawCounter();
        }
    } else {
        play.score.idleMarkCell = index;
    }
    Rules::CheckEnd(play);
    play.selectedCell = index;
    play.host->RedrawFace();
    return 1;
}

std::uint32_t Rules::Chord(PlayState& play, std::int32_t index) {
    if (!BeginAction(play, index)) {
        return 0;
    }
    // Begun with the right button, a chord's first half was a mark refused
    // on the open cell, already counted.
    if (play.score.idleMarkCell == index) {
        play.score.idleMarkCell = -1;
    } else {
        CountClick(play);
    }
    play.face = FACE_PRESSED;
    play.host->RedrawFace();
    const Cell& chorded = play.board->cells[static_cast<std::uint32_t>(index)];
    std::uint16_t group[1 + MAX_NEIGHBOURS];
    std::uint32_t size = 0;
    group[size++] = static_cast<std::uint16_t>(index);
    for (std::uint32_t k = 0; k < chorded.neighbourCount; ++k) {
        if (std::find(group, group + size, chorded.neighbours[k]) == group + size) {
            group[size++] = chorded.neighbours[k];
        }
    }
    std::uint32_t flagged = 0;
    for (std::uint32_t k = 0; k < size; ++k) {
        flagged += play.board->cells[group[k]].IsFlagged() ? 1 : 0;
    }
    bool open = chorded.IsOpened() && chorded.Count() == flagged;
    for (std::uint32_t k = 0; k < size; ++k) {
        Cell& cell = play.board->cells[group[k]];
        if (cell.IsOpened() || cell.IsFlagged()) {
            continue;
        }
        if (open) {
            OpenAt(play, group[k]);
        } else {
            cell.flags |= CELL_PRESSED;
        }
    }
    play.selectedCell = index;
    play.host->RedrawCounter();
    return 1;
}

std::uint32_t Rules::PressCell(PlayState& play) {
    if (play.board == nullptr || !play.board->HasCells()) {
        return 0;
    }
    std::int32_t picked = play.host->PickCell();
    if (!BeginAction(play, picked)) {
        return 0;
    }
    play.face = FACE_PRESSED;
    play.host->RedrawFace();
    Cell& cell = play.board->cells[static_cast<std::uint32_t>(picked)];
    if (!cell.IsOpened() && !cell.IsFlagged()) {
        cell.flags |= CELL_PRESSED;
    }
    play.selectedCell = picked;
    return 1;
}

std::uint32_t Rules::ReleaseCells(PlayState& play) {
    if (!BeginAction(play, play.selectedCell)) {
        return 0;
    }
    play.face = FACE_NORMAL;
    play.host->RedrawFace();
    for (Cell& cell : play.board->cells) {
        if (!cell.IsOpened()) {
            cell.flags &= static_cast<std::uint16_t>(~CELL_PRESSED);
        }
    }
    return 1;
}
