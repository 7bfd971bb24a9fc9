#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/Constants.h"
#include "core/Deal.h"

// The best times of the current board, division, level and rules, fastest
// first.
// A list starts with every entry unwon (the names are the language's
// placeholder, which the Game fills in).
struct BestTimes {
    BestTimes() { std::fill(std::begin(bestTimes), std::end(bestTimes), BEST_TIME_UNWON); }

    DealRules bestRules = DealRules::Classic;
    char16_t bestNames[BEST_TIMES_COUNT][NAME_CAPACITY] = {};
    std::uint32_t bestTimes[BEST_TIMES_COUNT] = {};
};
