/*
 * A replay with no steps, or with view steps alone, has no actions.
 */
#include "core/Replay.h"

#include <algorithm>

bool Replay::HasActions() const {
    return std::any_of(steps.begin(), steps.end(),
                       [](const ReplayStep& step) { return step.kind != ReplayStepKind::View; });
}
