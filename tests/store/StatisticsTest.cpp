// The statistics: counted through the rules, kept in a file a person can read,
// whole across a kill, and safe from what others leave in its place.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/LogMessages.h"
#include "core/Rules.h"
#include "settings/Statistics.h"
#include "settings/StatisticsFile.h"
#include "support/LogScope.h"
#include "support/TemporaryFolder.h"
#include "support/TestBoards.h"

namespace {

namespace fs = std::filesystem;

std::string LinesLine(unsigned count) {
    char line[160];
    std::snprintf(line, sizeof line, LOG_STATISTICS_LINES, count);
    return std::string(line) + "\r\n";
}

// A folder of the player's data that does not exist yet.
struct StatisticsFolder {
    TemporaryFolder folder;
    std::string path = (folder.Path() / "data" / "quarvel" / "statistics").string();
};

GameRecord Game(const char16_t* board, bool won, std::uint64_t milliseconds,
                std::uint32_t boardValue = 10, bool ranked = true) {
    GameRecord game;
    game.boardName = board;
    game.won = won;
    game.milliseconds = milliseconds;
    game.boardValue = boardValue;
    game.clicks = boardValue;
    game.ranked = ranked;
    return game;
}

// The window's side of the rules, as far as the statistics go: ended games
// go to the file, and the clock is the test's.
class FileHost : public GameHost {
  public:
    explicit FileHost(const std::string& path) : file(path) {}
    void RecordGame(const GameRecord& record) override { file.Record(record); }
    std::uint32_t MillisecondClock() override { return now; }
    StatisticsFile file;
    std::uint32_t now = 0;
};

class ScriptedGames : public ::testing::Test {
  protected:
    void SetUp() override {
        board = QuadTorusBoard(8, 8);
        play.board = &board;
        play.host = &host;
        std::copy_n(u"Torus", 6, play.boardName);
        play.random.state = 42;
    }

    // Deals a new game and plays it from the given moment on: won after that
    // many milliseconds (every mine flagged, every safe cell opened), or lost
    // on its first mine.
    void Play(bool win, std::uint32_t milliseconds) {
        Rules::NewGame(play);
        Begin();
        Finish(win, milliseconds);
    }
    void Begin() {
        host.now += 1000;
        Rules::MarkCell(play, FirstCell(true));
        Rules::MarkCell(play, FirstCell(true));  // flag and take it back
    }
    void Finish(bool win, std::uint32_t milliseconds) {
        host.now += milliseconds;
        if (!win) {
            Rules::OpenCell(play, FirstCell(true));
            ASSERT_EQ(play.face, FACE_LOST);
            return;
        }
        for (std::uint32_t c = 0; c < board.cellCount; ++c) {
            if (board.cells[c].IsMine()) {
                Rules::MarkCell(play, static_cast<std::int32_t>(c));
            }
        }
        for (std::uint32_t c = 0; c < board.cellCount; ++c) {
            if (!board.cells[c].IsMine()) {
                Rules::OpenCell(play, static_cast<std::int32_t>(c));
            }
        }
        ASSERT_EQ(play.face, FACE_WON);
    }
    std::int32_t FirstCell(bool mine) const {
        for (std::uint32_t c = 0; c < board.cellCount; ++c) {
            if (board.cells[c].IsMine() == mine) {
                return static_cast<std::int32_t>(c);
            }
        }
        return -1;
    }

    StatisticsFolder folder;
    FileHost host{folder.path};
    Board board;
    PlayState play;
};

}  // namespace

