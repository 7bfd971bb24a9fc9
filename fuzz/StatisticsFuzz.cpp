// Fuzz target for the statistics file, which a person may edit by hand.
// Checks besides the sanitizers: what is written reads back as the same
// records and the same kept lines, also after a game is counted into it, so
// a rewrite never loses a line or makes one unreadable.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "settings/Statistics.h"

namespace {

bool SameEntry(const StatisticsEntry& a, const StatisticsEntry& b) {
    return a.key == b.key && a.played == b.played && a.won == b.won && a.streak == b.streak &&
           a.longestStreak == b.longestStreak && a.bestMilliseconds == b.bestMilliseconds &&
           a.bestRate == b.bestRate && a.winMilliseconds == b.winMilliseconds;
}

void CheckReadsBack(const StatisticsTable& table) {
    const StatisticsTable again = ParseStatistics(FormatStatistics(table));
    FUZZ_CHECK(!again.newerVersion);
    FUZZ_CHECK(again.entries.size() == table.entries.size());
    for (std::size_t i = 0; i < table.entries.size() && i < again.entries.size(); ++i) {
        FUZZ_CHECK(SameEntry(again.entries[i], table.entries[i]));
    }
    FUZZ_CHECK(again.keptLines == table.keptLines);
    FUZZ_CHECK(again.unreadLines == table.unreadLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::uint8_t control = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    StatisticsTable table = ParseStatistics(text);
    if (table.newerVersion) {
        return 0;  // never rewritten
    }
    CheckReadsBack(table);
    // A game counted into a record read from the input (or a new one).
    GameRecord game;
    if (!table.entries.empty()) {
        const StatisticsKey& key = table.entries[control % table.entries.size()].key;
        game.boardName = key.boardName;
        game.division = key.division;
        game.level = key.level;
        game.rules = key.rules;
    } else {
        game.boardName = u"Cube";
    }
    game.won = (control & 1) != 0;
    game.ranked = (control & 2) != 0;
    game.milliseconds = (control & 4) != 0 ? 0 : 1234u * control;
    game.boardValue = control;
    game.clicks = control / 2u;
    CountGame(table, game);
    CheckReadsBack(table);
    return 0;
}
