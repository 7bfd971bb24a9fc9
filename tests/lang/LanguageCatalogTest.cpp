#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LanguageFiles.h"
#include "base/Log.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "store/Registry.h"
#include "support/RecordingHost.h"
#include "support/TemporaryFolder.h"

namespace {

std::string LanguageFile(const std::u16string& name, const std::u16string& more = u"") {
    return Utf16File(u"; test language\r\nLANG_NAME = \"" + name + u"\"\r\n" + more);
}

std::u16string NameOf(const LanguageCatalog& catalog, std::uint32_t slot) {
    return catalog.slots[slot]->Lookup(u"LANG_NAME");
}

// Runs a test inside a fresh folder, as start-up runs the program inside the
// folder of its executable.
class InFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    void Write(const std::string& relative, const std::string& bytes) {
        std::filesystem::create_directories((folder.Path() / relative).parent_path());
        WriteWholeFile(folder.File(relative), bytes);
    }

    TemporaryFolder folder;
    std::filesystem::path previous;
};

using LanguageCatalogFiles = InFolder;

TEST_F(LanguageCatalogFiles, WithoutLocaleFolderOnlyEnglishExists) {
    LanguageCatalog catalog;
    EXPECT_EQ(catalog.count, 1u);
    EXPECT_EQ(catalog.current, catalog.slots[0].get());
    EXPECT_EQ(std::u16string(catalog.Lookup(u"LANG_NAME")), u"English");
}

TEST_F(LanguageCatalogFiles, ReadsLanguageFilesInListingOrderAndSkipsTheRest) {
    Write("locale/one.lang", LanguageFile(u"One"));
    Write("locale/TWO.LANG", LanguageFile(u"Two"));
    Write("locale/three.lang", LanguageFile(u"Three"));
    Write("locale/not-a-language.txt", LanguageFile(u"Text"));
    Write("locale/no-mark.lang", "LANG_NAME = \"Broken\"");
    Write("locale/empty.lang", "");
    std::filesystem::create_directories(folder.Path() / "locale" / "folder.lang");

    std::vector<std::u16string> expected = {u"English"};
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "locale")) {
        std::string name = entry.path().filename().string();
        if (name == "one.lang")
            expected.push_back(u"One");
        if (name == "TWO.LANG")
            expected.push_back(u"Two");
        if (name == "three.lang")
            expected.push_back(u"Three");
    }

    LanguageCatalog catalog;
    ASSERT_EQ(catalog.count, expected.size());
    for (std::uint32_t slot = 0; slot < catalog.count; ++slot) {
        EXPECT_EQ(NameOf(catalog, slot), expected[slot]) << "slot " << slot;
    }
    for (std::uint32_t slot = catalog.count; slot < LANGUAGE_SLOTS; ++slot) {
        EXPECT_EQ(catalog.slots[slot], nullptr);
    }
    EXPECT_EQ(catalog.current, catalog.slots[0].get());
}

TEST_F(LanguageCatalogFiles, SeventyFilesFillTheSlotsAndFailedFilesTakeNone) {
    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
    Write("bad.lang", "no byte order mark");
    for (int n = 0; n < 70; ++n) {
        std::string path = folder.File("language" + std::to_string(n) + ".lang");
        std::u16string name = u"L";
        for (char c : std::to_string(n))
            name += static_cast<char16_t>(c);
        WriteWholeFile(path, LanguageFile(name));
        if (n == 10) {
            EXPECT_EQ(catalog.AddFile(folder.File("bad.lang").c_str()), 1);
            EXPECT_EQ(catalog.AddFile(folder.File("missing.lang").c_str()), 1);
            EXPECT_EQ(catalog.count, 11u);
        }
        EXPECT_EQ(catalog.AddFile(path.c_str()), n < 63 ? 1 : 0) << n;
    }
    EXPECT_EQ(catalog.count, LANGUAGE_SLOTS);
    EXPECT_EQ(NameOf(catalog, 1), u"L0");
    EXPECT_EQ(NameOf(catalog, 11), u"L10");
    EXPECT_EQ(NameOf(catalog, 63), u"L62");
}

