// What others may put where the program writes: links and folders in place of
// the settings, the log and their companions, and files far larger than the
// program ever makes.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "store/Registry.h"
#include "support/LogScope.h"

namespace {

namespace fs = std::filesystem;

std::string RefusalLine(const std::string& path) {
    std::string format = LOG_REFUSED_PATH;
    return format.replace(format.find("%s"), 2, path) + "\r\n";
}

enum class Planted { LinkToFile, DanglingLink, Folder };

// Puts the planted thing at path; returns what it points to, if anything.
std::string Plant(Planted kind, const std::string& path, const TemporaryFolder& elsewhere) {
    const std::string victim = elsewhere.File("victim");
    const std::string absent = elsewhere.File("absent");
    switch (kind) {
        case Planted::LinkToFile:
            fs::create_symlink(victim, path);
            return victim;
        case Planted::DanglingLink:
            fs::create_symlink(absent, path);
            return absent;
        case Planted::Folder:
            fs::create_directory(path);
            return "";
    }
    return "";
}

void ExpectLeftAlone(Planted kind, const std::string& path, const TemporaryFolder& elsewhere) {
    EXPECT_EQ(ReadWholeFile(elsewhere.File("victim")), "victim\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere.File("absent"))));
    if (kind == Planted::Folder) {
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(path)));
        EXPECT_TRUE(fs::is_empty(path));
    } else {
        EXPECT_TRUE(fs::is_symlink(path));
    }
}

struct Case {
    const char* suffix;  // after the file's path: "", ".new", ".lock"
    Planted kind;
};
const Case CASES[] = {
    {"", Planted::LinkToFile},      {"", Planted::DanglingLink},      {"", Planted::Folder},
    {".new", Planted::LinkToFile},  {".new", Planted::DanglingLink},  {".new", Planted::Folder},
    {".lock", Planted::LinkToFile}, {".lock", Planted::DanglingLink}, {".lock", Planted::Folder},
};

std::string Describe(const Case& c) {
    const char* kinds[] = {"link to a file", "dangling link", "folder"};
    return std::string("file") + c.suffix + " is a " + kinds[static_cast<int>(c.kind)];
}

}  // namespace

// A planted link never takes the settings anywhere, a folder never stops
// them without a word: each gets one log line and is left as it stands.
TEST(HostileFiles, LinksAndFoldersInPlaceOfTheSettingsAreLeftAloneWithOneLine) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(Describe(c));
        LogScope log;
        StoreFolder store;
        TemporaryFolder elsewhere;
        WriteWholeFile(elsewhere.File("victim"), "victim\n");
        utlRegistry registry(store.path);
        ASSERT_EQ(registry.WriteDword(u"Level", 1), 1);
        const std::string planted = store.path + c.suffix;
        fs::remove(planted);  // the lock file stays after a write
        Plant(c.kind, planted, elsewhere);

        EXPECT_EQ(registry.WriteDword(u"Level", 2), 0);
        EXPECT_EQ(registry.WriteDword(u"Level", 3), 0);
        ExpectLeftAlone(c.kind, planted, elsewhere);
        EXPECT_EQ(log.Count(RefusalLine(planted)), 1u) << log.Text();
        std::uint32_t level = 0;
        if (c.suffix[0] == 0) {
            // Nor is a link read as the settings.
            EXPECT_EQ(registry.ReadDword(u"Level", &level), 0);
        } else {
            EXPECT_EQ(registry.ReadDword(u"Level", &level), 1);
            EXPECT_EQ(level, 1u);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store.path)));
        }
    }
}

// A companion left by a run that ended early is this user's own file: it is
// removed and the write goes on, through no link.
TEST(HostileFiles, ALeftoverNewFileOfThisUserIsReplaced) {
    LogScope log;
    StoreFolder store;
    utlRegistry registry(store.path);
    ASSERT_EQ(registry.WriteDword(u"Level", 1), 1);
    WriteWholeFile(store.path + ".new", "left by a crash\n");
    ASSERT_EQ(registry.WriteDword(u"Level", 2), 1);
    std::uint32_t level = 0;
    ASSERT_EQ(registry.ReadDword(u"Level", &level), 1);
    EXPECT_EQ(level, 2u);
    EXPECT_FALSE(fs::exists(store.path + ".new"));
    EXPECT_EQ(log.Text().find("ERROR 0032"), std::string::npos);
}

