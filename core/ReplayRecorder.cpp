/*
 * Turns the events of a game in play into a list of timed steps. Begin writes the opening view at
 * time 0, View and Action add to the list, and Finish hands it out. Views pass through a one-place
 * buffer that is emptied before an action is added and when the game finishes, so the steps stay
 * in the order they happened. Times count from Begin with the pauses taken out.
 */
#include "core/ReplayRecorder.h"

#include <algorithm>
#include <iterator>

namespace {

bool SameView(const ReplayStep& step, const double rotation[9], double distance) {
    return step.distance == distance && std::equal(rotation, rotation + 9, step.rotation);
}

ReplayStep ViewStep(std::uint32_t time, const double rotation[9], double distance) {
    ReplayStep step;
    step.time = time;
    step.kind = ReplayStepKind::View;
    std::copy(rotation, rotation + 9, step.rotation);
    step.distance = distance;
    return step;
}

}  // namespace

void ReplayRecorder::Begin(const std::u16string& board, const Deal& deal, std::uint32_t marks,
                           std::uint32_t cellCount, const double rotation[9], double distance,
                           std::uint32_t now) {
    replay.board = board;
    replay.deal = deal;
    replay.marks = marks;
    replay.cellCount = cellCount;
    replay.steps.clear();
    recording = true;
    started = now;
    pausedTotal = 0;
    paused = false;
    viewPending = false;
    lastView = ViewStep(0, rotation, distance);
    replay.steps.push_back(lastView);
}

// Unsigned arithmetic keeps a wrap of the host's clock harmless.
std::uint32_t ReplayRecorder::TimeAt(std::uint32_t now) const {
    // A pause still running counts up to now, so time stands still during it. Started at 1000,
    // paused at 4000 and resumed at 6000, a step at 7000 gets 7000 - 1000 - 2000 = 4000.
    const std::uint32_t pausedNow = pausedTotal + (paused ? now - pausedSince : 0);
    const std::uint32_t time = now - started - pausedNow;
    // Never before a step already written, whatever the clock did.
    return replay.steps.empty() ? time : std::max(time, replay.steps.back().time);
}

void ReplayRecorder::WritePendingView() {
    if (viewPending) {
        replay.steps.push_back(pendingView);
        lastView = pendingView;
        viewPending = false;
    }
}

void ReplayRecorder::View(const double rotation[9], double distance, std::uint32_t now) {
    if (!recording) {
        return;
    }
    // The waiting view is the newer one. Compared with lastView instead, a turn away and straight
    // back would look unchanged, and the outdated view in between would be written.
    const ReplayStep& newest = viewPending ? pendingView : lastView;
    if (SameView(newest, rotation, distance)) {
        return;
    }
    const std::uint32_t time = TimeAt(now);
    pendingView = ViewStep(time, rotation, distance);
    viewPending = true;
    // With a view written at 100, changes at 110 and 120 only replace each other, and one at 133
    // is written at once. TimeAt never falls below the last step's time, so the difference cannot
    // wrap.
    if (time - lastView.time >= VIEW_STEP_MS) {
        WritePendingView();
    }
}

void ReplayRecorder::Action(ReplayStepKind kind, std::int32_t cell, const Deal& deal,
                            std::uint32_t now) {
    if (!recording || cell < 0 || static_cast<std::uint32_t>(cell) >= replay.cellCount) {
        return;
    }
    // Before TimeAt, which then also holds the action to no earlier than this view.
    WritePendingView();
    ReplayStep step;
    step.time = TimeAt(now);
    step.kind = kind;
    step.cell = static_cast<std::uint16_t>(cell);
    replay.steps.push_back(step);
    replay.deal = deal;
}

// A repeated Pause keeps the first start, so no paused time is dropped.
void ReplayRecorder::Pause(std::uint32_t now) {
    if (recording && !paused) {
        paused = true;
        pausedSince = now;
    }
}

void ReplayRecorder::Resume(std::uint32_t now) {
    if (recording && paused) {
        pausedTotal += now - pausedSince;
        paused = false;
    }
}

// The result is the recorder's own replay, which the next Begin overwrites.
const Replay& ReplayRecorder::Finish(std::uint32_t clock) {
    replay.clock = clock;
    WritePendingView();
    recording = false;
    return replay;
}
