#pragma once

#include <cstdint>
#include <vector>

#include "core/Board.h"

// The rule a deduction follows, from the cheapest to the most thorough.
enum class ProofRule : std::uint8_t {
    // One number already touches as many known mines as it shows: its other
    // closed cells are safe.
    NumberSatisfied,
    // One number has exactly as many closed cells left as mines missing:
    // they are all mines.
    NumberFull,
    // Two numbers sharing closed cells: the first (numbers[0]) needs so many
    // mines that the cells only it touches must all be mines, and then the
    // second (numbers[1]) has all its mines in the shared cells, so the cells
    // only the second touches are safe.
    Pair,
    // Every arrangement of mines that fits the numbers of one connected piece
    // of the frontier agrees on these cells.
    Piece,
    // As Piece, but only once the mines left on the whole board are counted.
    PieceAndCount,
    // The mines left fill, or leave empty, every closed cell that no number
    // touches.
    MineCount,
};

// One step of reasoning: the cells it proves, all safe or all mines, and what
// proves them.
struct Deduction {
    ProofRule rule = ProofRule::NumberSatisfied;
    bool mine = false;
    std::vector<std::uint16_t> cells;
    // The opened numbers the proof reads; for Pair, the number that needs the
    // mines first.
    std::vector<std::uint16_t> numbers;
    // Mines already known that the proof counts on.
    std::vector<std::uint16_t> knownMines;
    // The mines not yet known, for the rules that count them.
    std::uint32_t minesLeft = 0;
};

enum class SolverOutcome : std::uint8_t {
    Found,
    // Nothing follows from what is known: the next move would be a guess.
    Stuck,
    // Nothing found, but a piece of the frontier was too large to reason
    // about exactly within the budget, so a move may exist.
    TooLarge,
};

// How much exact reasoning one piece of the frontier may cost: the number of
// cells assigned while trying arrangements.
struct SolverBudget {
    std::uint64_t pieceSteps = 1u << 18;
};

// Reasons about a board from what a player would know: which cells are open
// (their counts read from the board) and which are known mines, together with
// the number of mines on the board. Pure: it never changes the board.
class Solver {
  public:
    Solver(const Board& board, std::uint32_t mineTotal, SolverBudget budget = {});

    // The cell is open and shows its count.
    void Reveal(std::uint16_t cell);
    // The cell is known to hold a mine.
    void SetMine(std::uint16_t cell);

    bool IsUnknown(std::uint16_t cell) const { return state_[cell] == UNKNOWN; }
    bool IsRevealed(std::uint16_t cell) const { return state_[cell] == SAFE; }
    std::uint32_t RevealedCount() const { return revealed_; }
    std::uint32_t KnownMineCount() const { return knownMines_; }

    // The next deduction from what is known. The caller applies it (or not);
    // a deduction found by the exact reasoning stays true as more is learnt,
    // so the rest of what that reasoning proved is handed out by later calls.
    SolverOutcome Next(Deduction& out);
    // Only the single-number and pair rules: cheap on any board.
    SolverOutcome NextCheap(Deduction& out);

  private:
    enum : std::uint8_t { UNKNOWN = 0, SAFE = 1, MINE = 2 };

    bool NextSingle(Deduction& out);
    bool NextPair(Deduction& out);
    bool TryPair(std::uint16_t first, std::uint16_t second, Deduction& out);
    SolverOutcome NextExact(Deduction& out);
    bool NextPending(Deduction& out);
    void Enqueue(std::uint16_t cell);
    void UnknownAround(std::uint16_t cell, std::vector<std::uint16_t>& out) const;
    void MinesAround(std::uint16_t cell, std::vector<std::uint16_t>& out) const;

    const Board& board_;
    std::uint32_t cellCount_;
    std::uint32_t mineTotal_;
    SolverBudget budget_;
    std::vector<std::uint8_t> state_;
    // For an open cell: mines it still needs, and closed unknown cells around it.
    std::vector<std::int16_t> missing_;
    std::vector<std::uint8_t> unknownAround_;
    std::vector<std::uint16_t> singleQueue_;
    std::vector<std::uint16_t> pairQueue_;
    std::vector<std::uint8_t> queued_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t stampNow_ = 0;
    static constexpr std::uint32_t NO_CELL = 0xFFFFFFFFu;
    std::uint32_t resumeCell_ = NO_CELL;
    std::uint32_t resumeK_ = 0;
    std::uint32_t resumeJ_ = 0;
    std::uint32_t revealed_ = 0;
    std::uint32_t knownMines_ = 0;
    // What the last exact reasoning proved and has not handed out yet.
    std::vector<Deduction> pending_;
    bool exactDirty_ = true;
    SolverOutcome lastExact_ = SolverOutcome::Stuck;
};

// Whether the solver alone can open every safe cell of the laid board (mines
// in Cell::flags) after the first cell is opened, with the flood of the game.
// TooLarge when a piece exceeded the budget.
SolverOutcome SolveFrom(const Board& laid, std::uint32_t mineTotal, std::uint16_t start,
                        SolverBudget budget = {});