// Played, won, streaks, best time, best 3BV/s and average time, from games
// won, lost and let go under the rules; a hint or a typed deal counts the
// game but never a best; an untouched deal counts for nothing.
TEST_F(ScriptedGames, WinsLossesAndGamesLetGoMakeTheRecord) {
    Play(true, 20000);
    const std::uint32_t firstValue = play.score.boardValue;
    Play(true, 10000);
    const std::uint32_t secondValue = play.score.boardValue;
    Play(false, 3000);
    Play(true, 30000);
    Play(true, 40000);
    Play(true, 50000);
    // A game let go while in play is lost: by a new deal ...
    Rules::NewGame(play);
    Begin();
    host.now += 500;
    // ... an untouched one is not a game ...
    Rules::NewGame(play);
    Rules::NewGame(play);
    // ... a hint counts the win, but no best time.
    Begin();
    play.hintTaken = true;
    Finish(true, 1000);
    // So does a deal made again from its number.
    const Deal again = play.deal;
    Rules::DealAgain(play, again);
    Begin();
    Finish(true, 2000);
    // Another level and other rules keep records of their own.
    play.level = 2;
    Play(false, 100);
    play.level = 0;
    play.safeStart = 1;
    Rules::NewGame(play);
    host.now += 700;
    Rules::OpenCell(play, 9);  // the safe start lays the mines around it
    Finish(true, 3000);

    const StatisticsTable table = host.file.Read();
    EXPECT_EQ(table.unreadLines, 0u);
    ASSERT_EQ(table.entries.size(), 3u);
    const StatisticsEntry* classic = table.Find({u"Torus", 0, 0, DealRules::Classic});
    ASSERT_NE(classic, nullptr);
    EXPECT_EQ(classic->played, 9u);
    EXPECT_EQ(classic->won, 7u);
    EXPECT_EQ(classic->WinShare(), 778u);
    EXPECT_EQ(classic->streak, 2u);
    EXPECT_EQ(classic->longestStreak, 3u);
    EXPECT_EQ(classic->bestMilliseconds, 10000u);
    EXPECT_GE(classic->bestRate, BoardValueRate(secondValue, 10000));
    EXPECT_GE(classic->bestRate, BoardValueRate(firstValue, 20000));
    EXPECT_LT(classic->bestRate, BoardValueRate(board.cellCount, 1000))
        << "the hinted game's rate is no record";
    EXPECT_EQ(classic->winMilliseconds, 153000u);
    EXPECT_EQ(classic->AverageWinMilliseconds(), 21857u);

    const StatisticsEntry* expert = table.Find({u"Torus", 0, 2, DealRules::Classic});
    ASSERT_NE(expert, nullptr);
    EXPECT_EQ(expert->played, 1u);
    EXPECT_EQ(expert->won, 0u);
    EXPECT_EQ(expert->bestMilliseconds, 0u);

    const StatisticsEntry* safe = table.Find({u"Torus", 0, 0, DealRules::SafeStart});
    ASSERT_NE(safe, nullptr);
    EXPECT_EQ(safe->won, 1u);
    EXPECT_EQ(safe->bestMilliseconds, 3000u) << "from the first opening to the win";
    EXPECT_EQ(safe->bestRate, BoardValueRate(play.score.boardValue, 3000));
    EXPECT_EQ(play.score.boardValue, BoardValue(board)) << "the 3BV of the mines laid late";
}

// What a person sees in the file, and that it reads back as it was written,
// names with the file's own separators included.
TEST(StatisticsText, IsAHeaderAndOneLineARecordAndReadsBackWhole) {
    StatisticsTable table;
    CountGame(table, Game(u"Cube", true, 12345, 20));
    CountGame(table, Game(u"Cube", false, 999));
    GameRecord odd = Game(u"Tab\tand\\back\nslash \u00e9", true, 1000, 3, false);
    odd.division = 3;
    odd.level = 2;
    odd.rules = DealRules::NoGuess;
    CountGame(table, odd);
    const std::string text = FormatStatistics(table);
    EXPECT_EQ(
        text,
        "Quarvel statistics 1\n"
        "# board\tsubdivision\tlevel\trules\tplayed\twon\tstreak\tlongest streak\tbest time "
        "(s)\tbest 3BV/s\ttime of all wins (s)\n"
        "Cube\t1\tbeginner\tclassic\t2\t1\t0\t1\t12.345\t1.620\t12.345\n"
        "Tab\\tand\\\\back\\nslash \xc3\xa9\t4\texpert\tno-guessing\t1\t1\t1\t1\t-\t-\t1.000\n");
    const StatisticsTable read = ParseStatistics(text);
    EXPECT_EQ(read.unreadLines, 0u);
    EXPECT_TRUE(read.keptLines.empty());
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(FormatStatistics(read), text);
    EXPECT_EQ(read.entries[1].key.boardName, odd.boardName);
}

