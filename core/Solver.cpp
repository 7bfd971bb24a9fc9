/*
 * Proves closed cells safe or mined from the opened numbers and the mine total. Reveal and SetMine
 * feed in facts: they update the tallies missing_ and unknownAround_ and queue the numbers whose
 * tallies changed. Next then tries the cheapest reasoning first, from single numbers to pairs to
 * leftovers in pending_, and falls back to enumerating whole frontier pieces if a fact has arrived
 * since the last such run. A deduction is merely reported; the caller must apply it through Reveal
 * or SetMine before it counts as known. SolveFrom runs that loop from a first opened cell until
 * the board is finished or the reasoning stops.
 */
#include "core/Solver.h"

#include <algorithm>
#include <numeric>

namespace {

// Bits of queued_, one for each queue, so a number can wait in one queue while it has already left
// the other.
constexpr std::uint8_t IN_SINGLE = 1;
constexpr std::uint8_t IN_PAIR = 2;

bool Contains(const std::uint16_t* begin, const std::uint16_t* end, std::uint16_t value) {
    return std::find(begin, end, value) != end;
}

// Returns the root of x's set and shortens the path on the way by pointing visited entries at
// their grandparent. With the chain 3 to 2 to 1 to 0, Find(3) sets parent[3] to 1, moves to 1 and
// returns 0.
std::uint32_t Find(std::vector<std::uint32_t>& parent, std::uint32_t x) {
    while (parent[x] != x) {
        parent[x] = parent[parent[x]];
        x = parent[x];
    }
    return x;
}

// One connected piece of the frontier and what trying every arrangement of
// its mines showed.
struct Piece {
    std::vector<std::uint16_t> cells;        // in the order they are tried
    // Filled twice in NextExact: first in discovery order, where the front entry picks the
    // starting cell, then replaced by a sorted list that the enumeration can search.
    std::vector<std::uint16_t> constraints;  // the open numbers around them
    bool tooLarge = false;
    std::vector<std::uint8_t> feasible;  // feasible[k]: some arrangement has k mines
    // Bit k of cell i's words: an arrangement of k mines has a mine (mineAt)
    // or no mine (safeAt) on the cell.
    std::uint32_t words = 0;
    std::vector<std::uint64_t> mineAt;
    std::vector<std::uint64_t> safeAt;
};

bool TestBit(const std::uint64_t* words, std::uint32_t k) {
    return ((words[k / 64] >> (k % 64)) & 1u) != 0;
}

}  // namespace

// The board is held by reference and must outlive the solver. cellCount_ has to stay declared
// before the vectors, because members are initialised in declaration order and the vectors take
// their size from it. Neighbour indices are used unchecked later, so they must lie below
// cellCount_.
Solver::Solver(const Board& board, std::uint32_t mineTotal, SolverBudget budget)
    : board_(board),
      cellCount_(
          std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()))),
      mineTotal_(mineTotal),
      budget_(budget),
      state_(cellCount_, UNKNOWN),
      missing_(cellCount_, 0),
      unknownAround_(cellCount_, 0),
      queued_(cellCount_, 0),
      stamp_(cellCount_, 0) {}

// A number already waiting keeps its place and is not added twice; the two queues are checked
// separately because they drain at different speeds.
void Solver::Enqueue(std::uint16_t cell) {
    if ((queued_[cell] & IN_SINGLE) == 0) {
        queued_[cell] |= IN_SINGLE;
        singleQueue_.push_back(cell);
    }
    if ((queued_[cell] & IN_PAIR) == 0) {
        queued_[cell] |= IN_PAIR;
        pairQueue_.push_back(cell);
    }
}

// Turns a closed cell into an open number and builds its tallies from scratch. A cell showing 3
// beside one known mine and four unknown cells gets missing 2 and unknown 4. Repeated calls and
// out-of-range cells are ignored, so the neighbours' tallies drop once per cell.
void Solver::Reveal(std::uint16_t cell) {
    if (cell >= cellCount_ || state_[cell] != UNKNOWN) {
        return;
    }
    state_[cell] = SAFE;
    ++revealed_;
    exactDirty_ = true;
    const Cell& record = board_.cells[cell];
    std::int16_t missing = static_cast<std::int16_t>(record.Count());
    std::uint8_t unknown = 0;
    for (std::uint32_t k = 0; k < record.neighbourCount; ++k) {
        std::uint16_t n = record.neighbours[k];
        if (state_[n] == MINE) {
            --missing;
        } else if (state_[n] == UNKNOWN) {
            ++unknown;
        } else {
            // An open neighbour loses a closed cell but still needs as many mines, so missing_
            // stays. This relies on neighbour lists being mutual: the neighbour must have counted
            // this cell when it was opened.
            --unknownAround_[n];
            Enqueue(n);
        }
    }
    missing_[cell] = missing;
    unknownAround_[cell] = unknown;
    Enqueue(cell);
}

