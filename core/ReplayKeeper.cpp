#include "core/ReplayKeeper.h"

#include <exception>
#include <system_error>
#include <utility>

#include "core/ReplayFolder.h"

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
                KeepReplay(folder, replay, best, unixMs);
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
        try {
            KeepReplay(job.folder, job.replay, job.best, job.unixMs);
        } catch (const std::exception&) {
            // No memory for a path or a listing: this game is lost, not
            // the program.
        }
        hold.lock();
        writing = false;
        if (jobs.empty()) {
            done.notify_all();
        }
    }
}
