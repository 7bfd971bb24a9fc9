#include "core/ReplayKeeper.h"

#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>

#include "base/Log.h"
#include "base/LogMessages.h"

ReplayKeeper::~ReplayKeeper() {
    {
        std::lock_guard<std::mutex> hold(mutex);
        stopping = true;
    }
    wake.notify_all();
    // The thread leaves only once the queue is empty.
    if (worker.joinable()) {
        worker.join();
    }
}

void ReplayKeeper::Keep(const std::string& folder, const Replay& replay, bool best,
                        std::uint64_t unixMs) {
    {
        std::lock_guard<std::mutex> hold(mutex);
        if (!worker.joinable()) {
            try {
                worker = std::thread([this] { Work(); });
            } catch (const std::system_error&) {
                // No thread to be had: the game is still kept, waiting.
                KeepOne(folder, replay, best, unixMs);
                return;
            }
        }
        jobs.push_back(Job{folder, replay, best, unixMs});
    }
    wake.notify_one();
}

void ReplayKeeper::Finish() {
    std::unique_lock<std::mutex> hold(mutex);
    done.wait(hold, [this] { return jobs.empty() && !writing; });
}

void ReplayKeeper::Work() {
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
        wake.wait(hold, [this] { return !jobs.empty() || stopping; });
        if (jobs.empty()) {
            return;  // stopping, and nothing left to write
        }
        Job job = std::move(jobs.front());
        jobs.pop_front();
        writing = true;
        hold.unlock();
        KeepOne(job.folder, job.replay, job.best, job.unixMs);
        hold.lock();
        writing = false;
        if (jobs.empty()) {
            done.notify_all();
        }
    }
}

void ReplayKeeper::KeepOne(const std::string& folder, const Replay& replay, bool best,
                           std::uint64_t unixMs) noexcept {
    try {
        keep(folder, replay, best, unixMs);
        return;
    } catch (const std::exception&) {
        // No memory for a path or a listing: this game is lost, not the
        // program.
    }
    // The line is made in place, asking for no more memory; a control
    // character in the folder's name stands as '?'.
    char line[1024];
    std::snprintf(line, sizeof line, LOG_REPLAY_NOT_SAVED, folder.c_str());
    for (char* at = line; *at != '\0'; ++at) {
        if (static_cast<unsigned char>(*at) < 0x20 || *at == 0x7f) {
            *at = '?';
        }
    }
    try {
        LogLine(line);
    } catch (const std::exception&) {
        // Not even the log has memory left: the game goes unlogged.
    }
}
