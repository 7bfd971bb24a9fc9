/*
 * Computes the 3BV of a layout, the playing time of a game and the rates made from them. Both
 * board functions reduce their input to one mine flag per cell and share ValueOf, which counts
 * openings first and then the safe cells left over. Time is a banked total plus the stretch now
 * running: starting opens a stretch, holding banks it, releasing opens a new one, and stopping
 * banks what is left.
 */
#include "core/Score.h"

#include <algorithm>

namespace {

// Cells with no mine beside them, from the mines alone: the count bits of a
// board that was never dealt may be anything.
std::vector<bool> ZeroCells(const Board& board, const std::vector<bool>& mine) {
    // The smaller of the two sizes keeps every index inside cells. Callers size mine by the same
    // formula, so it can be indexed up to count too.
    const std::uint32_t count =
        std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
    std::vector<bool> zero(count, false);
    for (std::uint32_t c = 0; c < count; ++c) {
        if (mine[c]) {
            continue;
        }
        bool touches = false;
        const Cell& cell = board.cells[c];
        for (std::uint32_t k = 0; k < cell.neighbourCount && !touches; ++k) {
            const std::uint16_t n = cell.neighbours[k];
            touches = n < count && mine[n];
        }
        zero[c] = !touches;
    }
    return zero;
}

// In a single row of five cells with a mine at 1, cells 3 and 4 are zero cells: their opening also
// takes cell 2 and counts one. Cell 0 touches the mine and no opening reaches it, so it adds one
// more, making 2.
std::uint32_t ValueOf(const Board& board, const std::vector<bool>& mine) {
    const std::vector<bool> zero = ZeroCells(board, mine);
    const auto count = static_cast<std::uint32_t>(zero.size());
    std::vector<bool> reached(count, false);
    std::vector<std::uint16_t> stack;
    std::uint32_t value = 0;
    // One click per opening: everything a zero cell's flood fill opens.
    for (std::uint32_t root = 0; root < count; ++root) {
        if (!zero[root] || reached[root]) {
            continue;
        }
        ++value;
        reached[root] = true;
        stack.assign(1, static_cast<std::uint16_t>(root));
        while (!stack.empty()) {
            const Cell& cell = board.cells[stack.back()];
            stack.pop_back();
            for (std::uint32_t k = 0; k < cell.neighbourCount; ++k) {
                const std::uint16_t n = cell.neighbours[k];
                if (n >= count || reached[n] || mine[n]) {
                    continue;
                }
                // Marked when found, not when popped, so no cell is stacked twice.
                reached[n] = true;
                // A numbered cell is opened but not spread from; this is what keeps openings on
                // either side of it apart.
                if (zero[n]) {
                    stack.push_back(n);
                }
            }
        }
    }
    // And one per safe cell no opening reaches.
    for (std::uint32_t c = 0; c < count; ++c) {
        if (!mine[c] && !reached[c]) {
            ++value;
        }
    }
    return value;
}

}  // namespace

std::uint32_t BoardValue(const Board& board) {
    const std::uint32_t count =
        std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
    std::vector<bool> mine(count, false);
    for (std::uint32_t c = 0; c < count; ++c) {
        mine[c] = board.cells[c].IsMine();
    }
    return ValueOf(board, mine);
}

bool BoardValueOfMines(const Board& board, const std::vector<std::uint32_t>& mines,
                       std::uint32_t& value) {
    const std::uint32_t count =
        std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
    std::vector<bool> mine(count, false);
    // A cell listed twice sets the same flag and counts as one mine. When a cell is off the board,
    // value is left untouched.
    for (std::uint32_t m : mines) {
        if (m >= count) {
            return false;
        }
        mine[m] = true;
    }
    value = ValueOf(board, mine);
    return true;
}

void StartScoreTime(GameScore& score, std::uint32_t now) {
    score.bankedMilliseconds = 0;
    score.stretchStart = now;
    score.running = true;
    score.held = false;
}

void HoldScoreTime(GameScore& score, std::uint32_t now, bool hold) {
    // Repeated calls change nothing; without this a second hold would bank the same stretch twice.
    if (!score.running || score.held == hold) {
        return;
    }
    if (hold) {
        // The 32-bit difference survives a wrap: from 4294967290 to 10 is 16 ms. It is right for a
        // stretch shorter than 2^32 ms, about 49 days.
        score.bankedMilliseconds += static_cast<std::uint32_t>(now - score.stretchStart);
    } else {
        score.stretchStart = now;
    }
    score.held = hold;
}

void StopScoreTime(GameScore& score, std::uint32_t now) {
    // Banks the last stretch, or adds nothing if the time is already held. It must come before
    // running is cleared, since HoldScoreTime ignores a stopped clock.
    HoldScoreTime(score, now, true);
    score.running = false;
}

std::uint64_t ScoreMilliseconds(const GameScore& score, std::uint32_t now) {
    if (!score.running || score.held) {
        return score.bankedMilliseconds;
    }
    return score.bankedMilliseconds + static_cast<std::uint32_t>(now - score.stretchStart);
}

std::uint32_t BoardValueRate(std::uint32_t boardValue, std::uint64_t milliseconds) {
    if (milliseconds == 0) {
        return 0;
    }
    // 3BV per second in thousandths is 3BV * 10^6 / ms, rounded to nearest.
    const std::uint64_t rate =
        (std::uint64_t{boardValue} * 1000000u + milliseconds / 2) / milliseconds;
    // A 3BV of 50 in 20000 ms gives 2500, or 2.5 per second. Very short times can pass 32 bits
    // (5000 in 1 ms is 5 * 10^9), so the result is capped rather than cut off.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(rate, UINT32_MAX));
}

std::uint32_t Efficiency(std::uint32_t boardValue, std::uint32_t clicks) {
    if (clicks == 0) {
        return 0;
    }
    // Half the divisor is added to round to nearest: 7 in 9 clicks is (700 + 4) / 9 = 78.
    return static_cast<std::uint32_t>((std::uint64_t{boardValue} * 100u + clicks / 2) / clicks);
}
