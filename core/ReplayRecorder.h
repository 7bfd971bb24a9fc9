#pragma once

#include <cstdint>

#include "core/Replay.h"

// Records the game in play as it is played. Cheap enough to run on every
// frame and pointer move: a view that did not change costs a comparison, and
// the steps grow an amortised vector. View changes closer together than
// VIEW_STEP_MS are merged into the latest of them, which is kept aside and
// written before the next step, so the last view of a burst is never lost.
class ReplayRecorder {
  public:
    static constexpr std::uint32_t VIEW_STEP_MS = 33;

    // A new deal: the replay starts over with the view shown at its deal.
    // now is the host's millisecond clock.
    void Begin(const std::u16string& board, const Deal& deal, std::uint32_t marks,
               std::uint32_t cellCount, const double rotation[9], double distance,
               std::uint32_t now);
    // Nothing is recorded until the next Begin.
    void Stop() { recording = false; }
    bool Recording() const { return recording; }

    // The view now; a view equal to the last one recorded is no step.
    void View(const double rotation[9], double distance, std::uint32_t now);
    // An action that acted. The deal is the one in play after it, which the
    // safe rules complete at the first opening.
    void Action(ReplayStepKind kind, std::int32_t cell, const Deal& deal, std::uint32_t now);
    // The paused time of a game is not part of its replay.
    void Pause(std::uint32_t now);
    void Resume(std::uint32_t now);

    // The game ended with its clock showing that many seconds: the replay,
    // complete with its last view, and the recorder stopped.
    const Replay& Finish(std::uint32_t clock);
    const Replay& Recorded() const { return replay; }

  private:
    std::uint32_t TimeAt(std::uint32_t now) const;
    void WritePendingView();

    Replay replay;
    bool recording = false;
    std::uint32_t started = 0;
    // Milliseconds spent paused, and since when a pause has lasted.
    std::uint32_t pausedTotal = 0;
    bool paused = false;
    std::uint32_t pausedSince = 0;
    // The last view written, and a newer one not yet written.
    ReplayStep lastView;
    ReplayStep pendingView;
    bool viewPending = false;
};
