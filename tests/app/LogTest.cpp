#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "base/Log.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr std::uint32_t MIB = 1u << 20;
const std::string STAMP = R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d - )";
constexpr std::size_t STAMP_LENGTH = 22;  // "19.12.2026 13:51:16 - "

// Lines as the file holds them, each with its CR LF removed. A text that does
// not end in CR LF gives a last entry "<unterminated>".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back("<unterminated>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

int Write(utlLog& log, const std::string& message, std::uint32_t capacity = 1024) {
    char* line = log.BeginLine(capacity);
    if (line == nullptr) {
        return -1;
    }
    std::memcpy(line, message.data(), message.size());
    return log.WriteLine();
}

// A line of exactly `length` bytes before its CR LF that says how long it is,
// so a line cut anywhere is recognised: "old 000123 xxxx...".
std::string SelfDescribingLine(const char* tag, std::size_t length) {
    char head[32];
    std::snprintf(head, sizeof head, "%s %06zu ", tag, length);
    std::string line(head);
    line.resize(length, 'x');
    return line;
}

bool IsWholeLine(const std::string& line) {
    static const std::regex started(STAMP + "Started");
    if (std::regex_match(line, started)) {
        return true;
    }
    static const std::regex form("(?:" + STAMP + ")?(old|new) (\\d{6}) x*");
    std::smatch match;
    if (!std::regex_match(line, match, form)) {
        return false;
    }
    std::size_t message = line.size() - static_cast<std::size_t>(match.position(1));
    return message == std::stoul(match[2].str());
}

// An old log of exactly `size` bytes made of whole self-describing lines.
std::string OldLog(std::size_t size) {
    std::string text;
    std::size_t length = 40;
    while (text.size() < size) {
        std::size_t left = size - text.size();
        std::size_t take = left - 2 < length + 20 ? left - 2 : length;
        text += SelfDescribingLine("old", take) + "\r\n";
        length = length % 180 + 17;
    }
    return text;
}

struct FixedClock {
    static std::tm time;
    static std::tm Now() { return time; }
    explicit FixedClock(const std::tm& at) {
        time = at;
        utlLog::localTime = &Now;
    }
    ~FixedClock() { utlLog::localTime = &utlLog::SystemLocalTime; }
};
std::tm FixedClock::time{};

std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm at{};
    at.tm_year = year - 1900;
    at.tm_mon = month - 1;
    at.tm_mday = day;
    at.tm_hour = hour;
    at.tm_min = minute;
    at.tm_sec = second;
    return at;
}

}  // namespace

