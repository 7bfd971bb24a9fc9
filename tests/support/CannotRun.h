#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// A test that cannot run here (no X display, say) is skipped in a plain ctest
// run and fails under CI=true, where a skip would hide that the run lacked
// what it needs. tests/run-suite.sh fails a run on skips as well; it names
// the tests by the words "could not run:" in front of the reason.
inline bool SkipsFail() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

#define QUARVEL_CANNOT_RUN(reason)                     \
    do {                                               \
        if (SkipsFail()) {                             \
            FAIL() << "could not run: " << (reason);   \
        }                                              \
        GTEST_SKIP() << "could not run: " << (reason); \
    } while (false)
