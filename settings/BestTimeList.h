#pragma once

#include <cstdint>
#include <string>

#include "core/BestTimes.h"
#include "core/Constants.h"
#include "core/Deal.h"

// How the store names entry n (0 to 9) of the list of a level, division and
// board, for the classic rules.
inline constexpr const char16_t* BEST_NAME_FORMAT = u"name l%i d%i n%.2i o%s";
inline constexpr const char16_t* BEST_TIME_FORMAT = u"time l%i d%i n%.2i o%s";
// The same for each set of rules (DealRules order): the safe rules' lists are
// values of their own, so the classic lists stay as they were stored.
inline constexpr const char16_t* BEST_NAME_FORMATS[DEAL_RULES_COUNT] = {
    BEST_NAME_FORMAT, u"name safe l%i d%i n%.2i o%s", u"name noguess l%i d%i n%.2i o%s"};
inline constexpr const char16_t* BEST_TIME_FORMATS[DEAL_RULES_COUNT] = {
    BEST_TIME_FORMAT, u"time safe l%i d%i n%.2i o%s", u"time noguess l%i d%i n%.2i o%s"};

// The ten best times of one board, subdivision and level as the best-times
// dialog shows them.
struct BestTimeTable {
    char16_t names[BEST_TIMES_COUNT][NAME_CAPACITY] = {};
    std::uint32_t times[BEST_TIMES_COUNT] = {};
};

// Enters a time into the list under the name: below every equal or better
// time, the old entry 9 dropped, the name cut to its first 31 units. Returns
// the new entry's number, or -1 (nothing changed) when the time does not beat
// entry 9.
int InsertIntoBestTimes(BestTimes& list, std::uint32_t time, const std::u16string& name);

// Every entry of the list becomes the unwon entry.
void ClearBestTimes(BestTimes& list);

// Stores the list as that of the level, division and board.
void WriteBestTimes(const BestTimes& list, std::uint32_t level, std::uint32_t division,
                    const char16_t* boardName, DealRules rules = DealRules::Classic);

// Reads the stored list of any combination without touching the Game's list;
// entries that are missing or unreadable read as the unwon entry.
BestTimeTable ReadBestTimes(std::uint32_t level, std::uint32_t division, const char16_t* boardName,
                            DealRules rules = DealRules::Classic);

// The name shown for an entry: an entry nobody has won shows the current
// language's placeholder, whichever language's placeholder was stored with it.
const char16_t* ShownBestName(const char16_t* storedName, std::uint32_t time);