TEST(Log, FirstRunHoldsStartedAndExitAddsStoppedWithEmptyLine) {
    TemporaryFolder folder;
    std::string path = folder.File("quarvel.log");
    {
        utlLog log(path.c_str());
        EXPECT_TRUE(std::regex_match(ReadWholeFile(path), std::regex(STAMP + "Started\r\n")))
            << ReadWholeFile(path);
    }
    EXPECT_TRUE(std::regex_match(ReadWholeFile(path),
                                 std::regex(STAMP + "Started\r\n" + STAMP + "Stopped\r\n\r\n")))
        << ReadWholeFile(path);

    // The next run keeps the old lines and goes on after them.
    { utlLog log(path.c_str()); }
    EXPECT_TRUE(std::regex_match(ReadWholeFile(path), std::regex("(" + STAMP + "Started\r\n" +
                                                                 STAMP + "Stopped\r\n\r\n){2}")))
        << ReadWholeFile(path);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST(Log, TimeStampFieldsArePaddedToFixedWidths) {
    struct Case {
        std::tm at;
        const char* expected;
    } cases[] = {
        {LocalTime(2006, 3, 5, 14, 7, 9), "05.03.2006 14:07:09 - "},
        {LocalTime(987, 1, 1, 0, 0, 0), "01.01.0987 00:00:00 - "},
        {LocalTime(2099, 12, 31, 23, 59, 59), "31.12.2099 23:59:59 - "},
        {LocalTime(2024, 2, 29, 9, 5, 1), "29.02.2024 09:05:01 - "},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::string path = folder.File("quarvel.log");
        FixedClock clock(c.at);
        utlLog log(path.c_str());
        EXPECT_EQ(ReadWholeFile(path), std::string(c.expected) + "Started\r\n");
        EXPECT_EQ(log.prefixLength, 22u);
        Write(log, "ERROR 0006: Cannot load object");
        EXPECT_EQ(ReadWholeFile(path), std::string(c.expected) + "Started\r\n" + c.expected +
                                           "ERROR 0006: Cannot load object\r\n");
    }
}

TEST(Log, SystemClockGivesTodaysLocalDate) {
    TemporaryFolder folder;
    std::string path = folder.File("quarvel.log");
    std::time_t before = std::time(nullptr);
    utlLog log(path.c_str());
    std::time_t after = std::time(nullptr);
    std::string text = ReadWholeFile(path);
    bool matched = false;
    for (std::time_t at = before; at <= after; ++at) {
        std::tm local{};
        localtime_r(&at, &local);
        char expected[96];
        std::snprintf(expected, sizeof expected, "%02d.%02d.%04d %02d:%02d:%02d - Started\r\n",
                      local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour,
                      local.tm_min, local.tm_sec);
        matched = matched || text == expected;
    }
    EXPECT_TRUE(matched) << text;
}

// The capacity is fixed: a log found at or above it (another program's
// doing, or years of runs) is cut back at start to its newest whole lines, so
// no start reads or keeps more than the capacity. Large logs are made sparse:
// only their last lines are real.
TEST(Log, CapacityIsFixedAndALargerLogIsCutBackToItsNewestLinesAtStart) {
    struct Case {
        std::uint64_t size;    // 0: no file at all
        std::size_t realTail;  // bytes of whole lines at the end; the rest reads as zeros
    } cases[] = {
        {0, 0},
        {100, 100},
        {MIB - 100, MIB - 100},
        {MIB, MIB},
        {3 * MIB, 3 * MIB},
        {500ull * MIB, 64 * 1024},
        {500ull * MIB, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("file of " + std::to_string(c.size) + " bytes");
        TemporaryFolder folder;
        std::string path = folder.File("quarvel.log");
        std::string tail = OldLog(c.realTail);
        if (c.size != 0) {
            int file = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
            ASSERT_GE(file, 0);
            ASSERT_EQ(ftruncate(file, static_cast<off_t>(c.size)), 0);
            ASSERT_EQ(
                pwrite(file, tail.data(), tail.size(), static_cast<off_t>(c.size - tail.size())),
                static_cast<ssize_t>(tail.size()));
            close(file);
        }
        utlLog log(path.c_str());
        EXPECT_EQ(log.contentCapacity, MIB);
        EXPECT_LT(log.contentLength, log.contentCapacity);
        std::string text = ReadWholeFile(path);
        ASSERT_LT(text.size(), MIB);
        EXPECT_TRUE(std::regex_search(text, std::regex(STAMP + "Started\r\n$")));
        std::vector<std::string> lines = SplitLines(text);
        for (const std::string& line : lines) {
            ASSERT_TRUE(IsWholeLine(line)) << line.substr(0, 80);
        }
        const std::string kept = text.substr(0, text.size() - lines.back().size() - 2);
        if (c.size < MIB) {
            EXPECT_EQ(kept, tail);  // below the capacity the old log stays whole
        } else {
            // The newest old lines, all that fit three quarters of the capacity.
            EXPECT_LE(kept.size(), utlLog::KEPT_AFTER_CUT);
            EXPECT_GT(kept.size() + 400,
                      std::min<std::size_t>(tail.size(), utlLog::KEPT_AFTER_CUT));
            EXPECT_EQ(tail.compare(tail.size() - kept.size(), kept.size(), kept), 0);
        }
    }
}

// A line is added to the end of the file; the file is replaced only when it
// would reach its capacity, by its newest whole lines with room for many
// more, so the cost of a line never grows with the log.
TEST(Log, FullLogDropsWholeOldestLinesAndAlwaysAppends) {
    TemporaryFolder folder;
    std::string path = folder.File("quarvel.log");
    WriteWholeFile(path, OldLog(MIB - 100));
    utlLog log(path.c_str());
    ASSERT_EQ(log.contentCapacity, MIB);
    auto identity = [&] {
        struct stat status {};
        stat(path.c_str(), &status);
        return status.st_ino;
    };
    int replaced = 0;

    std::mt19937 random(7);
    std::size_t longest = 0;
    for (int i = 0; i < 400; ++i) {
        std::size_t length = 12 + random() % 600;
        longest = std::max(longest, length + 24);
        std::string message = SelfDescribingLine("new", length);
        const auto before = identity();
        ASSERT_EQ(Write(log, message), 1);
        replaced += identity() != before ? 1 : 0;

        std::string text = ReadWholeFile(path);
        ASSERT_LT(text.size(), MIB) << "line " << i;
        ASSERT_EQ(text.size(), log.contentLength);
        // Whole lines are dropped, a quarter of the capacity at a time.
        ASSERT_GT(text.size(), utlLog::KEPT_AFTER_CUT - 2 * longest) << "line " << i;
        std::size_t firstEnd = text.find("\r\n");
        ASSERT_TRUE(IsWholeLine(text.substr(0, firstEnd)))
            << "line " << i << ": " << text.substr(0, 80);
        ASSERT_GE(text.size(), message.size() + 2);
        ASSERT_EQ(
            text.compare(text.size() - message.size() - 2, std::string::npos, message + "\r\n"), 0)
            << "line " << i;
    }
    // 400 lines of up to 600 bytes fill the quarter left after a cut once.
    EXPECT_GE(replaced, 1);
    EXPECT_LE(replaced, 2);
    std::vector<std::string> lines = SplitLines(ReadWholeFile(path));
    for (const std::string& line : lines) {
        ASSERT_TRUE(IsWholeLine(line)) << line.substr(0, 80);
    }
    // The freed tail stays zero, so the buffer is always terminated.
    for (std::uint32_t at = log.contentLength; at < log.contentCapacity; ++at) {
        ASSERT_EQ(log.content[at], 0) << at;
    }
}

TEST(Log, LineLongerThanTheWholeBufferIsNotAppendedAndDropsNothing) {
    TemporaryFolder folder;
    std::string path = folder.File("quarvel.log");
    utlLog log(path.c_str());
    Write(log, "kept");
    std::string before = ReadWholeFile(path);

    EXPECT_EQ(Write(log, std::string(MIB + 10, 'z'), 2 * MIB), 1);
    EXPECT_EQ(ReadWholeFile(path), before);
    Write(log, "after");
    EXPECT_TRUE(std::regex_match(
        ReadWholeFile(path),
        std::regex(STAMP + "Started\r\n" + STAMP + "kept\r\n" + STAMP + "after\r\n")));
}

TEST(Log, EmptyMessageAddsNoLineAndAGoneFileIsWrittenAgainFromMemory) {
    TemporaryFolder folder;
    std::string path = folder.File("quarvel.log");
    utlLog log(path.c_str());
    const std::string started = ReadWholeFile(path);

    // What another instance wrote meanwhile is the file now, and stays.
    const std::string other = "written by another instance\r\n";
    WriteWholeFile(path, other);
    ASSERT_NE(log.BeginLine(1024), nullptr);
    EXPECT_EQ(log.WriteLine(), 1);
    EXPECT_EQ(ReadWholeFile(path), other);

    // A file that is gone is written again with the lines this instance
    // knows; a message left over from an earlier line is not written twice.
    std::filesystem::remove(path);
    EXPECT_EQ(log.WriteLine(), 1);
    EXPECT_EQ(ReadWholeFile(path), started);
}

// Two instances started from one folder share its log: every line of both
// ends up in the file, each once, and the file is whole lines throughout.
TEST(Log, TwoInstancesWritingAtOnceKeepEachOthersLines) {
    TemporaryFolder folder;
    std::string path = folder.File("quarvel.log");
    constexpr int LINES = 150;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (char name : {'A', 'B'}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            utlLog log(path.c_str());
            char byte = 0;
            if (read(go[0], &byte, 1) != 0) {
                _exit(2);
            }
            for (int i = 0; i < LINES; ++i) {
                char* line = log.BeginLine(1024);
                std::snprintf(line, 1025, "writer %c line %d", name, i);
                if (log.WriteLine() != 1) {
                    _exit(3);
                }
            }
            _exit(0);  // without the Stopped line: only the lines count here
        }
        children.push_back(child);
    }
    close(go[0]);
    close(go[1]);  // both start at once
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::vector<std::string> lines = SplitLines(ReadWholeFile(path));
    std::map<std::string, int> seen;
    const std::regex entry(STAMP + "(Started|writer [AB] line \\d+)");
    for (const std::string& line : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, entry)) << line;
        ++seen[match[1].str()];
    }
    EXPECT_EQ(seen["Started"], 2);
    for (char name : {'A', 'B'}) {
        for (int i = 0; i < LINES; ++i) {
            std::string text = std::string("writer ") + name + " line " + std::to_string(i);
            EXPECT_EQ(seen[text], 1) << text;
        }
    }
    EXPECT_EQ(lines.size(), 2u + 2u * LINES);
}

