#include "base/WrittenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void SyncFolder(const std::string& path) {
    int descriptor = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

int KernelRenameKeepingTaken(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int KernelLink(const char* from, const char* to) {
    return ::link(from, to);
}

std::atomic<NameCall> renameKeepingTaken{KernelRenameKeepingTaken};
std::atomic<NameCall> hardLink{KernelLink};

// Gives temporary the name path unless something stands there already. The
// kernel checks and renames in one step; a file system that cannot do that
// gets a link (which refuses a taken name as well) and loses the temporary.
// One with neither (vboxsf, some FUSE mounts) gets a plain rename once the
// name is seen free: there, only a writer taking the same name between the
// look and the rename (a game of the same millisecond) can still be
// overwritten, where otherwise no file could be written at all.
NewFileOutcome TakeFreeName(const std::string& temporary, const std::string& path) {
    if (renameKeepingTaken.load()(temporary.c_str(), path.c_str()) == 0) {
        return NewFileOutcome::Written;
    }
    if (errno == EEXIST) {
        return NewFileOutcome::NameTaken;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return NewFileOutcome::Failed;
    }
    if (hardLink.load()(temporary.c_str(), path.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return NewFileOutcome::Written;
    }
    if (errno == EEXIST) {
        return NewFileOutcome::NameTaken;
    }
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) {
        return NewFileOutcome::Failed;
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        return NewFileOutcome::NameTaken;
    }
    if (errno != ENOENT || ::rename(temporary.c_str(), path.c_str()) != 0) {
        return NewFileOutcome::Failed;
    }
    return NewFileOutcome::Written;
}

}  // namespace

WrittenPathState InspectWrittenPath(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? WrittenPathState::Missing : WrittenPathState::Unreachable;
    }
    if (!S_ISREG(status.st_mode)) {
        return WrittenPathState::Refused;
    }
    return status.st_uid == ::geteuid() ? WrittenPathState::OwnFile : WrittenPathState::OthersFile;
}

int OpenWrittenFile(const std::string& path, int flags, bool* refused) {
    *refused = false;
    int descriptor =
        ::open(path.c_str(), (flags & ~O_CREAT) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        *refused = errno == ELOOP || errno == EISDIR;
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        *refused = true;
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

int CreateExclusive(const std::string& path, bool* refused) {
    *refused = false;
    switch (InspectWrittenPath(path)) {
        case WrittenPathState::Missing:
            break;
        case WrittenPathState::OwnFile:
            // unlink removes a link itself, never its target, should one
            // have been put there since the look.
            if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
                return -1;
            }
            break;
        case WrittenPathState::OthersFile:
        case WrittenPathState::Refused:
            *refused = true;
            return -1;
        case WrittenPathState::Unreachable:
            return -1;
    }
    int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno == EEXIST) {
        *refused = true;  // something was put there between the look and the creation
    }
    return descriptor;
}

bool WriteAll(int descriptor, const void* bytes, std::size_t count) {
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t wrote = ::write(descriptor, at, count);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        at += wrote;
        count -= static_cast<std::size_t>(wrote);
    }
    return true;
}

FileReplacement::FileReplacement(std::string filePath)
    : path(std::move(filePath)), lock(path + ".lock") {
    if (lock.Refused()) {
        refusedPath = path + ".lock";
    }
}

bool FileReplacement::Commit(const void* bytes, std::size_t count) {
    refusedPath.clear();
    // rename would put the new file in place of a link, but the link is
    // someone's: it is left as it stands, as is a folder.
    WrittenPathState state = InspectWrittenPath(path);
    if (state == WrittenPathState::Refused) {
        refusedPath = path;
        return false;
    }
    if (state == WrittenPathState::Unreachable) {
        return false;
    }
    const std::string temporary = path + ".new";
    bool refused = false;
    int descriptor = CreateExclusive(temporary, &refused);
    if (descriptor < 0) {
        if (refused) {
            refusedPath = temporary;
        }
        return false;
    }
    bool written = WriteAll(descriptor, bytes, count) && ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

namespace {

constexpr const char* COMPANION_ENDING = ".new";

bool AllDigits(const std::string& text, std::size_t from, std::size_t to) {
    if (from >= to) {
        return false;
    }
    for (std::size_t i = from; i < to; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string NewFileCompanionTarget(const std::string& name) {
    // "<target>.<process>-<count>.new"
    const std::size_t endingLength = std::strlen(COMPANION_ENDING);
    if (name.size() <= endingLength ||
        name.compare(name.size() - endingLength, endingLength, COMPANION_ENDING) != 0) {
        return {};
    }
    const std::size_t tagEnd = name.size() - endingLength;
    const std::size_t dot = name.rfind('.', tagEnd - 1);
    if (dot == std::string::npos || dot == 0) {
        return {};
    }
    const std::size_t dash = name.find('-', dot);
    if (dash == std::string::npos || dash > tagEnd || !AllDigits(name, dot + 1, dash) ||
        !AllDigits(name, dash + 1, tagEnd)) {
        return {};
    }
    return name.substr(0, dot);
}

NewFileOutcome WriteNewFile(const std::string& path, const void* bytes, std::size_t count) {
    // The companion is named after the process and a count of its writes.
    // Another copy of the program can still have the same process number (in
    // another pid namespace, sharing the home folder), so a companion found
    // at the name is never removed, only passed over for the next count; a
    // leftover of a writer that ended goes once it is old.
    static std::atomic<unsigned long> writes{0};
    constexpr int TRIES = 64;
    std::string temporary;
    int descriptor = -1;
    for (int tried = 0; descriptor < 0 && tried < TRIES; ++tried) {
        char tail[64];
        std::snprintf(tail, sizeof tail, ".%ld-%lu%s", static_cast<long>(::getpid()),
                      writes.fetch_add(1), COMPANION_ENDING);
        temporary = path + tail;
        descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno != EEXIST) {
            return NewFileOutcome::Failed;
        }
    }
    if (descriptor < 0) {
        return NewFileOutcome::Failed;
    }
    bool written = WriteAll(descriptor, bytes, count) && ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    const NewFileOutcome outcome = written ? TakeFreeName(temporary, path) : NewFileOutcome::Failed;
    if (outcome != NewFileOutcome::Written) {
        ::unlink(temporary.c_str());
        return outcome;
    }
    SyncFolder(path);
    return outcome;
}

void SetNameCallsForTest(NameCall renameKeepingTakenCall, NameCall linkCall) {
    renameKeepingTaken.store(renameKeepingTakenCall != nullptr ? renameKeepingTakenCall
                                                               : KernelRenameKeepingTaken);
    hardLink.store(linkCall != nullptr ? linkCall : KernelLink);
}
