#include "app/FrameCounter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

FrameCounter::FrameCounter() {
    const char* path = std::getenv("QUARVEL_FRAME_COUNTER");
    if (path != nullptr && path[0] != 0) {
        file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
}

FrameCounter::~FrameCounter() {
    if (file >= 0) {
        close(file);
    }
}

void FrameCounter::FramePresented() {
    ++count;
    if (file < 0) {
        return;
    }
    // Written in place, padded to a fixed width, so a reader never sees the
    // tail of a longer earlier count.
    char text[24];
    int length =
        std::snprintf(text, sizeof text, "%20llu\n", static_cast<unsigned long long>(count));
    if (length > 0 && pwrite(file, text, static_cast<std::size_t>(length), 0) < 0) {
        // A counter that cannot be written counts on unseen; the game goes on.
    }
}
