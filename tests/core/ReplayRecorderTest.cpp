// Recording a game and the pace it is watched at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/ReplayFile.h"
#include "core/ReplayFolder.h"
#include "core/ReplayRecorder.h"
#include "core/ReplaySchedule.h"
#include "support/TemporaryFolder.h"

namespace {

// A view for the recorder: the identity rotation at distance 3 until By is called.
struct Turn {
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double distance = 3.0;
    // Sets the angle outright and does not add to the earlier one, so By(0.3) twice is still 0.3.
    // Only the four entries of a turn about the third axis change.
    Turn& By(double angle) {
        rotation[0] = rotation[4] = std::cos(angle);
        rotation[1] = std::sin(angle);
        rotation[3] = -std::sin(angle);
        return *this;
    }
};

// Counts view steps alone, including the one that Begin records.
std::size_t Views(const Replay& replay) {
    return static_cast<std::size_t>(
        std::count_if(replay.steps.begin(), replay.steps.end(),
                      [](const ReplayStep& step) { return step.kind == ReplayStepKind::View; }));
}

TEST(ReplayRecorder, ADragIsThinnedButItsLastViewIsKept) {
    ReplayRecorder recorder;
    Turn start;
    recorder.Begin(u"Cube", Deal{}, 0, 6, start.rotation, start.distance, 1000);
    // A drag of a second, a frame every 5 ms.
    Turn turn;
    // 201 frames, turning from 0 to 1 radian. Every frame differs from the one before, so any
    // thinning comes from the time between views and not from equal views.
    for (std::uint32_t t = 0; t <= 1000; t += 5) {
        turn.By(t / 1000.0);
        recorder.View(turn.rotation, turn.distance, 1000 + t);
    }
    // Frames that show the same view add nothing.
    recorder.View(turn.rotation, turn.distance, 2500);
    const Replay& replay = recorder.Finish(3);
    // At most the opening view, one for each full step of the second, and the final view that is
    // kept whatever its distance in time.
    EXPECT_LE(Views(replay), 1 + 1000 / ReplayRecorder::VIEW_STEP_MS + 1);
    // The lower bound, half the full rate, catches a recorder that drops too much of the drag.
    EXPECT_GE(Views(replay), 1000 / ReplayRecorder::VIEW_STEP_MS / 2);
    const ReplayStep& last = replay.steps.back();
    EXPECT_TRUE(std::equal(last.rotation, last.rotation + 9, turn.rotation));
    // Times count from Begin at 1000, so the last change at 2000 is stored as 1000. The repeated
    // view at 2500 must not move it.
    EXPECT_EQ(last.time, 1000u);
    // The last step is left out because it may follow its predecessor sooner than the usual
    // spacing. The allowance of 5 is one frame.
    for (std::size_t i = 1; i + 1 < replay.steps.size(); ++i) {
        EXPECT_GE(replay.steps[i].time, replay.steps[i - 1].time + ReplayRecorder::VIEW_STEP_MS - 5)
            << i;
    }
    EXPECT_EQ(replay.clock, 3u);
}

TEST(ReplayRecorder, AnActionComesAfterTheViewItWasMadeOnAndPausesAreLeftOut) {
    ReplayRecorder recorder;
    Turn start;
    recorder.Begin(u"Cube", Deal{}, 1, 6, start.rotation, start.distance, 50);
    Turn turned;
    turned.By(0.3);
    recorder.View(turned.rotation, 2.5, 60);  // within the merge: held back
    recorder.Pause(100);
    // The pause lasts 10000 ms and is taken off every later time: the action at 10150 is stored as
    // 10150 - 50 - 10000 = 100.
    recorder.Resume(10100);
    Deal laid;
    laid.rules = DealRules::SafeStart;
    laid.start = 2;
    // The view held back since 60 must be written before this step, with its own time of 10, or
    // the replay would show the click on the wrong view. The deal passed here replaces the empty
    // one given to Begin.
    recorder.Action(ReplayStepKind::Open, 2, laid, 10150);
    // The board has cells 0 to 5, so cell 6 is dropped and adds no step.
    recorder.Action(ReplayStepKind::Mark, 6, laid, 10200);  // beyond the board
    const Replay& replay = recorder.Finish(0);
    ASSERT_EQ(replay.steps.size(), 3u);
    EXPECT_EQ(replay.steps[1].kind, ReplayStepKind::View);
    EXPECT_EQ(replay.steps[1].distance, 2.5);
    EXPECT_EQ(replay.steps[1].time, 10u);
    EXPECT_EQ(replay.steps[2].kind, ReplayStepKind::Open);
    EXPECT_EQ(replay.steps[2].time, 100u);
    EXPECT_EQ(replay.deal, laid);
    EXPECT_EQ(replay.marks, 1u);
    EXPECT_FALSE(recorder.Recording());
}

// One view at 0, then four actions. The gap from 1500 to 60000 is the long idle that the schedule
// has to shorten.
Replay Paced() {
    Replay replay;
    replay.cellCount = 10;
    const std::uint32_t times[] = {0, 500, 1500, 60000, 61000};
    for (std::uint32_t time : times) {
        ReplayStep step;
        step.time = time;
        step.kind = time == 0 ? ReplayStepKind::View : ReplayStepKind::Open;
        replay.steps.push_back(step);
    }
    return replay;
}

// Moves the schedule on by ms of watching time, then drains it: NextDue hands out one step per
// call until none is due. Steps left undrained would be counted by the next call.
std::size_t DueAfter(ReplaySchedule& schedule, std::uint32_t ms) {
    schedule.Advance(ms);
    std::size_t step = 0;
    std::size_t due = 0;
    while (schedule.NextDue(step)) {
        ++due;
    }
    return due;
}

TEST(ReplaySchedule, StepsComeAtTheirTimesAndALongIdleIsShortened) {
    const Replay replay = Paced();
    ReplaySchedule schedule(replay);
    EXPECT_EQ(DueAfter(schedule, 0), 1u);  // the view of the deal
    EXPECT_EQ(DueAfter(schedule, 499), 0u);
    EXPECT_EQ(schedule.ClockSeconds(), 0u) << "the clock waits for the first action";
    EXPECT_EQ(DueAfter(schedule, 1), 1u);
    EXPECT_EQ(DueAfter(schedule, 1000), 1u);
    // The clock starts with the first action at 500, so at 1500 it shows one second.
    EXPECT_EQ(schedule.ClockSeconds(), 1u);
    // 58.5 s of nothing play as the idle limit; the clock shows the game's time.
    EXPECT_EQ(DueAfter(schedule, 1000), 0u);
    // The idle runs at normal pace at first: one second of watching after 1500 gives 2500.
    EXPECT_EQ(schedule.GameTime(), 2500u);
    // Together with the second already watched this makes exactly the idle limit, and the step at
    // 60000 falls due at once. The clock then shows (60000 - 500) / 1000, cut to 59.
    EXPECT_EQ(DueAfter(schedule, ReplaySchedule::IDLE_LIMIT_MS - 1000), 1u);
    EXPECT_EQ(schedule.ClockSeconds(), 59u);
    EXPECT_FALSE(schedule.Finished());
    EXPECT_EQ(DueAfter(schedule, 1000), 1u);
    EXPECT_TRUE(schedule.Finished());
    EXPECT_EQ(schedule.GameTime(), 61000u);
}

TEST(ReplaySchedule, SpeedsCycleAndScaleTheWatchingTime) {
    const Replay replay = Paced();
    ReplaySchedule schedule(replay);
    // The fifth entry shows that 8x wraps round to 1x. NextSpeed also runs after that last check,
    // which leaves the schedule at 2x.
    const std::uint32_t expected[] = {1, 2, 4, 8, 1};
    for (std::uint32_t speed : expected) {
        EXPECT_EQ(schedule.Speed(), speed);
        schedule.NextSpeed();
    }
    schedule.NextSpeed();                    // 4x
    // 375 ms at 4x reach 1500, where the steps at 0, 500 and 1500 are due together.
    EXPECT_EQ(DueAfter(schedule, 375), 3u);  // 1.5 s of the game in 375 ms
}

TEST(ReplayFolder, KeepsTheLastGamesAndEveryBest) {
    TemporaryFolder home;
    const std::string folder = home.File("replays");
    Replay replay;
    // A board name with slashes and dots, which must not lead the best file out of the folder.
    replay.board = u"Cube/../x";
    replay.cellCount = 6;
    // The folder does not exist yet; the answer is an empty path, not a failure.
    EXPECT_EQ(NewestKeptReplay(folder), "");
    for (std::uint64_t i = 0; i < KEPT_REPLAYS + 5; ++i) {
        // Stays within 0 to 998, because a replay with a clock of 1000 is refused when read.
        replay.clock = static_cast<std::uint32_t>(i % 999);
        // The fourth game is among the five oldest, so its own file is pruned and only the best
        // file can still hold it.
        const bool best = i == 3;
        const std::string kept = KeepReplay(folder, replay, best, 1'700'000'000'000 + i * 1000);
        ASSERT_FALSE(kept.empty()) << i;
    }
    std::size_t games = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A game is written once under its own name: no companion stays.
        if (name.rfind("game-", 0) == 0) {
            EXPECT_EQ(name.find(".lock"), std::string::npos) << name;
            ++games;
        }
        EXPECT_EQ(name.find(".new"), std::string::npos) << name;
    }
    EXPECT_EQ(games, KEPT_REPLAYS);
    // The best stays after its game was pruned; the name keeps the folder.
    const std::string best = folder + "/" + BestReplayName(replay);
    // The replay now carries the last game's clock, yet the name must still find the file of the
    // fourth game: the clock is no part of it.
    EXPECT_EQ(BestReplayName(replay).find('/'), std::string::npos);
    Replay read;
    ASSERT_TRUE(LoadReplayFile(best, read));
    EXPECT_EQ(read.clock, 3u);
    ASSERT_TRUE(LoadReplayFile(NewestKeptReplay(folder), read));
    // The last game has index KEPT_REPLAYS + 4; the check holds while that number is below 999,
    // where the clocks start again at 0.
    EXPECT_EQ(read.clock, KEPT_REPLAYS + 4);
    // Two games in the same millisecond are both kept.
    EXPECT_NE(KeepReplay(folder, replay, false, 1'800'000'000'000),
              KeepReplay(folder, replay, false, 1'800'000'000'000));
}

}  // namespace
