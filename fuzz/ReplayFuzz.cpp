// Fuzz target for replay files, which players pass around. Checks besides
// the sanitizers: a file taken holds only what a game could (cells on the
// board, times that never go back, finite views); written again it reads
// back the same; and watching it at any speed hands out every step once, in
// order, with a clock inside its limit.

#include <cmath>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "core/Constants.h"
#include "core/ReplayFile.h"
#include "core/ReplaySchedule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Replay replay;
    if (DecodeReplay(data, size, replay) != ReplayFault::None) {
        return 0;
    }
    FUZZ_CHECK(replay.cellCount > 0 && replay.cellCount <= MAX_CELLS);
    FUZZ_CHECK(!replay.board.empty() && replay.board.size() < NAME_CAPACITY);
    FUZZ_CHECK(replay.deal.start < static_cast<std::int32_t>(replay.cellCount));
    std::uint32_t time = 0;
    for (const ReplayStep& step : replay.steps) {
        FUZZ_CHECK(step.time >= time);
        time = step.time;
        if (step.kind == ReplayStepKind::View) {
            FUZZ_CHECK(std::isfinite(step.distance) && step.distance > 0.0);
            for (double entry : step.rotation) {
                FUZZ_CHECK(std::isfinite(entry));
            }
        } else {
            FUZZ_CHECK(step.cell < replay.cellCount);
        }
    }

    const std::vector<std::uint8_t> again = EncodeReplay(replay);
    FUZZ_CHECK(again.size() == size);
    Replay reread;
    FUZZ_CHECK(DecodeReplay(again.data(), again.size(), reread) == ReplayFault::None);
    FUZZ_CHECK(reread == replay);

    ReplaySchedule schedule(replay);
    for (std::uint8_t speeds = size > 0 ? data[size - 1] % 4 : 0; speeds > 0; --speeds) {
        schedule.NextSpeed();
    }
    std::size_t expected = 0;
    std::size_t step = 0;
    for (int tick = 0; tick < 100000 && !schedule.Finished(); ++tick) {
        schedule.Advance(tick < 50 ? 15 : 60000);
        while (schedule.NextDue(step)) {
            FUZZ_CHECK(step == expected);
            ++expected;
        }
        FUZZ_CHECK(schedule.ClockSeconds() <= CLOCK_LIMIT);
    }
    FUZZ_CHECK(schedule.Finished());
    FUZZ_CHECK(expected == replay.steps.size());
    return 0;
}