TEST(Log, BeginLineGivesAZeroedBufferOfTheAskedSize) {
    TemporaryFolder folder;
    utlLog log(folder.File("quarvel.log").c_str());
    char* line = log.BeginLine(4000);
    ASSERT_NE(line, nullptr);
    EXPECT_GE(log.lineCapacity, 4001u);
    std::memset(line, 'q', 4001);  // the whole buffer is the caller's
    line = log.BeginLine(10);
    ASSERT_NE(line, nullptr);
    for (std::uint32_t i = 0; i < log.lineCapacity; ++i) {
        ASSERT_EQ(line[i], 0) << i;
    }
    EXPECT_EQ(log.BeginLine(UINT32_MAX), nullptr);
}

TEST(Log, UnwritableFolderKeepsLinesInMemoryAndWritesThemOnceItCan) {
    TemporaryFolder folder;
    std::filesystem::path missing = folder.Path() / "missing";
    std::string path = (missing / "quarvel.log").string();
    utlLog log(path.c_str());
    EXPECT_EQ(log.contentCapacity, MIB);
    EXPECT_EQ(Write(log, "ERROR 0006: Cannot load object"), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::string kept(log.content.get(), log.contentLength);
    EXPECT_TRUE(std::regex_match(
        kept, std::regex(STAMP + "Started\r\n" + STAMP + "ERROR 0006: Cannot load object\r\n")));

    std::filesystem::create_directory(missing);
    EXPECT_EQ(Write(log, "ERROR 0007: Object list empty"), 1);
    EXPECT_TRUE(std::regex_match(
        ReadWholeFile(path),
        std::regex(STAMP + "Started\r\n" + STAMP + "ERROR 0006: Cannot load object\r\n" + STAMP +
                   "ERROR 0007: Object list empty\r\n")));
}

// An installed copy logs into the user's state folder, whose path can be
// long; any path the system takes works, and a name it refuses is never cut
// to another file.
TEST(Log, PathsOfAnyLengthTheSystemTakesWorkAndNoneIsCut) {
    TemporaryFolder folder;
    std::filesystem::path deep = folder.Path();
    while (deep.string().size() < 3000) {
        deep /= std::string(200, 'd');
    }
    std::filesystem::create_directories(deep);
    for (const std::filesystem::path& path :
         {folder.Path() / std::string(240, 's') / "quarvel.log", deep / "quarvel.log"}) {
        SCOPED_TRACE(path.string().size());
        std::filesystem::create_directories(path.parent_path());
        {
            utlLog log(path.c_str());
            EXPECT_EQ(Write(log, "line"), 1);
        }
        EXPECT_TRUE(std::regex_match(
            ReadWholeFile(path.string()),
            std::regex(STAMP + "Started\r\n" + STAMP + "line\r\n" + STAMP + "Stopped\r\n\r\n")));
    }

    TemporaryFolder empty;
    std::string tooLong = empty.File(std::string(300, 'n') + ".log");
    utlLog log(tooLong.c_str());
    EXPECT_EQ(Write(log, "line"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(empty.Path()));
}

TEST(Log, LogLineWritesThroughTheGlobalLogAndIgnoresNoLog) {
    TemporaryFolder folder;
    std::string path = folder.File("quarvel.log");
    LogLine("ERROR 0006: Cannot load object");  // no log yet: nothing happens
    {
        utlLog log(path.c_str());
        theLog = &log;
        LogLine("ERROR 0006: Cannot load object");
        LogLine(std::string(2000, 'w').c_str());  // cut to the message capacity
        LogLine(nullptr);
        theLog = nullptr;
    }
    std::vector<std::string> lines = SplitLines(ReadWholeFile(path));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(STAMP + "ERROR 0006: Cannot load object")));
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(STAMP + "w{1024}")));
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(STAMP + "Stopped")));
    EXPECT_EQ(lines[4], "");
}