void Solver::SetMine(std::uint16_t cell) {
    if (cell >= cellCount_ || state_[cell] != UNKNOWN) {
        return;
    }
    state_[cell] = MINE;
    ++knownMines_;
    exactDirty_ = true;
    const Cell& record = board_.cells[cell];
    for (std::uint32_t k = 0; k < record.neighbourCount; ++k) {
        std::uint16_t n = record.neighbours[k];
        if (state_[n] == SAFE) {
            // Both tallies fall together: a number needing 2 mines among 3 cells now needs 1 among
            // 2. Closed neighbours keep no tallies; Reveal will subtract this mine when they open.
            --missing_[n];
            --unknownAround_[n];
            Enqueue(n);
        }
    }
}

// Appends without clearing, so the caller passes a list that is already in the state it wants.
void Solver::UnknownAround(std::uint16_t cell, std::vector<std::uint16_t>& out) const {
    const Cell& record = board_.cells[cell];
    for (std::uint32_t k = 0; k < record.neighbourCount; ++k) {
        if (state_[record.neighbours[k]] == UNKNOWN) {
            out.push_back(record.neighbours[k]);
        }
    }
}

void Solver::MinesAround(std::uint16_t cell, std::vector<std::uint16_t>& out) const {
    const Cell& record = board_.cells[cell];
    for (std::uint32_t k = 0; k < record.neighbourCount; ++k) {
        std::uint16_t n = record.neighbours[k];
        // Neighbouring numbers often touch the same mine, and callers gather several numbers into
        // one list, so duplicates are filtered here.
        if (state_[n] == MINE && std::find(out.begin(), out.end(), n) == out.end()) {
            out.push_back(n);
        }
    }
}

// Takes the number queued last and looks at its tallies alone. A number leaves the queue whether
// or not it proves something, so a deduction the caller ignores comes back by this rule only after
// that number's tallies change.
bool Solver::NextSingle(Deduction& out) {
    while (!singleQueue_.empty()) {
        std::uint16_t cell = singleQueue_.back();
        singleQueue_.pop_back();
        // Cleared before the checks so that a later change to this number can queue it again.
        queued_[cell] &= static_cast<std::uint8_t>(~IN_SINGLE);
        if (state_[cell] != SAFE || unknownAround_[cell] == 0) {
            continue;
        }
        // The two cases cannot both hold, since unknownAround_ is not zero here. With three closed
        // cells, missing 0 makes them safe, missing 3 makes them mines, and missing 1 or 2 settles
        // nothing.
        bool safe = missing_[cell] == 0;
        bool mines = missing_[cell] == unknownAround_[cell];
        if (!safe && !mines) {
            continue;
        }
        out = Deduction{};
        out.rule = safe ? ProofRule::NumberSatisfied : ProofRule::NumberFull;
        out.mine = !safe;
        UnknownAround(cell, out.cells);
        out.numbers.push_back(cell);
        MinesAround(cell, out.knownMines);
        return true;
    }
    return false;
}

