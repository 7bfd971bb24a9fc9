#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LanguageFiles.h"
#include "base/Utf8.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "lang/LanguageTable.h"
#include "menu/MenuModel.h"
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

// The texts that share one menu, as the menu bar built for the table shows
// them: the bar's titles, then each drop-down menu's items and each
// submenu's. The language names are no keys and carry no letters; the board
// names are given theirs by the menu, here one board of each family and two
// that differ only after their first letters.
std::vector<std::vector<std::u16string>> MenuTexts(const LanguageTable& table) {
    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
    catalog.slots[1] = std::make_unique<LanguageTable>(table);
    catalog.count = 2;
    catalog.current = catalog.slots[1].get();
    Game game;
    const std::vector<std::u16string> boards = {u"Cube",
                                                u"Snub Cube",
                                                u"Triakis Tetrahedron",
                                                u"Pentagonal Prism",
                                                u"Pentagonal Antiprism",
                                                u"Hexagon Sphere",
                                                u"Torus",
                                                u"Imported & Co",
                                                u"Tunnel Cube"};
    MenuBarModel model = BuildMenuModel(catalog, boards, 0, game);
    std::vector<std::vector<std::u16string>> menus(1);
    auto add = [&menus](const std::vector<MenuItem>& entries, auto& self) -> void {
        std::vector<std::u16string> items;
        for (const MenuItem& item : entries) {
            if (item.separator)
                continue;
            items.push_back(item.text);
            if (!item.submenu.empty())
                self(item.submenu, self);
        }
        menus.push_back(items);
    };
    for (const Menu& menu : model.menus) {
        menus[0].push_back(menu.title);
        add(menu.items, add);
    }
    return menus;
}

void ExpectSensibleMnemonics(const LanguageTable& table) {
    for (const auto& menu : MenuTexts(table)) {
        std::map<char16_t, std::u16string> seen;
        for (const std::u16string& text : menu) {
            std::vector<char16_t> letters = Mnemonics(text);
            ASSERT_EQ(letters.size(), 1u) << "not one & in " << Printable(text);
            char16_t letter = letters[0];
            EXPECT_TRUE(letter != u'\0' && letter != u' ' && letter != u'.' && letter != u'(')
                << "no letter after & in " << Printable(text);
            auto [place, fresh] = seen.emplace(Folded(letter), text);
            EXPECT_TRUE(fresh) << Printable(text) << " repeats the letter of "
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
        // A language whose counts have three forms adds a text for a few
        // beside each family's texts for one and many.
        const bool threeForms = table.Lookup(u"PLURAL_RULE") == std::u16string(u"one-few-many");
        const std::u16string few = u"_FEW";
        auto familyOf = [&few](const std::u16string& key) {
            return key.substr(0, key.size() - few.size());
        };
        for (const auto& [key, text] : table.Entries()) {
            const bool fewForm = key.size() > few.size() && key.ends_with(few) &&
                                 builtIn.count(familyOf(key) + u"_MANY") == 1;
            EXPECT_TRUE(builtIn.count(key) == 1 || (fewForm && threeForms))
                << "unknown key " << Printable(key);
            EXPECT_FALSE(text.empty()) << "empty text for " << Printable(key);
        }
        for (const std::u16string& key : builtIn) {
            const std::u16string many = u"_MANY";
            if (threeForms && key.ends_with(many)) {
                const std::u16string fewKey = key.substr(0, key.size() - many.size()) + few;
                EXPECT_EQ(table.Entries().count(fewKey), 1u) << "missing key " << Printable(fewKey);
            }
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
        for (char16_t unit : Utf16FromUtf8(ReadWholeFile(source.string()))) {
            if (unit == u'\n')
                expected += u'\r';
            expected += unit;
        }
        EXPECT_TRUE(units == expected)
            << "differs from " << source << "; run data/locale/encode.sh";
    }
}

}  // namespace