// Whether a log line is a message as the log writes it: behind a time stamp,
// or, for an empty message, an empty line (the one after "Stopped").
bool Says(const std::string& line, const std::string& message) {
    static const std::regex stamp(STAMP);
    if (message.empty()) {
        return line.empty();
    }
    return line.size() == STAMP_LENGTH + message.size() &&
           std::regex_match(line.substr(0, STAMP_LENGTH), stamp) &&
           line.compare(STAMP_LENGTH, std::string::npos, message) == 0;
}

// How a log of whole lines must go on after `earlier` once `added` (messages,
// oldest first) went into it. While the lines fit below the capacity nothing
// is dropped: the log is the earlier file and then the added lines. Once they
// would reach it the file was cut to its newest whole lines: it stays below
// the capacity, a cut keeps all but less than one line of its three quarters,
// and what is left is the newest lines of the earlier file, whole and in
// order, and then the added lines, or only the newest added lines when the
// cut reached past the earlier file.
testing::AssertionResult GoesOn(const std::string& earlier, const std::string& later,
                                const std::vector<std::string>& added) {
    // More than any line this file's writers write: a stamp, "line <number> ",
    // 299 y's, CR LF.
    constexpr std::size_t LONGEST_LINE = 400;
    std::size_t addedBytes = 0;
    for (const std::string& message : added) {
        addedBytes += (message.empty() ? 0 : STAMP_LENGTH) + message.size() + 2;
    }
    const std::vector<std::string> lines = SplitLines(later);
    std::size_t matched = 0;
    while (matched < added.size() && matched < lines.size() &&
           Says(lines[lines.size() - 1 - matched], added[added.size() - 1 - matched])) {
        ++matched;
    }
    std::size_t keptBytes = 0;
    for (std::size_t i = 0; i + matched < lines.size(); ++i) {
        keptBytes += lines[i].size() + 2;
    }
    const std::string kept = later.substr(0, std::min(keptBytes, later.size()));
    if (earlier.size() + addedBytes < utlLog::CAPACITY) {
        if (matched == added.size() && kept == earlier) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "below the capacity the log lost or changed lines: " << matched << " of "
               << added.size() << " added lines found, " << keptBytes << " bytes before them for "
               << earlier.size() << " earlier";
    }
    if (later.size() >= utlLog::CAPACITY || later.size() + LONGEST_LINE <= utlLog::KEPT_AFTER_CUT) {
        return testing::AssertionFailure() << "a cut left " << later.size() << " bytes";
    }
    const bool newestEarlierLines =
        kept.size() < earlier.size() &&
        earlier.compare(earlier.size() - kept.size(), std::string::npos, kept) == 0 &&
        earlier[earlier.size() - kept.size() - 1] == '\n';
    if ((matched == added.size() && newestEarlierLines) || (matched > 0 && kept.empty())) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "a cut did not keep the newest lines: " << matched << " of " << added.size()
           << " added lines found, " << kept.size() << " bytes before them of " << earlier.size()
           << " earlier";
}

