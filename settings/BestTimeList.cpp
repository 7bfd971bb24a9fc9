/*
 * Ranks best times in memory and carries them to and from the registry, one name value and one
 * time value per entry. Inserting or clearing changes only the list passed in; WriteBestTimes has
 * to follow for the registry to hold the change. ReadBestTimes builds its table from the registry
 * alone.
 */
#include "settings/BestTimeList.h"

#include "base/TextBuffer.h"
#include "lang/LanguageCatalog.h"
#include "store/Registry.h"

int InsertIntoBestTimes(BestTimes& list, std::uint32_t time, const std::u16string& name) {
    std::uint32_t position = 0;
    // Equal times are passed over, so the earlier holder stays ahead: after 10, 20, 20, 30 a new
    // 20 goes to position 3.
    while (position < BEST_TIMES_COUNT && list.bestTimes[position] <= time) {
        ++position;
    }
    if (position == BEST_TIMES_COUNT) {
        return -1;
    }
    // Works from the last entry upwards, because the other direction would copy the entry at
    // position over all those below it.
    for (std::uint32_t k = BEST_TIMES_COUNT - 1; k > position; --k) {
        CopyText(list.bestNames[k], list.bestNames[k - 1]);
        list.bestTimes[k] = list.bestTimes[k - 1];
    }

    // A character outside the basic plane takes two units; cutting between
    // them would store half a character.
    std::size_t length = 0;
    while (length < name.size() && length < NAME_CAPACITY - 1 && name[length] != 0) {
        ++length;
    }
    // When units 30 and 31 of a longer name form a pair, length drops from 31 to 30.
    if (length == NAME_CAPACITY - 1 && length < name.size() && IsHighSurrogate(name[length - 1])) {
        --length;
    }
    for (std::size_t i = 0; i < length; ++i) {
        list.bestNames[position][i] = name[i];
    }
    list.bestNames[position][length] = 0;
    list.bestTimes[position] = time;
    return static_cast<int>(position);
}

void ClearBestTimes(BestTimes& list) {
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        CopyText(list.bestNames[n], LookupText(u"NONAME"));
        list.bestTimes[n] = BEST_TIME_UNWON;
    }
}

void WriteBestTimes(const BestTimes& list, std::uint32_t level, std::uint32_t division,
                    const char16_t* boardName, DealRules rules) {
    if (theRegistry == nullptr) {
        return;
    }
    // The remainder keeps the index inside the format tables for any value of rules.
    const auto r = static_cast<std::size_t>(rules) % DEAL_RULES_COUNT;
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        theRegistry->WriteString(BEST_NAME_FORMATS[r], list.bestNames[n], level, division, n,
                                 boardName);
        theRegistry->WriteDword(BEST_TIME_FORMATS[r], list.bestTimes[n], level, division, n,
                                boardName);
    }
}

BestTimeTable ReadBestTimes(std::uint32_t level, std::uint32_t division, const char16_t* boardName,
                            DealRules rules) {
    const auto r = static_cast<std::size_t>(rules) % DEAL_RULES_COUNT;
    BestTimeTable table;
    const char16_t* board = boardName != nullptr ? boardName : u"";
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        // Name and time fall back separately, so a stored name can end up beside the unwon time;
        // ShownBestName then shows the placeholder.
        if (theRegistry == nullptr ||
            !theRegistry->ReadString(BEST_NAME_FORMATS[r], table.names[n], NAME_CAPACITY, level,
                                     division, n, board)) {
            CopyText(table.names[n], LookupText(u"NONAME"));
        }
        if (theRegistry == nullptr || !theRegistry->ReadDword(BEST_TIME_FORMATS[r], &table.times[n],
                                                              level, division, n, board)) {
            table.times[n] = BEST_TIME_UNWON;
        }
    }
    return table;
}

const char16_t* ShownBestName(const char16_t* storedName, std::uint32_t time) {
    if (time >= BEST_TIME_UNWON || storedName == nullptr) {
        return LookupText(u"NONAME");
    }
    return storedName;
}
