// Fuzz target for a language file as the program takes it in: read into a
// table, added to the catalogue, selected by its name and turned into the menu
// bar. Any bytes at all must load without a fault and be accepted exactly when
// they begin with the byte order mark; no built-in text is ever removed; the
// file's own language is the one selected and checked in the Language menu.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/TextBuffer.h"
#include "core/Constants.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "lang/LanguageTable.h"
#include "menu/MenuModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFolder() + "/fuzz.lang";
    if (!WriteScratchFile(path, data, size)) {
        return 0;
    }
    const bool marked = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;

    LanguageTable table;
    table.SetDefaults();
    FUZZ_CHECK(table.LoadFile(path.c_str()) == (marked ? 1 : 0));
    for (const BuiltInText& entry : BUILT_IN_TEXTS) {
        FUZZ_CHECK(table.Entries().count(entry.key) == 1);
    }

    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
    FUZZ_CHECK(catalog.AddFile(path.c_str()) == 1);
    FUZZ_CHECK(catalog.count == (marked ? 2u : 1u));
    const std::u16string name = table.Lookup(u"LANG_NAME");
    // Selected by the name as the Language setting holds it: cut to fit.
    char16_t stored[NAME_CAPACITY];
    CopyText(stored, name.c_str());
    catalog.SelectByName(stored);
    // The last language whose stored name matches wins, so a file naming
    // itself is always the one selected.
    FUZZ_CHECK(catalog.CurrentNumber() == catalog.count - 1);
    // A missing key yields the key itself, never an empty or null text.
    const char16_t* missing = catalog.Lookup(u"NO_SUCH_KEY_IN_ANY_TABLE");
    FUZZ_CHECK(missing != nullptr && std::u16string(missing) == u"NO_SUCH_KEY_IN_ANY_TABLE");

    Game game;
    MenuBarModel model = BuildMenuModel(catalog, {u"Cube", name}, 1, game);
    FUZZ_CHECK(model.menus.size() == 4);
    FUZZ_CHECK(model.languages.items.size() == catalog.count);
    for (std::uint32_t slot = 0; slot < catalog.count; ++slot) {
        FUZZ_CHECK(model.languages.items[slot].checked == (slot == catalog.count - 1));
    }
    return 0;
}
