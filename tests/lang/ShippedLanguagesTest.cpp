#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LanguageFiles.h"
#include "lang/LanguageTable.h"
#include "support/TemporaryFolder.h"

#ifndef QUARVEL_LOCALE_SOURCE_DIR
#error "QUARVEL_LOCALE_SOURCE_DIR names the folder of the shipped language files"
#endif

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ShippedFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(QUARVEL_LOCALE_SOURCE_DIR)) {
        if (entry.path().extension() == ".lang") {
            files.push_back(entry.path());
        }
    }
    return files;
}

std::u16string FromUtf8(const std::string& bytes) {
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < bytes.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::u16string Units(const std::string& bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return units;
}

char16_t Folded(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x410 && c <= 0x42F)) {
        return static_cast<char16_t>(c + 0x20);
    }
    if (c >= 0x400 && c <= 0x40F) {
        return static_cast<char16_t>(c + 0x50);
    }
    return c;
}

// The menu letter of a text: the unit after a single '&' ("&&" shows an
// ampersand), 0 when there is none; more than one is a fault.
std::vector<char16_t> Mnemonics(const std::u16string& text) {
    std::vector<char16_t> letters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'&') {
            ++i;
            continue;
        }
        letters.push_back(i + 1 < text.size() ? text[i + 1] : u'\0');
    }
    return letters;
}

// The items that share one menu; their letters must differ.
const std::vector<std::vector<const char16_t*>> MENUS = {
    {u"MENU_GAME", u"MENU_BOARD", u"MENU_TOOLS", u"MENU_HELP"},
    {u"GAME_NEW", u"GAME_BEGINNER", u"GAME_INTERMEDIATE", u"GAME_EXPERT", u"GAME_SUBDIVISION_1",
     u"GAME_SUBDIVISION_2", u"GAME_SUBDIVISION_3", u"GAME_SUBDIVISION_4", u"GAME_TABLE",
     u"GAME_EXIT"},
    {u"TOOLS_LANGUAGE", u"TOOLS_MARKS", u"TOOLS_OPTIONS"},
    {u"HELP_CONTENTS", u"HELP_ABOUT"},
};

void ExpectSensibleMnemonics(const LanguageTable& table) {
    for (const auto& menu : MENUS) {
        std::map<char16_t, std::u16string> seen;
        for (const char16_t* key : menu) {
            std::u16string text = table.Lookup(key);
            std::vector<char16_t> letters = Mnemonics(text);
            ASSERT_LE(letters.size(), 1u) << "several & in " << Printable(key);
            if (letters.empty())
                continue;
            char16_t letter = letters[0];
            EXPECT_TRUE(letter != u'\0' && letter != u' ' && letter != u'.' && letter != u'(')
                << "no letter after & in " << Printable(key);
            auto [place, fresh] = seen.emplace(Folded(letter), key);
            EXPECT_TRUE(fresh) << Printable(key) << " repeats the letter of "
                               << Printable(place->second);
        }
    }
}

TEST(BuiltInTexts, HaveSensibleMnemonics) {
    LanguageTable table;
    table.SetDefaults();
    ExpectSensibleMnemonics(table);
}

TEST(ShippedLanguages, TheExpectedLanguagesAreThere) {
    struct Expected {
        const char* file;
        const char16_t* name;
        const char16_t* help;
    } expected[] = {
        {"deutsch.lang", u"Deutsch", u"deutsch.chm"},
        {"francais.lang", u"Français", u"francais.chm"},
        {"espanol.lang", u"Español", u"espanol.chm"},
        {"russian.lang", u"Русский", u"russian.chm"},
    };
    for (const Expected& language : expected) {
        SCOPED_TRACE(language.file);
        LanguageTable table;
        ASSERT_EQ(table.LoadFile((fs::path(QUARVEL_LOCALE_SOURCE_DIR) / language.file).c_str()), 1);
        EXPECT_EQ(std::u16string(table.Lookup(u"LANG_NAME")), language.name);
        EXPECT_EQ(std::u16string(table.Lookup(u"HELP_FILE")), language.help);
    }
}

TEST(ShippedLanguages, EachFileTranslatesExactlyTheBuiltInKeys) {
    std::set<std::u16string> builtIn;
    for (const BuiltInText& entry : BUILT_IN_TEXTS) {
        builtIn.insert(entry.key);
    }
    std::vector<fs::path> files = ShippedFiles();
    ASSERT_GE(files.size(), 4u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // Loaded into an empty table, so the entries are the file's own.
        LanguageTable table;
        ASSERT_EQ(table.LoadFile(file.c_str()), 1);
        for (const auto& [key, text] : table.Entries()) {
            EXPECT_EQ(builtIn.count(key), 1u) << "unknown key " << Printable(key);
            EXPECT_FALSE(text.empty()) << "empty text for " << Printable(key);
        }
        for (const std::u16string& key : builtIn) {
            EXPECT_EQ(table.Entries().count(key), 1u) << "missing key " << Printable(key);
        }
        std::u16string winner = table.Lookup(u"DLG_WINNER");
        std::size_t lineEnd = winner.find(u"\r\n");
        EXPECT_TRUE(lineEnd != std::u16string::npos && lineEnd > 0 && lineEnd + 2 < winner.size() &&
                    winner.find_first_of(u"\r\n", lineEnd + 2) == std::u16string::npos)
            << "DLG_WINNER is not two lines";
        ExpectSensibleMnemonics(table);
    }
}

TEST(ShippedLanguages, FilesAreMarkedUtf16WithCrLfAndMatchTheirSources) {
    for (const fs::path& file : ShippedFiles()) {
        SCOPED_TRACE(file.filename().string());
        std::string bytes = ReadWholeFile(file.string());
        ASSERT_EQ(bytes.size() % 2, 0u);
        ASSERT_GE(bytes.size(), 4u);
        ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        std::u16string units = Units(bytes).substr(1);
        EXPECT_EQ(units[0], u';') << "no comment header";
        EXPECT_EQ(units.substr(units.size() - 2), u"\r\n") << "last line not ended";
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (units[i] == u'\r') {
                EXPECT_TRUE(i + 1 < units.size() && units[i + 1] == u'\n')
                    << "lone CR at unit " << i;
            } else if (units[i] == u'\n') {
                EXPECT_TRUE(i > 0 && units[i - 1] == u'\r') << "lone LF at unit " << i;
            }
        }

        // The UTF-8 source beside it is what people edit; encode.sh writes the
        // file from it, and the two must not drift apart.
        fs::path source = file.parent_path() / "utf8" / (file.stem().string() + ".txt");
        ASSERT_TRUE(fs::exists(source)) << source;
        std::u16string expected;
        for (char16_t unit : FromUtf8(ReadWholeFile(source.string()))) {
            if (unit == u'\n')
                expected += u'\r';
            expected += unit;
        }
        EXPECT_TRUE(units == expected)
            << "differs from " << source << "; run data/locale/encode.sh";
    }
}

}  // namespace
