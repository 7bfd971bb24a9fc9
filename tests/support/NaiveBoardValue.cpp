#include "support/NaiveBoardValue.h"

#include "core/Rules.h"

std::uint32_t ClicksToClear(const Board& board) {
    Board copy = board;
    for (Cell& cell : copy.cells) {
        cell.flags = cell.IsMine() ? CELL_MINE : 0;
    }
    for (Cell& cell : copy.cells) {
        for (int k = 0; k < cell.neighbourCount; ++k) {
            if (copy.cells[cell.neighbours[k]].IsMine()) {
                ++cell.flags;
            }
        }
    }
    PlayState play;
    play.board = &copy;
    play.state = GAME_RUNNING;
    std::uint32_t clicks = 0;
    for (std::uint32_t c = 0; c < copy.cellCount; ++c) {
        const Cell& cell = copy.cells[c];
        if (!cell.IsMine() && !cell.IsOpened() && cell.Count() == 0) {
            Rules::OpenCell(play, static_cast<std::int32_t>(c));
            ++clicks;
        }
    }
    for (const Cell& cell : copy.cells) {
        if (!cell.IsMine() && !cell.IsOpened()) {
            ++clicks;
        }
    }
    return clicks;
}