// The needy number needs so many mines that, beyond what the shared cells can
// hold (at most what the other number needs), the cells only it touches are
// all mines; the other's mines then all lie in the shared cells.
bool Solver::TryPair(std::uint16_t needy, std::uint16_t other, Deduction& out) {
    const Cell& a = board_.cells[needy];
    const Cell& b = board_.cells[other];
    std::uint16_t onlyNeedy[MAX_NEIGHBOURS];
    std::uint16_t onlyOther[MAX_NEIGHBOURS];
    std::uint32_t onlyNeedyCount = 0;
    std::uint32_t onlyOtherCount = 0;
    std::uint32_t shared = 0;
    for (std::uint32_t k = 0; k < a.neighbourCount; ++k) {
        std::uint16_t n = a.neighbours[k];
        if (state_[n] != UNKNOWN) {
            continue;
        }
        if (Contains(b.neighbours, b.neighbours + b.neighbourCount, n)) {
            ++shared;
        } else {
            onlyNeedy[onlyNeedyCount++] = n;
        }
    }
    // Without a shared closed cell the two numbers say nothing about each other.
    if (shared == 0) {
        return false;
    }
    for (std::uint32_t k = 0; k < b.neighbourCount; ++k) {
        std::uint16_t n = b.neighbours[k];
        if (state_[n] == UNKNOWN && !Contains(a.neighbours, a.neighbours + a.neighbourCount, n)) {
            onlyOther[onlyOtherCount++] = n;
        }
    }
    // Example: needy misses 3, other misses 1, and needy touches 2 cells alone. The difference 2
    // equals those 2 cells, so both are mines and the shared cells hold the remaining 1. The count
    // is cast to signed because the difference can be negative. If neither number has cells of its
    // own, there is nothing to prove.
    if (onlyNeedyCount + onlyOtherCount == 0 ||
        missing_[needy] - missing_[other] != static_cast<std::int32_t>(onlyNeedyCount)) {
        return false;
    }
    out = Deduction{};
    out.rule = ProofRule::Pair;
    // A Deduction carries one verdict for all its cells, so when both sides have cells of their
    // own the mines go first. Once they are marked, the same pair has onlyNeedyCount 0 and equal
    // needs, and can yield the safe cells.
    out.mine = onlyNeedyCount > 0;
    if (out.mine) {
        out.cells.assign(onlyNeedy, onlyNeedy + onlyNeedyCount);
    } else {
        out.cells.assign(onlyOther, onlyOther + onlyOtherCount);
    }
    out.numbers = {needy, other};
    MinesAround(needy, out.knownMines);
    MinesAround(other, out.knownMines);
    return true;
}

// Compares the number at the back of the queue with the other open numbers that share a closed
// cell with it. The number stays queued while its scan is paused, and the resume fields hold the
// place.
bool Solver::NextPair(Deduction& out) {
    while (!pairQueue_.empty()) {
        std::uint16_t cell = pairQueue_.back();
        // A scan that found a pair goes on after it next time, so that a
        // deduction nobody applies is not found again and again.
        std::uint32_t firstK = 0;
        std::uint32_t firstJ = 0;
        if (cell == resumeCell_) {
            firstK = resumeK_;
            firstJ = resumeJ_;
        } else {
            // A fresh stamp makes all earlier marks stale without clearing the vector. Stamping
            // the cell itself keeps it from being paired with itself. A resumed scan keeps its old
            // stamp, so partners tried before the pause stay skipped.
            ++stampNow_;
            stamp_[cell] = stampNow_;
        }
        // The saved place is good for one use. If another number has been queued on top meanwhile,
        // this one is later scanned again from the start.
        resumeCell_ = NO_CELL;
        if (state_[cell] == SAFE && unknownAround_[cell] != 0) {
            const Cell& record = board_.cells[cell];
            for (std::uint32_t k = firstK; k < record.neighbourCount; ++k) {
                std::uint16_t u = record.neighbours[k];
                if (state_[u] != UNKNOWN) {
                    continue;
                }
                const Cell& around = board_.cells[u];
                // The saved j belongs to the row k where the scan paused; later rows start at 0.
                for (std::uint32_t j = k == firstK ? firstJ : 0; j < around.neighbourCount; ++j) {
                    std::uint16_t other = around.neighbours[j];
                    if (stamp_[other] == stampNow_ || state_[other] != SAFE ||
                        unknownAround_[other] == 0) {
                        continue;
                    }
                    stamp_[other] = stampNow_;
                    // Either number may be the one that needs more mines, so both orders are
                    // tried.
                    if (TryPair(cell, other, out) || TryPair(other, cell, out)) {
                        resumeCell_ = cell;
                        resumeK_ = k;
                        resumeJ_ = j + 1;
                        return true;
                    }
                }
            }
        }
        // Removed only after a complete scan. Nothing is queued during the scan, so the back entry
        // is still this cell.
        pairQueue_.pop_back();
        queued_[cell] &= static_cast<std::uint8_t>(~IN_PAIR);
    }
    return false;
}

