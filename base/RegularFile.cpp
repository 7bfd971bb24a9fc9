#include "base/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

RegularFile::~RegularFile() {
    Close();
}

FileStatus RegularFile::Open(const char* path, std::uint64_t maxSize, Links links) {
    Close();
    if (path == nullptr || path[0] == 0) {
        return FileStatus::Missing;
    }
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    int opened = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | noFollow);
    if (opened < 0) {
        if (errno == ELOOP && noFollow != 0) {
            return FileStatus::NotRegular;
        }
        return errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::CannotOpen;
    }
    struct stat status {};
    if (fstat(opened, &status) != 0) {
        ::close(opened);
        return FileStatus::CannotOpen;
    }
    if (!S_ISREG(status.st_mode) || status.st_size < 0) {
        ::close(opened);
        return FileStatus::NotRegular;
    }
    if (static_cast<std::uint64_t>(status.st_size) > maxSize) {
        ::close(opened);
        return FileStatus::TooLarge;
    }
    descriptor = opened;
    size = static_cast<std::uint64_t>(status.st_size);
    return FileStatus::Read;
}

void RegularFile::Close() {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    descriptor = -1;
    size = 0;
}

std::size_t RegularFile::Read(void* destination, std::size_t count) {
    if (descriptor < 0) {
        return 0;
    }
    auto* out = static_cast<unsigned char*>(destination);
    std::size_t done = 0;
    while (done < count) {
        ssize_t got = ::read(descriptor, out + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool RegularFile::Seek(std::uint64_t offset) {
    return descriptor >= 0 && offset <= size &&
           ::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

FileStatus ReadWholeFile(const char* path, std::uint64_t maxSize,
                         std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    RegularFile file;
    FileStatus status = file.Open(path, maxSize);
    if (status != FileStatus::Read) {
        return status;
    }
    try {
        bytes.resize(static_cast<std::size_t>(file.Size()));
    } catch (const std::bad_alloc&) {
        return FileStatus::NoMemory;
    }
    std::size_t got = file.Read(bytes.data(), bytes.size());
    if (got != bytes.size()) {
        bytes.resize(got);
        return FileStatus::Short;
    }
    return FileStatus::Read;
}
