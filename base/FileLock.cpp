#include "base/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FileLock::FileLock(const std::string& path) {
    constexpr int FLAGS = O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY;
    // Two instances may both find the file missing; the one whose exclusive
    // creation loses opens what the other made.
    for (int attempt = 0; attempt < 2 && descriptor < 0; ++attempt) {
        descriptor = ::open(path.c_str(), FLAGS);
        if (descriptor < 0 && errno == ENOENT) {
            descriptor = ::open(path.c_str(), FLAGS | O_CREAT | O_EXCL, 0600);
            if (descriptor < 0 && errno == EEXIST) {
                continue;
            }
        }
        if (descriptor < 0) {
            refused = errno == ELOOP || errno == EISDIR || errno == EEXIST;
            return;
        }
    }
    if (descriptor < 0) {
        return;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        refused = true;
        ::close(descriptor);
        descriptor = -1;
        return;
    }
    int result;
    while ((result = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    locked = result == 0;
}

FileLock::~FileLock() {
    if (descriptor >= 0) {
        if (locked) {
            ::flock(descriptor, LOCK_UN);
        }
        ::close(descriptor);
    }
}