TEST_F(LanguageCatalogFiles, NoMemoryForANewTableIsLogged) {
    std::string logPath = folder.File("quarvel.log");
    utlLog log(logPath.c_str());
    theLog = &log;
    Write("good.lang", LanguageFile(u"Good"));
    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};

    FailNothrowAllocations(1);
    int result = catalog.AddFile(folder.File("good.lang").c_str());
    FailNothrowAllocations(0);
    theLog = nullptr;

    EXPECT_EQ(result, 0);
    EXPECT_EQ(catalog.count, 1u);
    EXPECT_NE(ReadWholeFile(logPath).find("ERROR 0004: Can not allocate memory LANG_DATA\r\n"),
              std::string::npos);
}

TEST_F(LanguageCatalogFiles, LookupFallsBackToEnglishThenToTheKey) {
    Write("partial.lang", LanguageFile(u"Partial", u"GAME_NEW = \"&Neu\"\r\n"));
    Write("nameless.lang", Utf16File(u"GAME_EXIT = \"Ende\""));
    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
    catalog.AddFile(folder.File("partial.lang").c_str());
    catalog.AddFile(folder.File("nameless.lang").c_str());
    ASSERT_EQ(catalog.count, 3u);

    ASSERT_EQ(catalog.BuildMenu(COMMAND_LANGUAGE_FIRST + 1), 1);
    EXPECT_EQ(std::u16string(catalog.Lookup(u"GAME_NEW")), u"&Neu");
    EXPECT_EQ(std::u16string(catalog.Lookup(u"GAME_EXIT")), u"E&xit");
    const char16_t* unknown = u"NO_SUCH_KEY";
    EXPECT_EQ(catalog.Lookup(unknown), unknown);
    // A file without a name is listed under the English one.
    EXPECT_EQ(NameOf(catalog, 2), u"English");
}

// The whole round of keeping a language: the menu is built for it, the name
// goes into the setting and the registry, and the next start selects it again.
class LanguageCatalogChoice : public InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        registry = std::make_unique<utlRegistry>(folder.File("settings.conf"));
        theRegistry = registry.get();
        game = std::make_unique<Game>();
        game->host = &host;
    }
    void TearDown() override {
        theRegistry = nullptr;
        InFolder::TearDown();
    }

    std::u16string StoredLanguage() {
        char16_t stored[NAME_CAPACITY] = {};
        if (!registry->ReadString(u"Language", stored, NAME_CAPACITY)) {
            return u"<none>";
        }
        return stored;
    }

    RecordingHost host;
    std::unique_ptr<utlRegistry> registry;
    std::unique_ptr<Game> game;
};

