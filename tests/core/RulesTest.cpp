#include <gtest/gtest.h>

#include "core/Game.h"
#include "support/RecordingHost.h"
#include "support/TestBoards.h"

TEST(Placeholder, Builds) { SUCCEED(); }
