#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Replay.h"

// When each step of a replay is due as it is watched: at the pace it was
// played, sped up by the chosen factor. A stretch in which the player did
// nothing at all for longer than IDLE_LIMIT_MS plays as that long, so a
// replay never shows minutes of a board nobody touches; the clock still
// shows the game's own time.
class ReplaySchedule {
  public:
    static constexpr std::uint32_t IDLE_LIMIT_MS = 3000;
    static constexpr std::uint32_t SPEEDS[] = {1, 2, 4, 8};

    explicit ReplaySchedule(const Replay& replay);

    // Watching time moves on by this many real milliseconds at the speed.
    void Advance(std::uint32_t elapsedMs);
    // The next step due by now, moving past it; false when none is due yet.
    bool NextDue(std::size_t& step);
    bool Finished() const { return next == playTimes.size(); }

    std::uint32_t Speed() const { return SPEEDS[speedIndex]; }
    // 1, 2, 4, 8, then 1 again.
    void NextSpeed();

    // The game's own time at this point of watching, in milliseconds since
    // the deal, and what its clock showed then: seconds since the first
    // action, up to the clock's limit; 0 before it.
    std::uint32_t GameTime() const;
    std::uint32_t ClockSeconds() const;

  private:
    const Replay& replay;
    // When each step is due, in watching time.
    std::vector<std::uint64_t> playTimes;
    double position = 0.0;
    std::size_t next = 0;
    std::size_t speedIndex = 0;
    bool hasAction = false;
    std::uint32_t firstAction = 0;
    std::size_t firstActionStep = 0;
};