// Lines that do not read as records are kept as they stand, in one log
// line; the records around them are read and counted on.
TEST(StatisticsFileTest, BrokenLinesAreKeptAsTheyStandWithOneLogLine) {
    LogScope log;
    StatisticsFolder folder;
    fs::create_directories(fs::path(folder.path).parent_path());
    const std::vector<std::string> broken = {
        "garbage",
        "Cube\t1\tbeginner\tclassic\t2\t3\t0\t1\t-\t-\t0.000",            // more won than played
        "Cube\t1\tnovice\tclassic\t2\t1\t0\t1\t1.000\t1.000\t1.000",      // no such level
        "Cube\t5\tbeginner\tclassic\t2\t1\t0\t1\t1.000\t1.000\t1.000",    // no such subdivision
        "Cube\t1\tbeginner\tclassic\t2\t1\t0\t1\t1.0\t1.000\t1.000",      // one decimal
        "Cube\t1\tbeginner\tclassic\t99999999999\t1\t0\t1\t-\t-\t1.000",  // beyond 32 bits
        "\xff\xfe bad\t1\tbeginner\tclassic\t1\t0\t0\t0\t-\t-\t0.000",    // not UTF-8
        "Cube\t1\tbeginner\tclassic\t1\t0\t0\t0\t-\t-\t0.000\textra",
    };
    std::string text = "Quarvel statistics 1\n# my own note\n";
    text += "Cube\t1\tbeginner\tclassic\t4\t2\t1\t2\t9.000\t2.000\t20.000\r\n";
    for (const std::string& line : broken) {
        text += line + "\n";
    }
    WriteWholeFile(folder.path, text);

    StatisticsFile file(folder.path);
    ASSERT_TRUE(file.Record(Game(u"Cube", true, 8000, 24)));
    ASSERT_TRUE(file.Record(Game(u"Cube", false, 1)));
    const std::string after = ReadWholeFile(folder.path);
    for (const std::string& line : broken) {
        EXPECT_NE(after.find("\n" + line + "\n"), std::string::npos) << line;
    }
    EXPECT_NE(after.find("\n# my own note\n"), std::string::npos);
    EXPECT_NE(after.find("\nCube\t1\tbeginner\tclassic\t6\t3\t0\t2\t8.000\t3.000\t28.000\n"),
              std::string::npos)
        << after;
    EXPECT_EQ(log.Count(LinesLine(static_cast<unsigned>(broken.size()))), 1u);
}

// A file far too large, one of a later version, a link or a folder in its
// place: one log line, and the file (or what the link points to) stays as it
// was.
TEST(StatisticsFileTest, HostileFilesAreLeftAloneWithTheirLogLine) {
    struct Case {
        const char* name;
        enum Kind { Huge, Later, Link, Folder, OtherEncoding } kind;
    };
    const Case cases[] = {{"huge", Case::Huge},
                          {"of a later version", Case::Later},
                          {"a link", Case::Link},
                          {"a folder", Case::Folder},
                          {"in UTF-16", Case::OtherEncoding}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogScope log;
        StatisticsFolder folder;
        TemporaryFolder elsewhere;
        fs::create_directories(fs::path(folder.path).parent_path());
        const std::string victim = elsewhere.File("victim");
        WriteWholeFile(victim, "victim\n");
        std::string before;
        switch (c.kind) {
            case Case::Huge:
                before = "Quarvel statistics 1\n" +
                         std::string(StatisticsFile::MAX_FILE_BYTES, 'x') + "\n";
                break;
            case Case::Later:
                before = "Quarvel statistics 2\nCube\t1\tbeginner\tclassic\t1\t1\t1\t1\n";
                break;
            case Case::OtherEncoding: {
                const std::string plain =
                    "Quarvel statistics 1\nCube\t1\tbeginner\tclassic\t1\t0\t0\t0\t-\t-\t0.000\n";
                before = "\xff\xfe";
                for (char unit : plain) {
                    before += unit;
                    before += '\0';
                }
                break;
            }
            case Case::Link:
                fs::create_symlink(victim, folder.path);
                break;
            case Case::Folder:
                fs::create_directory(folder.path);
                break;
        }
        if (!before.empty()) {
            WriteWholeFile(folder.path, before);
        }
        StatisticsFile file(folder.path);
        const bool written = file.Record(Game(u"Cube", true, 5000));
        file.Record(Game(u"Cube", true, 5000));
        file.Read();
        EXPECT_EQ(ReadWholeFile(victim), "victim\n");
        switch (c.kind) {
            case Case::Huge:
                EXPECT_FALSE(written);
                EXPECT_EQ(fs::file_size(folder.path), before.size());
                EXPECT_EQ(log.Count(std::string(LOG_STATISTICS_TOO_LARGE) + "\r\n"), 1u);
                break;
            case Case::Later:
                EXPECT_FALSE(written);
                EXPECT_EQ(ReadWholeFile(folder.path), before);
                EXPECT_EQ(log.Count(std::string(LOG_STATISTICS_UNREADABLE) + "\r\n"), 1u);
                break;
            case Case::Link:
            case Case::Folder: {
                EXPECT_FALSE(written);
                EXPECT_EQ(c.kind == Case::Link, fs::is_symlink(folder.path));
                std::string line = LOG_REFUSED_PATH;
                line.replace(line.find("%s"), 2, folder.path);
                EXPECT_EQ(log.Count(line + "\r\n"), 1u);
                break;
            }
            case Case::OtherEncoding: {
                // Nothing reads, so nothing is lost: every byte of it is
                // still there, after the new records.
                EXPECT_TRUE(written);
                const std::string after = ReadWholeFile(folder.path);
                EXPECT_NE(after.find(before.substr(0, 20)), std::string::npos);
                EXPECT_EQ(ParseStatistics(after).entries.at(0).played, 2u);
                // Three lines: split at the byte of each line break, the
                // last holds the break's second byte alone.
                EXPECT_EQ(log.Count(LinesLine(3)), 1u);
                break;
            }
        }
    }
}

