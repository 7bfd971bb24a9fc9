// Keeping ended games in the replays folder: every game under a name of its
// own whoever else writes there at the same moment, in the order the games
// ended, off the window's thread, and nothing read or pruned that the
// program did not write.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/FileLock.h"
#include "base/LogMessages.h"
#include "base/UserFolders.h"
#include "core/ReplayFile.h"
#include "core/ReplayFolder.h"
#include "core/ReplayKeeper.h"
#include "support/LogScope.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// 2023-11-14 22:13:20 UTC.
constexpr std::uint64_t SOME_TIME = 1'700'000'000'000;

Replay Game(std::uint32_t clock) {
    Replay replay;
    replay.board = u"Cube";
    replay.cellCount = 6;
    replay.clock = clock;
    return replay;
}

// The clocks of the kept games, oldest first as the folder names them.
std::vector<std::uint32_t> KeptClocks(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("game-", 0) == 0 && entry.is_regular_file() && !entry.is_symlink()) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<std::uint32_t> clocks;
    for (const std::string& name : names) {
        Replay read;
        EXPECT_TRUE(LoadReplayFile(folder + "/" + name, read)) << name;
        clocks.push_back(read.clock);
    }
    return clocks;
}

// Two instances (here threads) ending games in the same millisecond, again
// and again: every game keeps a file of its own.
TEST(ReplayFolder, GamesOfTheSameMillisecondAreAllKept) {
    TemporaryFolder home;
    const std::string folder = home.File("replays");
    constexpr std::uint32_t WRITERS = 6;
    constexpr std::uint32_t ROUNDS = 5;
    for (std::uint32_t round = 0; round < ROUNDS; ++round) {
        std::atomic<std::uint32_t> ready{0};
        std::vector<std::thread> writers;
        for (std::uint32_t i = 0; i < WRITERS; ++i) {
            writers.emplace_back([&, i] {
                const Replay replay = Game(round * WRITERS + i);
                ++ready;
                while (ready < WRITERS) {
                    std::this_thread::yield();
                }
                EXPECT_FALSE(KeepReplay(folder, replay, false, SOME_TIME + round).empty());
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
    }
    std::vector<std::uint32_t> clocks = KeptClocks(folder);
    const std::set<std::uint32_t> distinct(clocks.begin(), clocks.end());
    EXPECT_EQ(clocks.size(), WRITERS * ROUNDS);
    EXPECT_EQ(distinct.size(), WRITERS * ROUNDS) << "a game overwrote another";
    // One after another in one millisecond, the newest is the last kept,
    // also past ten of them.
    for (std::uint32_t i = 0; i < 12; ++i) {
        ASSERT_FALSE(KeepReplay(folder, Game(100 + i), false, SOME_TIME + 60'000).empty());
    }
    Replay read;
    ASSERT_TRUE(LoadNewestKeptReplay(folder, read));
    EXPECT_EQ(read.clock, 111u);
}

// What stands in the folder under a game's name that the program did not
// write (a link, a folder, another user's file, a name no game is given) is
// never the last game, never counted and never pruned.
TEST(ReplayFolder, WhatTheProgramDidNotWriteIsLeftAlone) {
    LogScope log;
    const std::string folder = log.folder.File("replays");
    ASSERT_FALSE(KeepReplay(folder, Game(1), false, SOME_TIME).empty());
    const std::string outside = log.folder.File("elsewhere.quarvel-replay");
    ASSERT_TRUE(SaveReplayFile(outside, Game(2)));
    const std::string link = folder + "/game-20231114-221321-000.quarvel-replay";
    const std::string inner = folder + "/game-20231114-221322-000.quarvel-replay";
    const std::string others = folder + "/game-20231114-221323-000.quarvel-replay";
    const std::string foreign = folder + "/game-zzz.quarvel-replay";
    fs::create_symlink(outside, link);
    fs::create_directory(inner);
    fs::copy_file(outside, foreign);
    std::size_t refused = 2;
    // Only root can give a file to another user.
    if (::geteuid() == 0) {
        fs::copy_file(outside, others);
        ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
        ++refused;
    }
    Replay read;
    ASSERT_TRUE(LoadNewestKeptReplay(folder, read));
    EXPECT_EQ(read.clock, 1u);
    EXPECT_EQ(log.Count("ERROR 0032"), refused) << log.Text();
    EXPECT_EQ(log.Count("ERROR"), refused) << log.Text();
    // A second look logs nothing new.
    ASSERT_TRUE(LoadNewestKeptReplay(folder, read));
    EXPECT_EQ(log.Count("ERROR"), refused) << log.Text();

    for (std::uint64_t i = 1; i <= KEPT_REPLAYS; ++i) {
        ASSERT_FALSE(KeepReplay(folder, Game(10), false, SOME_TIME + 10'000 + i).empty());
    }
    EXPECT_EQ(KeptClocks(folder).size(), KEPT_REPLAYS + (refused == 3 ? 2 : 1))
        << "the own files are the kept ones (the foreign name and another's file stay)";
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_directory(inner));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(refused == 3, fs::exists(others));
    EXPECT_FALSE(fs::exists(folder + "/game-20231114-221320-000.quarvel-replay"))
        << "the oldest own game is pruned";
    // The newest game of the program's own, damaged, is the last game all the
    // same: it is logged, and no older game stands in for it.
    WriteWholeFile(folder + "/game-20991231-235959-999.quarvel-replay", "Quarvel replay\n");
    EXPECT_FALSE(LoadNewestKeptReplay(folder, read));
    EXPECT_EQ(log.Count("ERROR 0043"), 1u) << log.Text();
}

// Another instance prunes the newest game between this one's listing of the
// folder and its reading: the game kept before it is the last game, and the
// log is left alone.
TEST(ReplayFolder, AGamePrunedWhileTheLastIsLookedForGivesWayWithoutALine) {
    LogScope log;
    const std::string folder = log.folder.File("replays");
    ASSERT_FALSE(KeepReplay(folder, Game(1), false, SOME_TIME).empty());
    const std::string newest = folder + "/game-20991231-235959-999.quarvel-replay";
    Replay read;
    EXPECT_EQ(LoadKeptReplayFile(newest, read), KeptReplayRead::Vanished);
    const std::string later = log.folder.File("later.quarvel-replay");
    ASSERT_TRUE(SaveReplayFile(later, Game(2)));
    std::atomic<bool> looking{true};
    std::thread otherInstance([&] {
        while (looking) {
            ::link(later.c_str(), newest.c_str());
            ::unlink(newest.c_str());
        }
    });
    int lost = 0;
    for (int look = 0; look < 2000 && lost == 0; ++look) {
        if (!LoadNewestKeptReplay(folder, read) || (read.clock != 1 && read.clock != 2)) {
            lost = look + 1;
        }
    }
    looking = false;
    otherInstance.join();
    EXPECT_EQ(lost, 0) << "no last game at look " << lost;
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Text();
}

// A writer that ended during its write (a kill, a power cut) left its
// companion; it goes once it is far older than any write, and nothing else
// of its kind does.
TEST(ReplayFolder, ACompanionLeftByAWriterThatEndedGoesOnceItIsOld) {
    TemporaryFolder home;
    const std::string folder = home.File("replays");
    ASSERT_TRUE(MakeFolders(folder));
    const std::string game = folder + "/game-20231114-221320-000.quarvel-replay";
    const std::string old = game + ".4242-0.new";
    const std::string fresh = game + ".4242-1.new";
    const std::string notOurs = folder + "/notes.txt.4242-0.new";
    for (const std::string& path : {old, fresh, notOurs}) {
        WriteWholeFile(path, "half");
    }
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(old, twoHoursAgo);
    fs::last_write_time(notOurs, twoHoursAgo);
    ASSERT_FALSE(KeepReplay(folder, Game(1), false, SOME_TIME + 1).empty());
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(notOurs));
}

// The window's thread hands the game over and goes on, however long the
// disk (here another instance holding the best file's lock) keeps the
// writer waiting; the games land in the order they ended, the best file
// holds the last best, and none is lost when the keeper is let go.
TEST(ReplayKeeper, KeepingNeverWaitsForTheDiskAndLosesNothing) {
    TemporaryFolder home;
    const std::string folder = home.File("replays");
    ASSERT_TRUE(MakeFolders(folder));
    const std::string best = folder + "/" + BestReplayName(Game(0));
    std::optional<FileLock> otherInstance(std::in_place, best + ".lock");
    ASSERT_TRUE(otherInstance->Held());
    {
        ReplayKeeper keeper;
        auto ended = std::async(std::launch::async, [&] {
            for (std::uint32_t i = 0; i < 5; ++i) {
                keeper.Keep(folder, Game(i), true, SOME_TIME + i);
            }
        });
        ASSERT_EQ(ended.wait_for(std::chrono::seconds(60)), std::future_status::ready)
            << "a game's end waited for the disk";
        otherInstance.reset();
        keeper.Finish();
        EXPECT_EQ(KeptClocks(folder), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
        Replay read;
        ASSERT_TRUE(LoadReplayFile(best, read));
        EXPECT_EQ(read.clock, 4u);
        // Games still being written when the program ends.
        for (std::uint32_t i = 5; i < 9; ++i) {
            keeper.Keep(folder, Game(i), i == 7, SOME_TIME + i);
        }
    }
    EXPECT_EQ(KeptClocks(folder), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    Replay read;
    ASSERT_TRUE(LoadReplayFile(best, read));
    EXPECT_EQ(read.clock, 7u);
}

// A game the keeper cannot keep for want of memory is logged, naming the
// folder, and the games after it are kept as ever.
std::string NoMemoryForTheFirstGame(const std::string& folder, const Replay& replay, bool best,
                                    std::uint64_t unixMs) {
    if (replay.clock == 0) {
        throw std::bad_alloc();
    }
    return KeepReplay(folder, replay, best, unixMs);
}

TEST(ReplayKeeper, AGameLostForWantOfMemoryIsLogged) {
    LogScope log;
    const std::string folder = log.folder.File("replays");
    {
        ReplayKeeper keeper(NoMemoryForTheFirstGame);
        keeper.Keep(folder, Game(0), false, SOME_TIME);
        keeper.Keep(folder, Game(1), false, SOME_TIME + 1);
        keeper.Finish();
    }
    EXPECT_EQ(KeptClocks(folder), std::vector<std::uint32_t>{1});
    EXPECT_EQ(log.Count("ERROR 0046: Cannot write replay file: " + folder), 1u) << log.Text();
    EXPECT_EQ(log.Count("ERROR"), 1u) << log.Text();
}

}  // namespace
