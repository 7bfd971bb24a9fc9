#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Board.h"
#include "core/Deal.h"

// The 3BV of a layout (Bechtel's board benchmark value): the least number of
// clicks that clear the board. Each opening (a connected region of safe cells
// with no mine beside them, with the numbered cells around it, as the flood
// fill opens it) takes one click; each safe numbered cell that no opening
// reaches takes one more. Neighbours are the board's own: cells that share a
// corner. Only CELL_MINE is read, so flags, marks and opened cells do not
// change the value.
std::uint32_t BoardValue(const Board& board);

// The same for a layout given as a list of mine cells; false when a cell is
// not on the board (the board's flags are left alone).
bool BoardValueOfMines(const Board& board, const std::vector<std::uint32_t>& mines,
                       std::uint32_t& value);

// What a game has scored so far: the deal's 3BV once its mines are laid, the
// clicks the player has made and the time played in milliseconds. The time
// runs from the first action to the end of the game, on the host's
// millisecond clock, and stands still while it is held (a pause).
struct GameScore {
    std::uint32_t boardValue = 0;
    bool boardValueKnown = false;
    std::uint32_t clicks = 0;
    // Time banked before the stretch now running, and where that stretch
    // began on the millisecond clock.
    std::uint64_t bankedMilliseconds = 0;
    std::uint32_t stretchStart = 0;
    bool running = false;
    bool held = false;
    // A mark refused because its cell is open: a chord on that cell that
    // follows at once is the same gesture (right button first) and costs no
    // second click.
    std::int32_t idleMarkCell = -1;
    // The board the game was dealt on, for its statistics: the board and the
    // division may change before the game in play is let go.
    std::u16string boardName;
};

// The clock of a game, given the millisecond clock's reading. The counter is
// 32 bits and wraps: differences are taken modulo 2^32.
void StartScoreTime(GameScore& score, std::uint32_t now);
void HoldScoreTime(GameScore& score, std::uint32_t now, bool hold);
// Ends the running stretch for good (the game is over).
void StopScoreTime(GameScore& score, std::uint32_t now);
std::uint64_t ScoreMilliseconds(const GameScore& score, std::uint32_t now);

// 3BV per second, in thousandths, and 3BV per click as a percentage; 0 when
// there is no time or no click to divide by.
std::uint32_t BoardValueRate(std::uint32_t boardValue, std::uint64_t milliseconds);
std::uint32_t Efficiency(std::uint32_t boardValue, std::uint32_t clicks);

// One game that counts for the statistics, as the rules hand it to the host
// when it ends: won, lost, or let go while in play (a loss).
struct GameRecord {
    std::u16string boardName;
    std::uint32_t division = 0;
    std::uint32_t level = 0;
    DealRules rules = DealRules::Classic;
    bool won = false;
    // Neither helped by a hint nor dealt from a typed number: a record time
    // and a record rate are only taken from these.
    bool ranked = true;
    std::uint64_t milliseconds = 0;
    std::uint32_t boardValue = 0;
    std::uint32_t clicks = 0;
};
