#pragma once

#include <cstdint>
#include <memory>

#include "lang/LanguageTable.h"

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

    int AddFile(const char* path);
    const char16_t* Lookup(const char16_t* key) const;
    int SelectByName(const char16_t* name);
    int BuildMenu(std::uint32_t command);

    std::uint32_t count = 0;
    std::unique_ptr<LanguageTable> slots[LANGUAGE_SLOTS];
    LanguageTable* current = nullptr;
};

extern LanguageCatalog* theCatalog;

// The current language's text for a key, or the key itself while no catalogue
// exists.
const char16_t* LookupText(const char16_t* key);