// How often a file of this name was renamed into the watched folder since the
// watch began. The creations watched as well keep the kernel from merging
// one rename with the next.
std::size_t Replacements(int watch, const std::string& name) {
    std::size_t count = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && name == event->name) {
                ++count;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return count;
}

// Games that waited for a file that could not be locked go in together, in
// one rewrite, once the file can be written again.
TEST(StatisticsFileTest, GamesThatWaitedGoInWithOneRewrite) {
    StatisticsFolder folder;
    StatisticsFile file(folder.path);
    ASSERT_TRUE(file.Record(Game(u"Cube", true, 5000)));
    const std::string before = ReadWholeFile(folder.path);
    const std::vector<GameRecord> waiting = {Game(u"Cube", true, 4000), Game(u"Cube", false, 1),
                                             Game(u"Torus", true, 3000)};
    fs::remove(folder.path + ".lock");
    fs::create_directory(folder.path + ".lock");
    EXPECT_FALSE(file.Record(waiting));
    EXPECT_EQ(ReadWholeFile(folder.path), before);
    fs::remove(folder.path + ".lock");

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, fs::path(folder.path).parent_path().c_str(),
                                  IN_CREATE | IN_MOVED_TO),
              0);
    ASSERT_TRUE(file.Record(waiting));
    EXPECT_EQ(Replacements(watch, "statistics"), 1u);
    ::close(watch);
    const StatisticsTable table = file.Read();
    const StatisticsEntry* cube = table.Find(StatisticsKey{u"Cube"});
    const StatisticsEntry* torus = table.Find(StatisticsKey{u"Torus"});
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(torus, nullptr);
    EXPECT_EQ(cube->played, 3u);
    EXPECT_EQ(cube->won, 2u);
    EXPECT_EQ(torus->won, 1u);
}

// A program killed at any moment while it counts games leaves the file
// whole: the old one or the new one, never a mix, with every game it had
// confirmed.
TEST(StatisticsFileTest, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
    StatisticsFolder folder;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uint32_t confirmed = 0;
    for (int round = 0; round < 10; ++round) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            StatisticsFile file(folder.path);
            for (std::uint32_t i = 0;; ++i) {
                // Many boards, so that each write is a file of some size.
                const std::u16string board =
                    u"Board " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
                if (file.Record(Game(board.c_str(), i % 3 != 0, 1000 + i))) {
                    if (write(channel[1], &i, sizeof i) != sizeof i) {
                        _exit(2);
                    }
                }
            }
        }
        close(channel[1]);
        std::uint32_t done = 0;
        std::uint32_t count = 0;
        ASSERT_EQ(read(channel[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
        ++count;
        usleep(static_cast<useconds_t>(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        while (read(channel[0], &done, sizeof done) == sizeof done) {
            ++count;
        }
        close(channel[0]);
        confirmed += count;

        const std::string text = ReadWholeFile(folder.path);
        ASSERT_EQ(text.rfind("Quarvel statistics 1\n", 0), 0u) << "round " << round;
        ASSERT_EQ(text.back(), '\n');
        const StatisticsTable table = ParseStatistics(text);
        ASSERT_EQ(table.unreadLines, 0u) << "round " << round;
        ASSERT_TRUE(table.keptLines.empty());
        std::uint32_t played = 0;
        for (const StatisticsEntry& entry : table.entries) {
            played += entry.played;
        }
        // Every confirmed game, and at most the one being written.
        ASSERT_GE(played, confirmed) << "round " << round;
        ASSERT_LE(played, confirmed + 1) << "round " << round;
        confirmed = played;
    }
}
