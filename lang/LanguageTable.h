#pragma once

#include <cstdint>
#include <map>
#include <string>

// One built-in key with its English text.
struct BuiltInText {
    const char16_t* key;
    const char16_t* text;
};

// Every key the program shows, in the order SetDefaults inserts them.
inline constexpr std::uint32_t BUILT_IN_TEXT_COUNT = 61;
extern const BuiltInText BUILT_IN_TEXTS[BUILT_IN_TEXT_COUNT];

// One language's texts by key. Keys compare unit by unit; a lookup never fails.
class LanguageTable {
  public:
    void Set(const char16_t* key, const char16_t* text);
    // The stored text, or the key itself when the table lacks it.
    const char16_t* Lookup(const char16_t* key) const;
    // Empties the table and inserts every built-in key with its English text.
    void SetDefaults();
    // 1 when the file was read as a language file; on 0 nothing was stored.
    int LoadFile(const char* path);

    const std::map<std::u16string, std::u16string>& Entries() const { return entries; }

  private:
    std::map<std::u16string, std::u16string> entries;
};
