#pragma once

#include <cstdint>
#include <memory>

#include "lang/LanguageTable.h"
#include "lang/LanguageUser.h"

inline constexpr std::uint32_t LANGUAGE_SLOTS = 64;
inline constexpr std::uint32_t COMMAND_LANGUAGE_FIRST = 40100;

// Every language found beside the program; slot 0 is the built-in English.
class LanguageCatalog {
  public:
    // Builds the built-in table, then reads every locale/*.lang in the order
    // the file system lists them.
    LanguageCatalog();
    // An empty catalogue holding only the built-in table (tools and tests).
    struct BuiltInOnly {};
    explicit LanguageCatalog(BuiltInOnly);

    // 0 when every slot is taken or memory ran out, else 1 (also when the
    // file was no language file and took no slot).
    int AddFile(const char* path);
    const char16_t* Lookup(const char16_t* key) const;
    // Selects the last language whose name matches (on the units the stored
    // setting can hold) and builds the menu bar for it.
    int SelectByName(const char16_t* name);
    // Makes language command - 40100 current and tells the user (who has the
    // window install a new menu bar and stores the choice); 0 for a command
    // naming no language.
    int BuildMenu(std::uint32_t command);

    // The slot number of the current table.
    std::uint32_t CurrentNumber() const;

    std::uint32_t count = 0;
    std::unique_ptr<LanguageTable> slots[LANGUAGE_SLOTS];
    LanguageTable* current = nullptr;
    // Told of every choice; null in tools and tests that only want texts.
    LanguageUser* user = nullptr;
};

extern LanguageCatalog* theCatalog;

// The current language's text for a key, or the key itself while no catalogue
// exists.
const char16_t* LookupText(const char16_t* key);
