#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Deal.h"
#include "core/Score.h"

// The record of one board, subdivision, level and set of rules.
struct StatisticsKey {
    std::u16string boardName;
    std::uint32_t division = 0;  // 0 to 3, shown as Subdivision 1 to 4
    std::uint32_t level = 0;     // 0 Beginner, 1 Intermediate, 2 Expert
    DealRules rules = DealRules::Classic;

    bool operator==(const StatisticsKey&) const = default;
};

// Games count once the player has made a first action; a game let go while
// in play is a loss. Times are in milliseconds, rates in thousandths of 3BV
// per second; 0 stands for none yet (no ranked win).
struct StatisticsEntry {
    StatisticsKey key;
    std::uint32_t played = 0;
    std::uint32_t won = 0;
    std::uint32_t streak = 0;         // wins in a row up to the last game
    std::uint32_t longestStreak = 0;  // the most wins in a row ever
    std::uint64_t bestMilliseconds = 0;
    std::uint32_t bestRate = 0;
    std::uint64_t winMilliseconds = 0;  // all wins together, for their average

    // Win share in tenths of a percent, and the average time of a win in
    // milliseconds; 0 when there is nothing to divide.
    std::uint32_t WinShare() const;
    std::uint64_t AverageWinMilliseconds() const;
};

// Every record, with the lines of the file that could not be read: they go
// back into the file as they stand, so a hand edit gone wrong loses nothing.
struct StatisticsTable {
    std::vector<StatisticsEntry> entries;
    std::vector<std::string> keptLines;
    // Lines among keptLines that looked like records but could not be read
    // (kept comments are not counted).
    std::uint32_t unreadLines = 0;
    // Written by a later version of the program: read what can be read, but
    // never replaced.
    bool newerVersion = false;

    StatisticsEntry* Find(const StatisticsKey& key);
    const StatisticsEntry* Find(const StatisticsKey& key) const;
};

// The first line of the file.
inline constexpr const char* STATISTICS_HEADER = "Quarvel statistics 1";

// Reads the file's text; never fails: what cannot be read is kept.
StatisticsTable ParseStatistics(const std::string& text);
// The file's text: the header, a comment naming the columns, one line a
// record (in the table's order), then the kept lines.
std::string FormatStatistics(const StatisticsTable& table);

// Counts one ended game into its record, making the record when it is the
// first. A record time and rate come only from ranked wins.
void CountGame(StatisticsTable& table, const GameRecord& game);

// How a time or a rate is written in the file and shown: whole units, a
// point and three decimals ("12.345").
std::string ThousandthsText(std::uint64_t thousandths);