// A process killed at any moment while it logs leaves its lines whole and
// earlier lines survive. The kernel may stop a write that is killed between
// two pages, leaving a piece of the last line; the next writer (here the next
// round's, and the last one's) cuts it off, so every line ends with CR LF and
// is a complete entry. The writers fill the log past its capacity many times,
// and are often killed in the middle of a cut, so the next one may find the
// log a line short of it and cut it at once.
TEST(Log, KilledWhileWritingLeavesAWholeFile) {
    TemporaryFolder folder;
    std::string path = folder.File("quarvel.log");
    unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto message = [](int i) {
        return "line " + std::to_string(i) + " " + std::string(i % 300, 'y');
    };
    std::string previous;
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            utlLog log(path.c_str());
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) {
                _exit(2);
            }
            for (int i = 0;; ++i) {
                char* line = log.BeginLine(1024);
                std::snprintf(line, 1025, "%s", message(i).c_str());
                log.WriteLine();
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(random() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        // The piece of a line the kill may have left is the next writer's to
        // cut off.
        std::string text = ReadWholeFile(path);
        const std::size_t wholeLines = text.rfind("\r\n");
        ASSERT_NE(wholeLines, std::string::npos) << "round " << round;
        text.resize(wholeLines + 2);
        // This round's writer wrote "Started" and then its lines in order, up
        // to the last one the file holds.
        std::vector<std::string> added = {"Started"};
        const std::vector<std::string> lines = SplitLines(text);
        std::smatch last;
        if (!Says(lines.back(), "Started")) {
            ASSERT_TRUE(std::regex_match(lines.back(), last, std::regex(STAMP + "line (\\d+) y*")))
                << "round " << round << ": " << lines.back().substr(0, 80);
            for (int i = 0; i <= std::stoi(last[1].str()); ++i) {
                added.push_back(message(i));
            }
        }
        ASSERT_TRUE(GoesOn(previous, text, added)) << "round " << round;
        previous = text;
    }
    { utlLog last(path.c_str()); }
    ASSERT_TRUE(GoesOn(previous, ReadWholeFile(path), {"Started", "Stopped", ""}));
}

// A piece of a line left at the end of the log, as a writer killed in the
// middle of a write leaves it, is cut off by the next writer; a log whose
// end has no line end at all is not one of ours to cut and stays.
TEST(Log, ThePieceOfALineAKilledWriterLeftIsCutOff) {
    TemporaryFolder folder;
    std::string path = folder.File("quarvel.log");
    const std::string whole = "19.12.2026 10:00:00 - Started\r\n";
    WriteWholeFile(path, whole + "19.12.2026 10:00:01 - ERROR 00");
    { utlLog log(path.c_str()); }
    std::vector<std::string> lines = SplitLines(ReadWholeFile(path));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0] + "\r\n", whole);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(STAMP + "Started")));
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(STAMP + "Stopped")));

    WriteWholeFile(path, "notes without a line end");
    { utlLog log(path.c_str()); }
    EXPECT_EQ(ReadWholeFile(path).rfind("notes without a line end", 0), 0u);
}
