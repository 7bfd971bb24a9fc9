#include "settings/Statistics.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "base/Utf8.h"

namespace {

// The words the file uses for the levels and rules, in their value order.
constexpr std::array<std::string_view, 3> LEVEL_WORDS = {"beginner", "intermediate", "expert"};
constexpr std::array<std::string_view, DEAL_RULES_COUNT> RULES_WORDS = {"classic", "safe-start",
                                                                        "no-guessing"};
constexpr std::string_view NONE = "-";
constexpr std::size_t FIELD_COUNT = 11;
constexpr std::string_view COLUMNS =
    "# board\tsubdivision\tlevel\trules\tplayed\twon\tstreak\tlongest streak\tbest time (s)"
    "\tbest 3BV/s\ttime of all wins (s)";

// A board's name may hold anything its object file gives it: the few
// characters that would break the line are written as backslash escapes.
std::string EscapedName(const std::u16string& name) {
    std::string out;
    for (char c : Utf8FromUtf16(name)) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<std::u16string> UnescapedName(std::string_view field) {
    std::string bytes;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            bytes += field[i];
            continue;
        }
        if (++i == field.size()) {
            return std::nullopt;
        }
        switch (field[i]) {
            case '\\':
                bytes += '\\';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    bool wellFormed = false;
    std::u16string name = Utf16FromUtf8(bytes, &wellFormed);
    if (!wellFormed || name.find(u'\0') != std::u16string::npos) {
        return std::nullopt;
    }
    return name;
}

std::optional<std::uint64_t> Whole(std::string_view field, std::uint64_t limit) {
    if (field.empty() || field.size() > 19) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > limit) {
        return std::nullopt;
    }
    return value;
}

// "12.345" as 12345; exactly three decimals, as the program writes them.
std::optional<std::uint64_t> Thousandths(std::string_view field, std::uint64_t limit) {
    const std::size_t point = field.find('.');
    if (point == std::string_view::npos || field.size() - point != 4) {
        return std::nullopt;
    }
    auto units = Whole(field.substr(0, point), limit / 1000);
    auto decimals = Whole(field.substr(point + 1), 999);
    if (!units || !decimals || *units * 1000 + *decimals > limit) {
        return std::nullopt;
    }
    return *units * 1000 + *decimals;
}

// A field that may say "none yet"; nullopt when it is unreadable.
std::optional<std::uint64_t> ThousandthsOrNone(std::string_view field, std::uint64_t limit) {
    if (field == NONE) {
        return 0;
    }
    auto value = Thousandths(field, limit);
    if (value && *value == 0) {
        return std::nullopt;  // a time or rate of 0 is written as none
    }
    return value;
}

template <std::size_t N>
std::optional<std::uint32_t> WordIndex(const std::array<std::string_view, N>& words,
                                       std::string_view field) {
    for (std::size_t i = 0; i < N; ++i) {
        if (words[i] == field) {
            return static_cast<std::uint32_t>(i);
        }
    }
    return std::nullopt;
}

constexpr std::uint64_t MAX_COUNT_VALUE = std::numeric_limits<std::uint32_t>::max();
// Far beyond any sum of real games, and safe from overflow when added to.
constexpr std::uint64_t MAX_MILLISECONDS = std::uint64_t{1} << 52;

std::optional<StatisticsEntry> ReadRecord(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            break;
        }
        start = tab + 1;
    }
    if (fields.size() != FIELD_COUNT) {
        return std::nullopt;
    }
    StatisticsEntry entry;
    auto name = UnescapedName(fields[0]);
    auto division = Whole(fields[1], 4);
    auto level = WordIndex(LEVEL_WORDS, fields[2]);
    auto rules = WordIndex(RULES_WORDS, fields[3]);
    auto played = Whole(fields[4], MAX_COUNT_VALUE);
    auto won = Whole(fields[5], MAX_COUNT_VALUE);
    auto streak = Whole(fields[6], MAX_COUNT_VALUE);
    auto longest = Whole(fields[7], MAX_COUNT_VALUE);
    auto best = ThousandthsOrNone(fields[8], MAX_MILLISECONDS);
    auto rate = ThousandthsOrNone(fields[9], MAX_COUNT_VALUE);
    auto total = Thousandths(fields[10], MAX_MILLISECONDS);
    if (!name || !division || *division == 0 || !level || !rules || !played || !won || !streak ||
        !longest || !best || !rate || !total) {
        return std::nullopt;
    }
    // Counts that no series of games gives.
    if (*won > *played || *streak > *longest || *longest > *won || (*won == 0 && *total != 0) ||
        (*won == 0 && (*best != 0 || *rate != 0)) || (*best != 0 && *best > *total)) {
        return std::nullopt;
    }
    entry.key = {*name, static_cast<std::uint32_t>(*division - 1), *level,
                 static_cast<DealRules>(*rules)};
    entry.played = static_cast<std::uint32_t>(*played);
    entry.won = static_cast<std::uint32_t>(*won);
    entry.streak = static_cast<std::uint32_t>(*streak);
    entry.longestStreak = static_cast<std::uint32_t>(*longest);
    entry.bestMilliseconds = *best;
    entry.bestRate = static_cast<std::uint32_t>(*rate);
    entry.winMilliseconds = *total;
    return entry;
}

