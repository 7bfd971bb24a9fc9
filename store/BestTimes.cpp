#include "core/Game.h"
#include "lang/LanguageCatalog.h"
#include "store/Registry.h"
#include "store/TextBuffer.h"

namespace {
constexpr const char16_t* NAME_FORMAT = u"name l%i d%i n%.2i o%s";
constexpr const char16_t* TIME_FORMAT = u"time l%i d%i n%.2i o%s";
}  // namespace

void Game::LoadBestTimes() {
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        if (theRegistry == nullptr ||
            !theRegistry->ReadString(NAME_FORMAT, bestNames[n], NAME_CAPACITY, level, division, n,
                                     boardName)) {
            CopyText(bestNames[n], LookupText(u"NONAME"));
        }
        if (theRegistry == nullptr ||
            !theRegistry->ReadDword(TIME_FORMAT, &bestTimes[n], level, division, n, boardName)) {
            bestTimes[n] = 999;
        }
    }
}

void Game::SaveBestTimes() {
    if (theRegistry == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        theRegistry->WriteString(NAME_FORMAT, bestNames[n], level, division, n, boardName);
        theRegistry->WriteDword(TIME_FORMAT, bestTimes[n], level, division, n, boardName);
    }
}