bool Solver::NextPending(Deduction& out) {
    while (!pending_.empty()) {
        Deduction next = std::move(pending_.back());
        pending_.pop_back();
        // The caller may have settled some of these cells since they were proved. Those are
        // dropped, and a deduction left with none is skipped, so whatever is handed out still has
        // something new.
        std::erase_if(next.cells, [&](std::uint16_t c) { return state_[c] != UNKNOWN; });
        if (!next.cells.empty()) {
            out = std::move(next);
            return true;
        }
    }
    return false;
}

// Also hands out what an earlier exact run left in pending_, but never starts one. Stuck here
// therefore means that the cheap rules have run out, not that a guess is needed.
SolverOutcome Solver::NextCheap(Deduction& out) {
    return NextSingle(out) || NextPair(out) || NextPending(out) ? SolverOutcome::Found
                                                                : SolverOutcome::Stuck;
}

SolverOutcome Solver::Next(Deduction& out) {
    if (NextSingle(out) || NextPair(out) || NextPending(out)) {
        return SolverOutcome::Found;
    }
    // With no new fact since the last exact run, repeating the enumeration would give the same
    // answer, so its outcome is returned again.
    if (!exactDirty_) {
        return lastExact_;
    }
    exactDirty_ = false;
    // NextExact reports Stuck or TooLarge even when it proved something; its proofs land in
    // pending_, and taking one from there is what turns the result into Found.
    lastExact_ = NextExact(out);
    return NextPending(out) ? SolverOutcome::Found : lastExact_;
}