TEST_F(LanguageCatalogChoice, BuildMenuInstallsTheBarAndStoresTheName) {
    Write("locale/deutsch.lang", LanguageFile(u"Deutsch"));
    LanguageCatalog catalog;
    catalog.user = game.get();
    ASSERT_EQ(catalog.count, 2u);
    EXPECT_EQ(std::u16string(game->languageName), u"Default");

    EXPECT_EQ(catalog.BuildMenu(COMMAND_LANGUAGE_FIRST + 1), 1);
    EXPECT_EQ(catalog.current, catalog.slots[1].get());
    EXPECT_EQ(catalog.CurrentNumber(), 1u);
    EXPECT_EQ(host.calls, std::vector<std::string>{"menu"});
    EXPECT_EQ(std::u16string(game->languageName), u"Deutsch");
    EXPECT_EQ(StoredLanguage(), u"Deutsch");

    // A command past the occupied slots changes nothing.
    EXPECT_EQ(catalog.BuildMenu(COMMAND_LANGUAGE_FIRST + 2), 0);
    EXPECT_EQ(catalog.BuildMenu(COMMAND_LANGUAGE_FIRST - 1), 0);
    EXPECT_EQ(catalog.CurrentNumber(), 1u);
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(LanguageCatalogChoice, SelectByNameTakesTheLastMatchOrEnglish) {
    Write("a.lang", LanguageFile(u"Deutsch", u"GAME_NEW = \"first\""));
    Write("b.lang", LanguageFile(u"Français"));
    Write("c.lang", LanguageFile(u"Deutsch", u"GAME_NEW = \"second\""));
    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
    catalog.user = game.get();
    for (const char* name : {"a.lang", "b.lang", "c.lang"}) {
        catalog.AddFile(folder.File(name).c_str());
    }
    ASSERT_EQ(catalog.count, 4u);

    struct Case {
        const char16_t* name;
        std::uint32_t slot;
        const char16_t* stored;
    } cases[] = {
        {u"Deutsch", 3, u"Deutsch"}, {u"Français", 2, u"Français"},
        {u"Default", 0, u"English"},  // the first run's setting
        {u"Removed", 0, u"English"},  // a language whose file is gone
        {u"deutsch", 0, u"English"},  // unit by unit, case counts
        {u"Deutsc", 0, u"English"},   // a prefix is no match
        {u"English", 0, u"English"}, {nullptr, 0, u"English"},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& test = cases[n];
        SCOPED_TRACE("case " + std::to_string(n));
        host.calls.clear();
        EXPECT_EQ(catalog.SelectByName(test.name), 1);
        EXPECT_EQ(catalog.CurrentNumber(), test.slot);
        EXPECT_EQ(host.calls, std::vector<std::string>{"menu"});
        EXPECT_EQ(std::u16string(game->languageName), test.stored);
        EXPECT_EQ(StoredLanguage(), test.stored);
    }
    EXPECT_EQ(std::u16string(LanguageCatalog(LanguageCatalog::BuiltInOnly{}).Lookup(u"GAME_NEW")),
              u"&New");
    catalog.SelectByName(u"Deutsch");
    EXPECT_EQ(std::u16string(catalog.Lookup(u"GAME_NEW")), u"second");
}

TEST_F(LanguageCatalogChoice, ALongNameIsStoredCutAndStillSelectedAtTheNextStart) {
    // The second name has a character of two units across the cut: it is
    // stored without it, and must still select its language.
    const std::u16string names[] = {
        u"Ein sehr langer Sprachname, der nicht passt",
        std::u16string(30, u'a') + u"\U0001F600" + std::u16string(8, u'b')};
    for (const std::u16string& longName : names) {
        SCOPED_TRACE(std::string(longName.begin(), longName.begin() + 4));
        ASSERT_GT(longName.size(), NAME_CAPACITY - 1);
        std::u16string stored = longName.substr(0, NAME_CAPACITY - 1);
        if (stored.back() >= 0xD800 && stored.back() <= 0xDBFF) {
            stored.pop_back();
        }
        Write("locale/long.lang", LanguageFile(longName));
        Write("locale/other.lang", LanguageFile(u"Other"));
        {
            LanguageCatalog catalog;
            catalog.user = game.get();
            ASSERT_EQ(catalog.count, 3u);
            std::uint32_t slot = NameOf(catalog, 1) == longName ? 1 : 2;
            catalog.BuildMenu(COMMAND_LANGUAGE_FIRST + slot);
            EXPECT_EQ(std::u16string(game->languageName), stored);
            EXPECT_EQ(StoredLanguage(), stored);
        }

        // The next start: a fresh Game reads the setting, a fresh catalogue the files.
        game = std::make_unique<Game>();
        game->host = &host;
        LanguageCatalog catalog;
        catalog.user = game.get();
        catalog.SelectByName(game->languageName);
        EXPECT_EQ(std::u16string(catalog.Lookup(u"LANG_NAME")), longName);
        EXPECT_EQ(std::u16string(game->languageName), stored);
    }
}

TEST(LanguageCatalogWithoutGame, BuildMenuStillChangesTheLanguage) {
    TemporaryFolder folder;
    WriteWholeFile(folder.File("x.lang"), LanguageFile(u"X"));
    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
    catalog.AddFile(folder.File("x.lang").c_str());
    ASSERT_EQ(theRegistry, nullptr);
    EXPECT_EQ(catalog.SelectByName(u"X"), 1);
    EXPECT_EQ(std::u16string(catalog.Lookup(u"LANG_NAME")), u"X");
}

TEST(LookupTextTest, UsesTheCatalogueWhileOneExists) {
    const char16_t* key = u"GAME_NEW";
    EXPECT_EQ(LookupText(key), key);
    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
    theCatalog = &catalog;
    EXPECT_EQ(std::u16string(LookupText(key)), u"&New");
    theCatalog = nullptr;
}

}  // namespace
