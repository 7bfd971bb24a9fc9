#include <algorithm>

#include "core/Rules.h"

namespace {

double Density(std::uint32_t level) {
    switch (level) {
        case 1:
            return 0.10;
        case 2:
            return 0.15;
        default:
            return 0.05;
    }
}

bool Refused(const Board& board, const Cell& cell) {
    if (cell.IsMine()) {
        return true;
    }
    for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
        if (board.cells[cell.neighbours[k]].Count() >= MAX_COUNT) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint32_t Rules::NewGame(PlayState& play) {
    play.state = GAME_RUNNING | GAME_WAITING;
    play.paused = false;
    play.face = FACE_NORMAL;
    play.clock = 0;
    if (play.board == nullptr) {
        return 0;
    }
    play.board->animationStart = play.host->MillisecondClock();
    play.board->animation = ANIM_NEW_GAME;
    play.host->RequestFrame();
    if (!play.board->IsReady()) {
        return 0;
    }
    play.host->RebuildAtlas();
    std::uint32_t count = std::min<std::uint32_t>(
        play.board->cellCount, static_cast<std::uint32_t>(play.board->cells.size()));
    for (std::uint32_t i = 0; i < count; ++i) {
        play.board->cells[i].flags = CELL_FRESH;
    }
    play.minesLeft = 0;
    auto mines = static_cast<std::uint32_t>(static_cast<double>(count) * Density(play.level));
    for (std::uint32_t attempt = 0; attempt < mines; ++attempt) {
        std::uint32_t start = static_cast<std::uint32_t>(play.random.Next()) % count;
        for (std::uint32_t probe = 0; probe < count; ++probe) {
            Cell& cell = play.board->cells[(start + probe) % count];
            if (Refused(*play.board, cell)) {
                continue;
            }
            cell.flags |= CELL_MINE;
            for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
                ++play.board->cells[cell.neighbours[k]].flags;
            }
            break;
        }
        ++play.minesLeft;
    }
    play.host->StartClockTimer();
    play.host->RedrawCounter();
    play.host->RedrawFace();
    play.host->RedrawClock();
    PlaySample(play, gameSample, true);
    return 1;
}
