#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/Board.h"
#include "core/Random.h"

// Which rules a deal follows. The values are part of the deal number and of
// the names the best times are stored under.
enum class DealRules : std::uint8_t {
    Classic = 0,    // the mines are laid at the deal
    SafeStart = 1,  // laid at the first opening, none on or around that cell
    NoGuess = 2,    // as SafeStart, and the solver wins it from that cell
};
inline constexpr std::uint32_t DEAL_RULES_COUNT = 3;
inline constexpr std::int32_t NO_START_CELL = -1;

// The generator's top state bit never reaches a draw, so two seeds that
// differ only there deal alike: a deal keeps the lower 31 bits.
inline constexpr std::uint32_t DEAL_SEED_BITS = 31;
inline constexpr std::uint32_t DEAL_SEED_MASK = (1u << DEAL_SEED_BITS) - 1;

// Everything a deal is made from, so that the same deal can be made again.
struct Deal {
    std::uint32_t seed = 0;  // the generator's state when the mines are laid
    DealRules rules = DealRules::Classic;
    // The first cell opened; only the safe rules need it, and it is unknown
    // until the player opens one.
    std::int32_t start = NO_START_CELL;
    std::uint32_t level = 0;
    std::uint32_t division = 0;

    bool operator==(const Deal&) const = default;
};

// The deal as one decimal number (at most 16 digits): the seed in the low 31
// bits, then the first cell plus one in 16 bits, then the rules, level and
// division. Classic deals carry no first cell.
std::uint64_t DealNumber(const Deal& deal);
// False, with the deal unchanged, for a number no deal gives.
bool DealFromNumber(std::uint64_t number, Deal& deal);
// The number as typed by a person: digits, with spaces ignored around and
// between them.
bool ParseDealNumber(const std::u16string& text, Deal& deal);
std::u16string DealNumberText(const Deal& deal);

// Lays the deal's mines from its seed: all of them for a classic deal; for
// the safe rules around its first cell (a no-guess deal's seed is that of the
// layout its search accepted). Returns the mines placed.
std::uint32_t LayDeal(Board& board, const Deal& deal, std::uint32_t attempts);

struct NoGuessSearch {
    bool found = false;
    std::uint32_t seed = 0;   // the accepted layout's seed (the first one when none was found)
    std::uint32_t tried = 0;  // layouts tried
    Random after;             // the generator past every layout tried
    std::uint32_t mines = 0;  // mines placed
};

// Tries the safe-start layouts of successive stretches of the generator, from
// the seed on, until the solver wins one from the start cell alone or the time
// runs out. The board then holds the accepted layout, or the safe start of the
// first seed when none was found.
NoGuessSearch SearchNoGuess(Board& board, std::uint32_t seed, std::uint32_t attempts,
                            std::uint16_t start, std::chrono::milliseconds limit);

// The time a no-guess search may take before the game settles for a safe start.
inline constexpr std::chrono::milliseconds NO_GUESS_TIME_LIMIT{1000};

// The two halves of a deal as the game makes it, shared with the board tool.
// BeginDeal takes the deal's seed from the generator and moves the generator
// past the draws the deal's layout uses, so the next deal never repeats them.
// A classic deal is laid at once (mines returns how many); the safe rules
// wait for the first opened cell, and CompleteDeal lays them around it. A
// no-guess search that finds nothing in time becomes a safe start
// (noGuessMissed). The generator, when given, is moved past every layout the
// search tried; a deal made again from its number passes none.
struct DealStep {
    Deal deal;
    std::uint32_t mines = 0;
    bool noGuessMissed = false;
};
DealStep BeginDeal(Board& board, Random& generator, DealRules rules, std::uint32_t level,
                   std::uint32_t division);
DealStep CompleteDeal(Board& board, const Deal& pending, std::uint16_t start, Random* generator);
// Whether the deal's mines wait for the first opened cell.
inline bool WaitsForStart(const Deal& deal) {
    return deal.rules != DealRules::Classic && deal.start == NO_START_CELL;
}
