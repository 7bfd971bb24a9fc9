#include "game/Game.h"

#include "base/TextBuffer.h"
#include "board/DecodeStored.h"
#include "lang/LanguageCatalog.h"
#include "settings/Settings.h"

Game* theGame = nullptr;

// Every group starts at its own defaults; the stored settings then replace
// theirs, and the best times stay unwon until a board is built.
Game::Game() {
    decoders[0] = DecodeStored;
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        CopyText(bestNames[n], LookupText(u"NONAME"));
    }
    ReadSettings(static_cast<StoredSettings&>(*this));
    bestRules = Rules::ChosenRules(*this);
}
