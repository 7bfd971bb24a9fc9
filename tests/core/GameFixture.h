#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "core/Rules.h"
#include "support/RecordingHost.h"
#include "support/TestBoards.h"

// A game on a hand-made board with a recording host and a known layout: the
// rules' own state, or (for what sits above the rules) a whole Game.
template <typename Played>
class BasicGameFixture : public ::testing::Test {
  protected:
    void Use(Board made) {
        board = std::move(made);
        game.board = &board;
        game.host = &host;
        gameSample = 1;
        victorySample = 2;
        destroySample = 3;
    }

    // Deals by hand: the given cells hold mines, counts follow, the game waits
    // for its first action.
    void Arrange(std::initializer_list<int> mines) {
        for (Cell& cell : board.cells) {
            cell.flags = CELL_FRESH;
        }
        for (int mine : mines) {
            Cell& cell = board.cells[static_cast<std::size_t>(mine)];
            cell.flags |= CELL_MINE;
            for (int k = 0; k < cell.neighbourCount; ++k) {
                ++board.cells[cell.neighbours[k]].flags;
            }
        }
        game.state = GAME_RUNNING | GAME_WAITING;
        game.minesLeft = static_cast<std::int32_t>(mines.size());
        game.face = FACE_NORMAL;
        game.clock = 0;
        board.animation = ANIM_NEW_GAME;
        host.calls.clear();
    }

    Cell& At(int index) { return board.cells[static_cast<std::size_t>(index)]; }
    bool Opened(int index) { return At(index).IsOpened(); }

    void TearDown() override { gameSample = victorySample = destroySample = 0; }

    Played game;
    Board board;
    RecordingHost host;
};

using GameFixture = BasicGameFixture<PlayState>;
