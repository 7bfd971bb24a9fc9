#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "core/Replay.h"
#include "core/ReplayFolder.h"

// Keeps ended games in the replays folder (KeepReplay) on a thread of its own,
// so that no frame waits for the disk when a game ends: the explosion and the
// winner's dialog come at once however slow the disk or however long another
// instance holds a best file's lock. One thread takes the games in the order
// they ended, so a later game never overtakes an earlier one (the newest
// game, a best file, the pruning). Nothing asked for is left behind: Finish
// and the destructor wait until every game is written or has failed.
class ReplayKeeper {
  public:
    // How a game is kept: KeepReplay, or in tests a stand-in for it.
    using KeepCall = std::string (*)(const std::string& folder, const Replay& replay, bool best,
                                     std::uint64_t unixMs);
    ReplayKeeper() = default;
    explicit ReplayKeeper(KeepCall keepCall) : keep(keepCall) {}
    ~ReplayKeeper();
    ReplayKeeper(const ReplayKeeper&) = delete;
    ReplayKeeper& operator=(const ReplayKeeper&) = delete;

    // Returns at once; the thread starts with the first game.
    void Keep(const std::string& folder, const Replay& replay, bool best, std::uint64_t unixMs);
    // Waits until every game asked for so far is written (or has failed,
    // with its log line; short of memory for even that, without).
    void Finish();

  private:
    struct Job {
        std::string folder;
        Replay replay;
        bool best = false;
        std::uint64_t unixMs = 0;
    };
    void Work();
    // Keeps one game; a game that cannot be kept for want of memory is
    // logged and dropped, and the program goes on.
    void KeepOne(const std::string& folder, const Replay& replay, bool best,
                 std::uint64_t unixMs) noexcept;

    KeepCall keep = KeepReplay;

    std::mutex mutex;
    // The thread waits on wake for games; Finish waits on done for none.
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<Job> jobs;
    bool writing = false;
    bool stopping = false;
    std::thread worker;
};
