#include "core/ReplaySchedule.h"

#include <algorithm>
#include <iterator>

#include "core/Constants.h"

ReplaySchedule::ReplaySchedule(const Replay& played) : replay(played) {
    playTimes.reserve(replay.steps.size());
    std::uint64_t play = 0;
    std::uint32_t before = 0;
    for (std::size_t i = 0; i < replay.steps.size(); ++i) {
        const ReplayStep& step = replay.steps[i];
        // A file's times only grow (the reader sees to it); a step recorded
        // earlier than the one before it plays with it.
        const std::uint32_t gap = step.time > before ? step.time - before : 0;
        play += std::min(gap, IDLE_LIMIT_MS);
        before = std::max(before, step.time);
        playTimes.push_back(play);
        if (!hasAction && step.kind != ReplayStepKind::View) {
            hasAction = true;
            firstAction = step.time;
            firstActionStep = i;
        }
    }
}

void ReplaySchedule::Advance(std::uint32_t elapsedMs) {
    position += static_cast<double>(elapsedMs) * Speed();
}

bool ReplaySchedule::NextDue(std::size_t& step) {
    if (next >= playTimes.size() || static_cast<double>(playTimes[next]) > position) {
        return false;
    }
    step = next++;
    return true;
}

void ReplaySchedule::NextSpeed() {
    speedIndex = (speedIndex + 1) % std::size(SPEEDS);
}

std::uint32_t ReplaySchedule::GameTime() const {
    if (playTimes.empty()) {
        return 0;
    }
    if (Finished()) {
        return replay.steps.back().time;
    }
    // Between the step passed last and the next one, the game's time runs
    // with watching time, and never beyond the next step's.
    const double since = next == 0 ? position : position - static_cast<double>(playTimes[next - 1]);
    const std::uint32_t from = next == 0 ? 0 : replay.steps[next - 1].time;
    const std::uint32_t to = std::max(from, replay.steps[next].time);
    const double time =
        std::min(static_cast<double>(from) + std::max(since, 0.0), static_cast<double>(to));
    return static_cast<std::uint32_t>(time);
}

std::uint32_t ReplaySchedule::ClockSeconds() const {
    if (!hasAction || next <= firstActionStep) {
        return 0;
    }
    const std::uint32_t seconds = (GameTime() - firstAction) / 1000;
    return std::min(seconds, CLOCK_LIMIT);
}
