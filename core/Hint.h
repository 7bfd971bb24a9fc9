#pragma once

#include <cstdint>
#include <vector>

#include "core/Board.h"
#include "core/GameMessage.h"
#include "core/Solver.h"

// The next certain move on a board in play, reasoned from the opened numbers
// and the number of mines only: the player's flags are never trusted. A flag
// the numbers prove wrong is the move before any other.
struct Hint {
    enum class Kind : std::uint8_t {
        Open,       // the cells are safe
        Flag,       // the cells are mines not yet flagged
        WrongFlag,  // the cells are flagged but safe
        Guess,      // nothing is certain
        TooLarge,   // nothing found, but the reasoning had to leave a piece out
        NoNumbers,  // nothing is open yet
    };
    Kind kind = Kind::Guess;
    std::vector<std::uint16_t> cells;
    Deduction proof;
};

Hint FindHint(const Board& board, std::uint32_t mineTotal, SolverBudget budget = {});

// The reason for the message line.
GameMessage HintReason(const Hint& hint, const Board& board);