// Gathers the frontier, splits it into pieces that share no number, enumerates each piece, then
// uses the mines left to rule out counts. It fills pending_ and leaves the out parameter alone.
SolverOutcome Solver::NextExact(Deduction& /*out*/) {
    pending_.clear();
    // The open numbers that still touch closed cells, and the frontier.
    std::vector<std::uint16_t> constraints;
    // Index of a cell within frontier, or -1. At the end, an unknown cell still at -1 is one that
    // no open number touches.
    std::vector<std::int32_t> local(cellCount_, -1);
    std::vector<std::uint16_t> frontier;
    for (std::uint32_t c = 0; c < cellCount_; ++c) {
        if (state_[c] != SAFE || unknownAround_[c] == 0) {
            continue;
        }
        constraints.push_back(static_cast<std::uint16_t>(c));
        const Cell& record = board_.cells[c];
        for (std::uint32_t k = 0; k < record.neighbourCount; ++k) {
            std::uint16_t n = record.neighbours[k];
            if (state_[n] == UNKNOWN && local[n] < 0) {
                local[n] = static_cast<std::int32_t>(frontier.size());
                frontier.push_back(n);
            }
        }
    }
    std::vector<std::uint32_t> parent(frontier.size());
    std::iota(parent.begin(), parent.end(), 0u);
    // All closed cells around one number are joined into one set. No number then spans two pieces,
    // which is why the pieces can be enumerated separately and joined again by their mine counts
    // alone.
    for (std::uint16_t c : constraints) {
        const Cell& record = board_.cells[c];
        std::int32_t first = -1;
        for (std::uint32_t k = 0; k < record.neighbourCount; ++k) {
            std::int32_t l = local[record.neighbours[k]];
            if (l < 0) {
                continue;
            }
            if (first < 0) {
                first = l;
            } else {
                parent[Find(parent, static_cast<std::uint32_t>(l))] =
                    Find(parent, static_cast<std::uint32_t>(first));
            }
        }
    }
    std::vector<std::int32_t> pieceOf(frontier.size(), -1);
    std::vector<Piece> pieces;
    for (std::uint32_t i = 0; i < frontier.size(); ++i) {
        std::uint32_t root = Find(parent, i);
        // The root may come later in the frontier than i, so the piece number is stored on the
        // root first. If cells 0 and 1 have root 1, i = 0 creates the piece and i = 1 finds it
        // there.
        if (pieceOf[root] < 0) {
            pieceOf[root] = static_cast<std::int32_t>(pieces.size());
            pieces.emplace_back();
        }
        pieceOf[i] = pieceOf[root];
    }
    for (std::uint16_t c : constraints) {
        const Cell& record = board_.cells[c];
        for (std::uint32_t k = 0; k < record.neighbourCount; ++k) {
            std::int32_t l = local[record.neighbours[k]];
            if (l >= 0) {
                pieces[static_cast<std::uint32_t>(pieceOf[static_cast<std::uint32_t>(l)])]
                    .constraints.push_back(c);
                // One closed cell is enough, because the others around this number are in the same
                // piece. Every piece gets at least one number this way, so constraints.front()
                // below is valid.
                break;
            }
        }
    }

    // Each piece: order its cells so that numbers are complete early, then
    // try every arrangement, pruning as soon as a number is over- or
    // under-filled.
    std::vector<std::int32_t> position(cellCount_, -1);
    bool anyTooLarge = false;
    for (Piece& piece : pieces) {
        // Cells in the order a walk through the numbers meets them.
        std::vector<std::uint16_t> numbersOf;  // flat: for each cell, its constraints
        {
            std::uint16_t seed = 0;
            const Cell& first = board_.cells[piece.constraints.front()];
            for (std::uint32_t k = 0; k < first.neighbourCount; ++k) {
                if (state_[first.neighbours[k]] == UNKNOWN) {
                    seed = first.neighbours[k];
                    break;
                }
            }
            piece.cells.push_back(seed);
            position[seed] = 0;
            // The list is its own breadth-first queue and grows during the loop, hence the index
            // instead of iterators. A non-negative position marks a cell as already placed.
            for (std::size_t at = 0; at < piece.cells.size(); ++at) {
                const Cell& cell = board_.cells[piece.cells[at]];
                for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
                    std::uint16_t number = cell.neighbours[k];
                    if (state_[number] != SAFE) {
                        continue;
                    }
                    const Cell& around = board_.cells[number];
                    for (std::uint32_t j = 0; j < around.neighbourCount; ++j) {
                        std::uint16_t next = around.neighbours[j];
                        if (state_[next] == UNKNOWN && position[next] < 0) {
                            position[next] = static_cast<std::int32_t>(piece.cells.size());
                            piece.cells.push_back(next);
                        }
                    }
                }
            }
        }
        const std::uint32_t n = static_cast<std::uint32_t>(piece.cells.size());
        // Every number of the piece, with its state while arrangements are tried.
        std::vector<std::uint16_t> allNumbers;
        for (std::uint16_t cell : piece.cells) {
            const Cell& record = board_.cells[cell];
            for (std::uint32_t k = 0; k < record.neighbourCount; ++k) {
                std::uint16_t number = record.neighbours[k];
                if (state_[number] == SAFE) {
                    allNumbers.push_back(number);
                }
            }
        }
        // A number appears once per closed cell it touches until duplicates are removed. The
        // sorted order is what lower_bound needs below to turn a number into its index.
        std::sort(allNumbers.begin(), allNumbers.end());
        allNumbers.erase(std::unique(allNumbers.begin(), allNumbers.end()), allNumbers.end());
        piece.constraints = allNumbers;
        // For each number: have is the mines placed so far, left the cells not yet assigned, need
        // the mines it must end with. The numbers touching cell d are consList[consStart[d]] up
        // to, but not including, consList[consStart[d + 1]].
        std::vector<std::int32_t> have(allNumbers.size(), 0);
        std::vector<std::int32_t> left(allNumbers.size(), 0);
        std::vector<std::int32_t> need(allNumbers.size(), 0);
        std::vector<std::uint32_t> consStart(n + 1, 0);
        std::vector<std::uint32_t> consList;
        for (std::uint32_t i = 0; i < allNumbers.size(); ++i) {
            need[i] = missing_[allNumbers[i]];
            left[i] = unknownAround_[allNumbers[i]];
        }
        for (std::uint32_t d = 0; d < n; ++d) {
            consStart[d] = static_cast<std::uint32_t>(consList.size());
            const Cell& record = board_.cells[piece.cells[d]];
            for (std::uint32_t k = 0; k < record.neighbourCount; ++k) {
                std::uint16_t number = record.neighbours[k];
                if (state_[number] == SAFE) {
                    auto it = std::lower_bound(allNumbers.begin(), allNumbers.end(), number);
                    consList.push_back(static_cast<std::uint32_t>(it - allNumbers.begin()));
                }
            }
        }
        // Closing entry, so that the last cell's range also has an end.
        consStart[n] = static_cast<std::uint32_t>(consList.size());

        // Counts run from 0 to n, so n + 1 bits are rounded up to whole words: 63 cells fit in one
        // word, 64 cells need two.
        piece.words = (n + 1 + 63) / 64;
        piece.feasible.assign(n + 1, 0);
        piece.mineAt.assign(static_cast<std::size_t>(piece.words) * n, 0);
        piece.safeAt.assign(static_cast<std::size_t>(piece.words) * n, 0);
        // -1 is untried, 0 no mine, 1 a mine.
        std::vector<std::int8_t> value(n + 1, -1);
        std::uint32_t mines = 0;
        std::uint64_t steps = 0;
        std::int32_t d = 0;
        // Places a value with sign 1 and takes it back with sign -1. It updates every number even
        // after one fails, so that the undo matches exactly. Example: a number needing 2 of 3
        // cells survives one empty cell, but after a second it has 0 placed and 1 left, and the
        // branch is cut.
        auto apply = [&](std::uint32_t at, std::int32_t v, std::int32_t sign) {
            bool ok = true;
            for (std::uint32_t e = consStart[at]; e < consStart[at + 1]; ++e) {
                std::uint32_t c = consList[e];
                left[c] -= sign;
                have[c] += sign * v;
                if (sign > 0 && (have[c] > need[c] || have[c] + left[c] < need[c])) {
                    ok = false;
                }
            }
            return ok;
        };
        while (d >= 0) {
            const std::uint32_t at = static_cast<std::uint32_t>(d);
            // Reaching depth n means every number has left 0, and the two checks in apply then
            // force have to equal need. So this arrangement fits, and it is recorded under its
            // mine count.
            if (at == n) {
                piece.feasible[mines] = 1;
                std::uint64_t bit = std::uint64_t{1} << (mines % 64);
                std::uint32_t word = mines / 64;
                for (std::uint32_t i = 0; i < n; ++i) {
                    (value[i] == 1 ? piece.mineAt : piece.safeAt)[i * piece.words + word] |= bit;
                }
                --d;
                continue;
            }
            // Undoes the value this cell holds, whether the search came back from a deeper cell or
            // apply had just rejected the value.
            if (value[at] >= 0) {
                apply(at, value[at], -1);
                mines -= static_cast<std::uint32_t>(value[at]);
            }
            // Both values have been tried, so the cell is reset and the search backs up one level.
            if (value[at] == 1) {
                value[at] = -1;
                --d;
                continue;
            }
            value[at] = static_cast<std::int8_t>(value[at] + 1);
            mines += static_cast<std::uint32_t>(value[at]);
            // Rejected assignments count too, so the budget bounds the work and not the number of
            // arrangements found. The half-updated tallies are local to this piece and can be
            // abandoned.
            if (++steps > budget_.pieceSteps) {
                piece.tooLarge = true;
                break;
            }
            if (apply(at, value[at], 1)) {
                ++d;
                if (static_cast<std::uint32_t>(d) < n) {
                    value[static_cast<std::uint32_t>(d)] = -1;
                }
            }
        }
        for (std::uint16_t cell : piece.cells) {
            position[cell] = -1;
        }
        if (piece.tooLarge) {
            anyTooLarge = true;
            // The search stopped early, so its counts are incomplete. Allowing every count keeps
            // the other pieces' conclusions true, at the price of proving less.
            std::fill(piece.feasible.begin(), piece.feasible.end(), 1);
        }
    }

    // The mines left bind the pieces together: a piece's count k is possible
    // only if the other pieces and the cells no number touches can take the
    // rest.
    const std::int64_t minesLeft = static_cast<std::int64_t>(mineTotal_) - knownMines_;
    // With 100 cells, 40 open, 5 known mines and 25 frontier cells, 30 remain.
    const std::int64_t interior = static_cast<std::int64_t>(cellCount_) - revealed_ - knownMines_ -
                                  static_cast<std::int64_t>(frontier.size());
    if (minesLeft < 0 || interior < 0) {
        return anyTooLarge ? SolverOutcome::TooLarge : SolverOutcome::Stuck;
    }
    const std::uint32_t top = static_cast<std::uint32_t>(minesLeft);
    const std::size_t count = pieces.size();
    // Adds one piece to the reachable sums. From sums 0 and 2, a piece allowing 1 or 3 mines gives
    // 1, 3 and 5; with top 4 the 5 is dropped.
    auto combine = [&](const std::vector<std::uint8_t>& from, const Piece& piece) {
        std::vector<std::uint8_t> to(top + 1, 0);
        for (std::uint32_t s = 0; s <= top; ++s) {
            if (from[s] == 0) {
                continue;
            }
            for (std::uint32_t k = 0; k < piece.feasible.size() && s + k <= top; ++k) {
                if (piece.feasible[k] != 0) {
                    to[s + k] = 1;
                }
            }
        }
        return to;
    };
    // prefix[p] covers the pieces before p and suffix[p] those from p on, so prefix[p] with
    // suffix[p + 1] describes all the others without recombining them for each piece.
    std::vector<std::vector<std::uint8_t>> prefix(count + 1), suffix(count + 1);
    prefix[0].assign(top + 1, 0);
    prefix[0][0] = 1;
    for (std::size_t p = 0; p < count; ++p) {
        prefix[p + 1] = combine(prefix[p], pieces[p]);
    }
    suffix[count].assign(top + 1, 0);
    suffix[count][0] = 1;
    for (std::size_t p = count; p-- > 0;) {
        suffix[p] = combine(suffix[p + 1], pieces[p]);
    }
    // With 15 mines left and 10 untouched cells, the frontier must hold at least 5. The value is
    // negative when the untouched cells have room to spare, so its uses clamp it to 0.
    const std::int64_t lowest = minesLeft - interior;  // the least the frontier may hold

    std::vector<std::uint16_t> allConstraints;
    for (std::size_t p = 0; p < count; ++p) {
        Piece& piece = pieces[p];
        if (piece.tooLarge) {
            continue;
        }
        const std::uint32_t n = static_cast<std::uint32_t>(piece.cells.size());
        // Counts of the others' sums, to ask whether any lies in a range.
        std::vector<std::uint32_t> below(top + 2, 0);
        // Running totals: below[hi + 1] exceeds below[lo] exactly when some sum from lo to hi is
        // reachable.
        for (std::uint32_t s = 0; s <= top; ++s) {
            below[s + 1] = below[s] + suffix[p + 1][s];
        }
        std::vector<std::uint8_t> globalOk(n + 1, 0);
        for (std::uint32_t k = 0; k <= n; ++k) {
            if (piece.feasible[k] == 0 || k > top) {
                continue;
            }
            // Fixes k mines here and s in the earlier pieces, then asks whether the later pieces
            // can bring the total between lowest and top. With top 10, lowest 6, k 3 and s 2, they
            // must hold 1 to 5.
            for (std::uint32_t s = 0; s + k <= top && globalOk[k] == 0; ++s) {
                if (prefix[p][s] == 0) {
                    continue;
                }
                std::int64_t lo = std::max<std::int64_t>(0, lowest - k - s);
                std::int64_t hi = static_cast<std::int64_t>(top) - k - s;
                if (lo <= hi &&
                    below[static_cast<std::size_t>(hi) + 1] > below[static_cast<std::size_t>(lo)]) {
                    globalOk[k] = 1;
                }
            }
        }
        // By kind: safe alone, safe with the count, mine alone, mine with the
        // count.
        Deduction found[4];
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint64_t* mineWords = &piece.mineAt[i * piece.words];
            const std::uint64_t* safeWords = &piece.safeAt[i * piece.words];
            bool mineLocal = false;
            bool safeLocal = false;
            bool mineGlobal = false;
            bool safeGlobal = false;
            for (std::uint32_t k = 0; k <= n; ++k) {
                bool m = TestBit(mineWords, k);
                bool s = TestBit(safeWords, k);
                mineLocal = mineLocal || m;
                safeLocal = safeLocal || s;
                if (globalOk[k] != 0) {
                    mineGlobal = mineGlobal || m;
                    safeGlobal = safeGlobal || s;
                }
            }
            // Equal flags prove nothing: either both outcomes remain possible, or no count of this
            // piece fits the board at all.
            if (mineGlobal == safeGlobal) {
                continue;
            }
            // If the opposite outcome never occurred under any count, the numbers suffice.
            // Otherwise it occurred only under counts the mine total rules out, and the proof must
            // cite that total. For example, a cell mined at count 2 and safe at count 3 is proved
            // a mine once 3 is excluded.
            const bool alone = mineGlobal ? !safeLocal : !mineLocal;
            found[(mineGlobal ? 2u : 0u) + (alone ? 0u : 1u)].cells.push_back(piece.cells[i]);
        }
        for (std::uint32_t kind = 0; kind < 4; ++kind) {
            Deduction& d = found[kind];
            if (d.cells.empty()) {
                continue;
            }
            d.mine = kind >= 2;
            d.rule = kind % 2 == 0 ? ProofRule::Piece : ProofRule::PieceAndCount;
            // The whole piece is cited as the proof, not a minimal set of numbers.
            d.numbers = piece.constraints;
            for (std::uint16_t number : piece.constraints) {
                MinesAround(number, d.knownMines);
            }
            d.minesLeft = top;
            pending_.push_back(std::move(d));
        }
        allConstraints.insert(allConstraints.end(), piece.constraints.begin(),
                              piece.constraints.end());
    }

    // The cells no number touches.
    if (interior > 0) {
        // With 5 mines left and 2 untouched cells, lowest is 3. If 3 is the only reachable
        // frontier sum, both cells are mines; if 5 is, both are safe; any mixture, or a 4, leaves
        // them open.
        bool onlyFull = true;
        bool onlyEmpty = true;
        bool any = false;
        for (std::int64_t s = std::max<std::int64_t>(0, lowest); s <= minesLeft; ++s) {
            if (prefix[count][static_cast<std::size_t>(s)] == 0) {
                continue;
            }
            any = true;
            onlyEmpty = onlyEmpty && s == minesLeft;
            onlyFull = onlyFull && s == lowest;
        }
        // Both flags stay true only when no sum was reachable, so they must differ. A piece over
        // budget also blocks the rule; its numbers are missing from allConstraints, which is cited
        // as the proof.
        if (any && !anyTooLarge && onlyFull != onlyEmpty) {
            Deduction d;
            d.rule = ProofRule::MineCount;
            d.mine = onlyFull;
            d.minesLeft = top;
            d.numbers = allConstraints;
            for (std::uint32_t c = 0; c < cellCount_; ++c) {
                if (state_[c] == UNKNOWN && local[c] < 0) {
                    d.cells.push_back(static_cast<std::uint16_t>(c));
                }
            }
            pending_.push_back(std::move(d));
        }
    }
    // Handed out from the back: the first pieces' deductions first.
    std::reverse(pending_.begin(), pending_.end());
    return anyTooLarge ? SolverOutcome::TooLarge : SolverOutcome::Stuck;
}

