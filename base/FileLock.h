#pragma once

#include <string>

// An exclusive advisory lock (flock) on a lock file, held for the scope, that
// serialises the read-change-replace of a file shared by running instances.
// The lock file is created when missing (exclusively, never through a link)
// and left in place, as removing it would let two instances lock different
// files of one name. A link, a folder or anything but a regular file at its
// path is refused and left alone.
class FileLock {
  public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be opened or locked.
    bool Held() const { return locked; }
    // True when something other than a regular file stands at the path.
    bool Refused() const { return refused; }

  private:
    int descriptor = -1;
    bool locked = false;
    bool refused = false;
};