std::uint32_t AddCapped(std::uint32_t a, std::uint32_t b) {
    return a > std::numeric_limits<std::uint32_t>::max() - b
               ? std::numeric_limits<std::uint32_t>::max()
               : a + b;
}

// A record found twice (two lines of one key, from a hand edit) is one
// record of both lines' games; the later line's streak is the current one.
void Merge(StatisticsEntry& into, const StatisticsEntry& later) {
    into.played = AddCapped(into.played, later.played);
    into.won = AddCapped(into.won, later.won);
    into.streak = later.streak;
    into.longestStreak = std::max(into.longestStreak, later.longestStreak);
    if (later.bestMilliseconds != 0 &&
        (into.bestMilliseconds == 0 || later.bestMilliseconds < into.bestMilliseconds)) {
        into.bestMilliseconds = later.bestMilliseconds;
    }
    into.bestRate = std::max(into.bestRate, later.bestRate);
    into.winMilliseconds = std::min(into.winMilliseconds + later.winMilliseconds, MAX_MILLISECONDS);
}

}  // namespace

std::uint32_t StatisticsEntry::WinShare() const {
    if (played == 0) {
        return 0;
    }
    return static_cast<std::uint32_t>((std::uint64_t{won} * 1000 + played / 2) / played);
}

std::uint64_t StatisticsEntry::AverageWinMilliseconds() const {
    return won == 0 ? 0 : (winMilliseconds + won / 2) / won;
}

StatisticsEntry* StatisticsTable::Find(const StatisticsKey& key) {
    for (StatisticsEntry& entry : entries) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

const StatisticsEntry* StatisticsTable::Find(const StatisticsKey& key) const {
    return const_cast<StatisticsTable*>(this)->Find(key);
}

StatisticsTable ParseStatistics(const std::string& text) {
    StatisticsTable table;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const bool isFirst = first;
        first = false;
        if (line.empty() || line == COLUMNS) {
            continue;
        }
        if (isFirst && line.rfind("Quarvel statistics ", 0) == 0) {
            table.newerVersion = line != STATISTICS_HEADER;
            continue;
        }
        if (line[0] == '#') {
            table.keptLines.emplace_back(line);
            continue;
        }
        std::optional<StatisticsEntry> entry = ReadRecord(line);
        if (!entry) {
            table.keptLines.emplace_back(line);
            ++table.unreadLines;
            continue;
        }
        if (StatisticsEntry* known = table.Find(entry->key)) {
            Merge(*known, *entry);
        } else {
            table.entries.push_back(std::move(*entry));
        }
    }
    return table;
}

std::string ThousandthsText(std::uint64_t thousandths) {
    std::string decimals = std::to_string(thousandths % 1000);
    decimals.insert(0, 3 - decimals.size(), '0');
    return std::to_string(thousandths / 1000) + "." + decimals;
}

std::string FormatStatistics(const StatisticsTable& table) {
    std::string text = std::string(STATISTICS_HEADER) + "\n" + std::string(COLUMNS) + "\n";
    auto orNone = [](std::uint64_t value) {
        return value == 0 ? std::string(NONE) : ThousandthsText(value);
    };
    for (const StatisticsEntry& entry : table.entries) {
        const StatisticsKey& key = entry.key;
        text += EscapedName(key.boardName) + "\t" + std::to_string(key.division % 4 + 1) + "\t" +
                std::string(LEVEL_WORDS[key.level % LEVEL_WORDS.size()]) + "\t" +
                std::string(RULES_WORDS[static_cast<std::size_t>(key.rules) % RULES_WORDS.size()]) +
                "\t" + std::to_string(entry.played) + "\t" + std::to_string(entry.won) + "\t" +
                std::to_string(entry.streak) + "\t" + std::to_string(entry.longestStreak) + "\t" +
                orNone(entry.bestMilliseconds) + "\t" + orNone(entry.bestRate) + "\t" +
                ThousandthsText(entry.winMilliseconds) + "\n";
    }
    for (const std::string& line : table.keptLines) {
        // A line kept with a CR at its end had one more before its break,
        // which the reading took as part of the break: it goes back.
        text += line + (!line.empty() && line.back() == '\r' ? "\r\n" : "\n");
    }
    return text;
}

void CountGame(StatisticsTable& table, const GameRecord& game) {
    const StatisticsKey key{game.boardName, game.division, game.level, game.rules};
    StatisticsEntry* entry = table.Find(key);
    if (entry == nullptr) {
        table.entries.push_back(StatisticsEntry{});
        entry = &table.entries.back();
        entry->key = key;
    }
    entry->played = AddCapped(entry->played, 1);
    if (!game.won) {
        entry->streak = 0;
        return;
    }
    entry->won = AddCapped(entry->won, 1);
    entry->streak = AddCapped(entry->streak, 1);
    entry->longestStreak = std::max(entry->longestStreak, entry->streak);
    const std::uint64_t time = std::min(game.milliseconds, MAX_MILLISECONDS);
    entry->winMilliseconds = std::min(entry->winMilliseconds + time, MAX_MILLISECONDS);
    if (!game.ranked || time == 0) {
        return;
    }
    if (entry->bestMilliseconds == 0 || time < entry->bestMilliseconds) {
        entry->bestMilliseconds = time;
    }
    entry->bestRate = std::max(entry->bestRate, BoardValueRate(game.boardValue, time));
}
