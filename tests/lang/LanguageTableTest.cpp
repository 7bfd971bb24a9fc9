#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LanguageFiles.h"
#include "base/Log.h"
#include "lang/LanguageTable.h"
#include "support/TemporaryFolder.h"

namespace {

using Entries = std::map<std::u16string, std::u16string>;

Entries Defaults() {
    LanguageTable table;
    table.SetDefaults();
    return table.Entries();
}

TEST(LanguageTableDefaults, HoldEveryBuiltInKeyWithItsEnglishText) {
    LanguageTable table;
    table.Set(u"LEFT_OVER", u"x");
    table.SetDefaults();
    EXPECT_EQ(table.Entries().size(), BUILT_IN_TEXTS.size());  // emptied first, no duplicate keys
    EXPECT_EQ(table.Entries().count(u"LEFT_OVER"), 0u);
    EXPECT_EQ(std::u16string(BUILT_IN_TEXTS[0].key), u"LANG_NAME");
    EXPECT_EQ(std::u16string(table.Lookup(u"BUTTON_CANCEL")), u"&Cancel");
    EXPECT_EQ(std::u16string(table.Lookup(u"LANG_NAME")), u"English");
    EXPECT_EQ(std::u16string(table.Lookup(u"HELP_FILE")), u"english.chm");
    EXPECT_EQ(std::u16string(table.Lookup(u"NONAME")), u"Anonymous");
    EXPECT_EQ(std::u16string(table.Lookup(u"DLG_WINNER")),
              u"Congratulations!\nPlease enter your &name.");
    EXPECT_EQ(std::u16string(table.Lookup(u"GAME_BEGINNER")), u"&Beginner (5%)");
}

TEST(LanguageTableLookup, MissingKeyGivesTheCallersKeyAndSetReplaces) {
    LanguageTable table;
    const char16_t* key = u"NOT_THERE";
    EXPECT_EQ(table.Lookup(key), key);
    table.Set(u"A", u"first");
    table.Set(u"A", u"second");
    table.Set(u"a", u"lower case is another key");
    EXPECT_EQ(std::u16string(table.Lookup(u"A")), u"second");
    EXPECT_EQ(table.Entries().size(), 2u);
    // A text that holds format directives is stored and returned as it stands.
    table.Set(u"B", u"%s %n %%");
    EXPECT_EQ(std::u16string(table.Lookup(u"B")), u"%s %n %%");
}

struct FileCase {
    const char* name;
    std::string bytes;
    int result;
    Entries changes;  // what the file adds to or replaces in the defaults
};

std::vector<FileCase> FileCases() {
    return {
        {"no byte order mark", Utf16File(u"GAME_NEW = \"&Neu\"", false), 0, {}},
        {"UTF-8 with its mark", "\xEF\xBB\xBFGAME_NEW = \"&Neu\"", 0, {}},
        {"big-endian", "\xFE\xFF" + std::string("\0G\0A\0M\0E", 8), 0, {}},
        {"empty file", "", 0, {}},
        {"one byte", "\xFF", 0, {}},
        {"mark only", "\xFF\xFE", 1, {}},
        {"mark and an odd byte", "\xFF\xFE\x41", 1, {}},
        {"odd last byte ignored", Utf16File(u"K = \"ab") + "c", 1, {{u"K", u"ab"}}},
        {"plain entries",
         Utf16File(u"GAME_NEW = \"&Neu\"\r\nNEW_KEY = \"x\"\r\n"),
         1,
         {{u"GAME_NEW", u"&Neu"}, {u"NEW_KEY", u"x"}}},
        {"comment line",
         Utf16File(u";GAME_NEW = \"x\"\r\nGAME_EXIT = \"Ende\""),
         1,
         {{u"GAME_EXIT", u"Ende"}}},
        {"runs of line ends in any mix",
         Utf16File(u"\n\r\r\nA = \"1\"\n\n\rB = \"2\"\r"),
         1,
         {{u"A", u"1"}, {u"B", u"2"}}},
        {"key runs across a line without a space",
         Utf16File(u"A\r\nB = \"2\""),
         1,
         {{u"A\r\nB", u"2"}}},
        {"tab belongs to the key", Utf16File(u"A\t = \"1\""), 1, {{u"A\t", u"1"}}},
        {"resume at the character after the space", Utf16File(u"A x = \"1\""), 1, {{u"x", u"1"}}},
        {"two spaces give the empty key", Utf16File(u"A  = \"1\""), 1, {{u"", u"1"}}},
        {"empty key", Utf16File(u" = \"x\""), 1, {{u"", u"x"}}},
        {"resume at a semicolon skips the line",
         Utf16File(u"A ;B = \"1\"\r\nC = \"2\""),
         1,
         {{u"C", u"2"}}},
        {"resume after the equals sign", Utf16File(u"A =B = \"1\""), 1, {{u"B", u"1"}}},
        {"resume before the quotation mark", Utf16File(u"A = B = \"1\""), 1, {{u"B", u"1"}}},
        {"key at the end of the data", Utf16File(u"ABC"), 1, {}},
        {"key and space at the end of the data", Utf16File(u"ABC "), 1, {}},
        {"separator cut by the end of the data", Utf16File(u"ABC = "), 1, {}},
        {"unterminated text takes the rest",
         Utf16File(u"A = \"rest\r\nof \\n file"),
         1,
         {{u"A", u"rest\r\nof \\n file"}}},
        {"text across lines keeps its line ends",
         Utf16File(u"DLG_WINNER = \"Line one\r\nLine two\"\r\nB = \"2\""),
         1,
         {{u"DLG_WINNER", u"Line one\r\nLine two"}, {u"B", u"2"}}},
        {"rest of the line ignored",
         Utf16File(u"A = \"1\" remark = \"x\"\r\nB = \"2\""),
         1,
         {{u"A", u"1"}, {u"B", u"2"}}},
        {"empty text", Utf16File(u"GAME_EXIT = \"\""), 1, {{u"GAME_EXIT", u""}}},
        {"later duplicate wins",
         Utf16File(u"A = \"1\"\r\nA = \"2\"\r\nLANG_NAME = \"X\""),
         1,
         {{u"A", u"2"}, {u"LANG_NAME", u"X"}}},
        {"text stops at a zero unit",
         Utf16File(std::u16string(u"A = \"x\0y\"", 9)),
         1,
         {{u"A", u"x"}}},
        {"non-ASCII text", Utf16File(u"LANG_NAME = \"Русский\""), 1, {{u"LANG_NAME", u"Русский"}}},
    };
}

TEST(LanguageTableLoadFile, FollowsTheScanningRules) {
    TemporaryFolder folder;
    for (const FileCase& test : FileCases()) {
        SCOPED_TRACE(test.name);
        std::string path = folder.File("case.lang");
        WriteWholeFile(path, test.bytes);
        LanguageTable table;
        table.SetDefaults();
        ASSERT_EQ(table.LoadFile(path.c_str()), test.result);
        Entries expected = Defaults();
        for (const auto& [key, text] : test.changes) {
            expected[key] = text;
        }
        for (const auto& [key, text] : table.Entries()) {
            auto wanted = expected.find(key);
            EXPECT_TRUE(wanted != expected.end()) << "stray key " << Printable(key);
            if (wanted != expected.end()) {
                EXPECT_EQ(text, wanted->second)
                    << "key " << Printable(key) << ": " << Printable(text);
            }
        }
        EXPECT_EQ(table.Entries().size(), expected.size());
    }
}

TEST(LanguageTableLoadFile, RefusesWhatIsNoReadableFile) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path() / "folder.lang");
    LanguageTable table;
    table.SetDefaults();
    EXPECT_EQ(table.LoadFile(folder.File("missing.lang").c_str()), 0);
    EXPECT_EQ(table.LoadFile(folder.File("folder.lang").c_str()), 0);
    EXPECT_EQ(table.Entries(), Defaults());
}

TEST(LanguageTableLoadFile, NoMemoryForTheBufferIsLoggedAndStoresNothing) {
    TemporaryFolder folder;
    std::string logPath = folder.File("quarvel.log");
    utlLog log(logPath.c_str());
    theLog = &log;
    std::string path = folder.File("good.lang");
    WriteWholeFile(path, Utf16File(u"GAME_NEW = \"&Neu\""));

    LanguageTable table;
    table.SetDefaults();
    FailNothrowAllocations(1);
    int result = table.LoadFile(path.c_str());
    FailNothrowAllocations(0);
    theLog = nullptr;

    EXPECT_EQ(result, 0);
    EXPECT_EQ(table.Entries(), Defaults());
    EXPECT_NE(ReadWholeFile(logPath).find("ERROR 0005: Can not allocate memory\r\n"),
              std::string::npos)
        << ReadWholeFile(logPath);
    // The same file loads once memory is there again.
    EXPECT_EQ(table.LoadFile(path.c_str()), 1);
    EXPECT_EQ(std::u16string(table.Lookup(u"GAME_NEW")), u"&Neu");
}

}  // namespace
