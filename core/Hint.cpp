#include "core/Hint.h"

#include <algorithm>

namespace {

std::uint32_t Cells(const Board& board) {
    return std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
}

}  // namespace

Hint FindHint(const Board& board, std::uint32_t mineTotal, SolverBudget budget) {
    Hint hint;
    Solver solver(board, mineTotal, budget);
    const std::uint32_t count = Cells(board);
    bool anyOpen = false;
    for (std::uint32_t c = 0; c < count; ++c) {
        if (board.cells[c].IsOpened() && !board.cells[c].IsMine()) {
            solver.Reveal(static_cast<std::uint16_t>(c));
            anyOpen = true;
        }
    }
    if (!anyOpen) {
        hint.kind = Hint::Kind::NoNumbers;
        return hint;
    }
    // A wrong flag comes first: the cheap rules are run to the end to look
    // for one, and the first other move waits; the exact reasoning only runs
    // when they find nothing.
    Deduction deduction;
    bool haveMove = false;
    for (int pass = 0; pass < 2 && !haveMove; ++pass) {
        for (;;) {
            SolverOutcome outcome =
                pass == 0 ? solver.NextCheap(deduction) : solver.Next(deduction);
            if (outcome != SolverOutcome::Found) {
                if (pass == 1 && !haveMove) {
                    hint.kind = outcome == SolverOutcome::TooLarge ? Hint::Kind::TooLarge
                                                                   : Hint::Kind::Guess;
                }
                break;
            }
            std::vector<std::uint16_t> flagged;
            std::vector<std::uint16_t> unflagged;
            for (std::uint16_t c : deduction.cells) {
                (board.cells[c].IsFlagged() ? flagged : unflagged).push_back(c);
            }
            if (!deduction.mine && !flagged.empty()) {
                hint.kind = Hint::Kind::WrongFlag;
                hint.cells = std::move(flagged);
                hint.proof = std::move(deduction);
                return hint;
            }
            if (deduction.mine) {
                // Mines the player has flagged are known; only they are
                // counted on, so a reason never names a mine the player
                // has not marked.
                for (std::uint16_t c : flagged) {
                    solver.SetMine(c);
                }
            }
            if (!haveMove && !unflagged.empty()) {
                haveMove = true;
                hint.kind = deduction.mine ? Hint::Kind::Flag : Hint::Kind::Open;
                hint.cells = std::move(unflagged);
                hint.proof = deduction;
                if (pass == 1) {
                    break;
                }
            }
        }
    }
    return hint;
}

GameMessage HintReason(const Hint& hint, const Board& board) {
    GameMessage message;
    switch (hint.kind) {
        case Hint::Kind::Guess:
            return message.Add(u"HINT_GUESS");
        case Hint::Kind::TooLarge:
            return message.Add(u"HINT_TOO_LARGE");
        case Hint::Kind::NoNumbers:
            return message.Add(u"HINT_NO_NUMBERS");
        default:
            break;
    }
    if (hint.kind == Hint::Kind::WrongFlag) {
        message.Add(u"HINT_WRONG_FLAG");
    }
    const Deduction& proof = hint.proof;
    auto countOf = [&](std::size_t i) { return NumberText(board.cells[proof.numbers[i]].Count()); };
    // What a number still needs: its count less the known mines around it.
    auto needs = [&](std::uint16_t number) {
        long long need = board.cells[number].Count();
        const Cell& cell = board.cells[number];
        for (std::uint16_t mine : proof.knownMines) {
            if (std::find(cell.neighbours, cell.neighbours + cell.neighbourCount, mine) !=
                cell.neighbours + cell.neighbourCount) {
                --need;
            }
        }
        return need;
    };
    const bool mine = proof.mine;
    switch (proof.rule) {
        case ProofRule::NumberSatisfied:
            message.AddCounted(u"HINT_SATISFIED", {countOf(0), countOf(0)}, {u"", u"COUNT_FLAGS"});
            break;
        case ProofRule::NumberFull:
            message.AddCounted(
                u"HINT_FULL",
                {countOf(0),
                 NumberText(board.cells[proof.numbers[0]].Count() - needs(proof.numbers[0])),
                 NumberText(static_cast<long long>(proof.cells.size()))},
                {u"", u"COUNT_FLAGS", u"COUNT_CLOSED_CELLS"});
            break;
        case ProofRule::Pair:
            if (mine) {
                message.AddCounted(u"HINT_PAIR_MINE",
                                   {countOf(0), NumberText(needs(proof.numbers[0])), countOf(1),
                                    NumberText(needs(proof.numbers[1]))},
                                   {u"", u"COUNT_MINES_NEEDED"});
            } else {
                message.AddCounted(u"HINT_PAIR_SAFE",
                                   {countOf(0), countOf(1), NumberText(needs(proof.numbers[0]))},
                                   {u"", u"", u"COUNT_MINES_NEEDED"});
            }
            break;
        case ProofRule::Piece:
            message.Add(mine ? u"HINT_PIECE_MINE" : u"HINT_PIECE_SAFE");
            break;
        case ProofRule::PieceAndCount:
            message.AddCounted(mine ? u"HINT_COUNT_MINE" : u"HINT_COUNT_SAFE",
                               {NumberText(proof.minesLeft)}, {u"COUNT_MINES_LEFT"});
            break;
        case ProofRule::MineCount:
            message.AddCounted(mine ? u"HINT_REST_MINE" : u"HINT_REST_SAFE",
                               {NumberText(proof.minesLeft)}, {u"COUNT_ALL_MINES_LEFT"});
            break;
    }
    return message;
}