// Plays the board by deduction alone, reading a cell's count only after opening it.
SolverOutcome SolveFrom(const Board& laid, std::uint32_t mineTotal, std::uint16_t start,
                        SolverBudget budget) {
    const std::uint32_t cells =
        std::min<std::uint32_t>(laid.cellCount, static_cast<std::uint32_t>(laid.cells.size()));
    // Besides rejecting a start that cannot be opened, this keeps cells - mineTotal from wrapping
    // below zero.
    if (start >= cells || laid.cells[start].IsMine() || mineTotal > cells) {
        return SolverOutcome::Stuck;
    }
    Solver solver(laid, mineTotal, budget);
    std::vector<std::uint16_t> stack;
    // Opens a cell and, around a count of 0, spreads to its neighbours using an explicit stack
    // instead of recursion. A cell can be pushed more than once, so it is checked again when
    // popped.
    auto open = [&](std::uint16_t cell) {
        stack.push_back(cell);
        while (!stack.empty()) {
            std::uint16_t next = stack.back();
            stack.pop_back();
            if (!solver.IsUnknown(next)) {
                continue;
            }
            solver.Reveal(next);
            const Cell& record = laid.cells[next];
            if (record.Count() == 0) {
                for (std::uint32_t k = 0; k < record.neighbourCount; ++k) {
                    if (solver.IsUnknown(record.neighbours[k])) {
                        stack.push_back(record.neighbours[k]);
                    }
                }
            }
        }
    };
    open(start);
    const std::uint32_t safeCells = cells - mineTotal;
    Deduction deduction;
    while (solver.RevealedCount() < safeCells) {
        SolverOutcome outcome = solver.Next(deduction);
        if (outcome != SolverOutcome::Found) {
            return outcome;
        }
        // All proved cells are applied, and a found deduction names at least one unknown cell, so
        // each pass makes progress and the loop ends. A cell that an earlier flood already opened
        // is skipped by open.
        for (std::uint16_t cell : deduction.cells) {
            if (deduction.mine) {
                solver.SetMine(cell);
            } else {
                open(cell);
            }
        }
    }
    return SolverOutcome::Found;
}