// The log likewise: it neither writes through a link nor reads one (a link
// to a large file was once copied into the log whole).
TEST(HostileFiles, LinksAndFoldersInPlaceOfTheLogAreLeftAloneWithOneLine) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(Describe(c));
        TemporaryFolder folder;
        TemporaryFolder elsewhere;
        WriteWholeFile(elsewhere.File("victim"), "victim\n");
        const std::string path = folder.File("quarvel.log");
        const std::string planted = path + c.suffix;
        Plant(c.kind, planted, elsewhere);
        std::string remembered;
        {
            utlLog log(path.c_str());
            for (int i = 0; i < 3; ++i) {
                LogLine("unused");  // no global log: only this one is written
                char* line = log.BeginLine(1024);
                ASSERT_NE(line, nullptr);
                std::snprintf(line, 1025, "line %d", i);
                log.WriteLine();
            }
            remembered.assign(log.content.get(), log.contentLength);
        }
        ExpectLeftAlone(c.kind, planted, elsewhere);
        // Once a run, in the file when it can be written, else in memory.
        const std::string line = RefusalLine(planted);
        std::size_t count = 0;
        for (std::size_t at = remembered.find(line); at != std::string::npos;
             at = remembered.find(line, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, 1u) << remembered;
        EXPECT_EQ(remembered.find("victim"), std::string::npos);
        if (c.suffix == std::string(".lock")) {
            EXPECT_NE(ReadWholeFile(path).find(line), std::string::npos);
        }
    }
}

// The program's own settings file stays a few kilobytes. One of many
// megabytes (a hand edit, another program) is read once and logged once, and
// a change is added at its end instead of the whole file being rewritten.
TEST(HostileFiles, AHugeSettingsFileIsReadOnceAndAddedToNotRewritten) {
    LogScope log;
    StoreFolder store;
    fs::create_directories(fs::path(store.path).parent_path());
    std::string content = "# " + std::string(40u << 20, 'x') + "\n";
    WriteWholeFile(store.path, content);
    utlRegistry registry(store.path);
    auto inode = [&] {
        struct stat status {};
        stat(store.path.c_str(), &status);
        return status.st_ino;
    };
    const auto before = inode();
    std::uint32_t level = 0;
    EXPECT_EQ(registry.ReadDword(u"Level", &level), 0);
    for (std::uint32_t value = 1; value <= 20; ++value) {
        ASSERT_EQ(registry.WriteDword(u"Level", value), 1);
        ASSERT_EQ(registry.ReadDword(u"Level", &level), 1);
        EXPECT_EQ(level, value);
        ASSERT_EQ(registry.WriteString(u"Name", u"Player"), 1);
    }
    EXPECT_EQ(inode(), before) << "the file was rewritten";
    const std::string text = ReadWholeFile(store.path);
    EXPECT_EQ(text.compare(0, content.size(), content), 0);
    EXPECT_LT(text.size(), content.size() + 40 * 64);
    EXPECT_EQ(log.Count(std::string(LOG_SETTINGS_TOO_LARGE) + "\r\n"), 1u);

    // Another instance, later, reads what this one added: the last line wins.
    utlRegistry later(store.path);
    EXPECT_EQ(later.ReadDword(u"Level", &level), 1);
    EXPECT_EQ(level, 20u);
    char16_t name[16] = {};
    EXPECT_EQ(later.ReadString(u"Name", name, 16), 1);
    EXPECT_EQ(std::u16string(name), u"Player");
}

// Below that size the file is still the program's: a write replaces it whole.
TEST(HostileFiles, ASettingsFileBelowTheLimitIsReplacedWhole) {
    LogScope log;
    StoreFolder store;
    fs::create_directories(fs::path(store.path).parent_path());
    WriteWholeFile(store.path, "# " + std::string(SettingsFile::SANE_FILE_BYTES - 100, 'x') + "\n");
    utlRegistry registry(store.path);
    ASSERT_EQ(registry.WriteDword(u"Level", 2), 1);
    std::uint32_t level = 0;
    ASSERT_EQ(registry.ReadDword(u"Level", &level), 1);
    EXPECT_EQ(level, 2u);
    EXPECT_EQ(ValueLines(store.path).size(), 1u);
    EXPECT_EQ(log.Count(LOG_SETTINGS_TOO_LARGE), 0u);
}
