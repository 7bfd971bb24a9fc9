#include "base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "base/LogMessages.h"
#include "base/RegularFile.h"
#include "base/WrittenFile.h"

utlLog* theLog = nullptr;

namespace {

constexpr std::uint32_t MESSAGE_CAPACITY = 1024;

// Lines may come from more than one thread (the replays are kept on one of
// their own): a line is prepared and written whole before the next begins.
std::mutex& LineGuard() {
    static std::mutex guard;
    return guard;
}

// Where text read from the middle of a log starts its first whole line: past
// the rest of a line cut at the front. The first byte of text is whole when
// the byte before it ended a line.
std::size_t FirstWholeLine(const std::string& text, bool cutAtFront) {
    if (!cutAtFront || text.empty()) {
        return 0;
    }
    std::size_t at = 1;
    if (text[0] != '\r' && text[0] != '\n') {
        at = text.find_first_of("\r\n", 1);
        if (at == std::string::npos) {
            return text.size();
        }
    }
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) {
        ++at;
    }
    return at;
}

// The newest whole lines of an open log, at most keep bytes of them.
std::string NewestLines(RegularFile& file, std::uint32_t keep) {
    const std::uint64_t size = file.Size();
    const std::uint64_t start = size > keep ? size - keep : 0;
    // One byte before the kept part says whether it starts a line.
    const std::uint64_t from = start > 0 ? start - 1 : 0;
    std::string text(static_cast<std::size_t>(size - from), '\0');
    if (!file.Seek(from)) {
        return std::string();
    }
    text.resize(file.Read(text.data(), text.size()));
    return text.substr(FirstWholeLine(text, start > 0));
}

// Where the whole lines of an open log end. A write the kernel cuts short
// when its writer is killed (it stops between pages) leaves a piece of a line
// at the end; the next writer cuts it off, so no line is glued onto it. A
// tail longer than any line is no such piece and stays.
std::uint64_t EndOfWholeLines(int descriptor, std::uint64_t size) {
    constexpr std::uint64_t LONGEST_PIECE = 64 * 1024;
    if (size == 0) {
        return 0;
    }
    // Almost always the log ends a line: one byte says so.
    char last = 0;
    if (::pread(descriptor, &last, 1, static_cast<off_t>(size - 1)) != 1 || last == '\n') {
        return size;
    }
    const std::uint64_t from = size > LONGEST_PIECE ? size - LONGEST_PIECE : 0;
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    const ssize_t got = ::pread(descriptor, tail.data(), tail.size(), static_cast<off_t>(from));
    if (got != static_cast<ssize_t>(tail.size()) || tail.back() == '\n') {
        return size;
    }
    const std::size_t lineEnd = tail.find_last_of('\n');
    return lineEnd == std::string::npos ? size : from + lineEnd + 1;
}

}  // namespace

utlLog::utlLog(const char* name) {
    Load(name);
    if (char* line = BeginLine(MESSAGE_CAPACITY)) {
        std::strcpy(line, "Started");
    }
    WriteLine();
}

utlLog::~utlLog() {
    if (content) {
        if (char* line = BeginLine(MESSAGE_CAPACITY)) {
            std::strcpy(line, "Stopped\r\n");
        }
        WriteLine();
    }
    lineText.reset();
    content.reset();
    lineCapacity = contentCapacity = contentLength = 0;
}

std::tm utlLog::SystemLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

utlLog::LocalTimeSource utlLog::localTime = &utlLog::SystemLocalTime;

// 1 when the log was read (or there is none yet), 0 when it could not be read
// whole or there is no memory. Only what the log keeps is read: the newest
// lines of a file that has reached its capacity, which the first line written
// then cuts back to them.
int utlLog::Load(const char* name) {
    fileName = name != nullptr ? name : "";
    contentLength = 0;
    unwrittenLength = 0;
    contentCapacity = CAPACITY;
    content.reset(new (std::nothrow) char[contentCapacity]());
    if (!content) {
        contentCapacity = 0;
        return 0;
    }
    if (fileName.empty()) {
        return 1;
    }
    RegularFile file;
    FileStatus status = file.Open(fileName.c_str(), std::numeric_limits<std::uint64_t>::max(),
                                  RegularFile::Links::Refuse);
    if (status == FileStatus::NotRegular) {
        refusedNow = fileName;
    }
    if (status != FileStatus::Read) {
        return status == FileStatus::Missing ? 1 : 0;
    }
    const std::uint64_t size = file.Size();
    std::string text = NewestLines(file, size < CAPACITY ? CAPACITY - 1 : KEPT_AFTER_CUT);
    const int result = size < CAPACITY && text.size() != size ? 0 : 1;
    // A piece of a line that a killed writer left is not kept: the next
    // write cuts it from the file too.
    const std::size_t lineEnd = text.find_last_of('\n');
    if (!text.empty() && text.back() != '\n' && lineEnd != std::string::npos) {
        text.resize(lineEnd + 1);
    }
    std::memcpy(content.get(), text.data(), text.size());
    contentLength = static_cast<std::uint32_t>(text.size());
    return result;
}

char* utlLog::BeginLine(std::uint32_t capacity) {
    std::tm local = localTime != nullptr ? localTime() : SystemLocalTime();
    int written = std::snprintf(prefix, sizeof prefix, "%.2i.%.2i.%.4i %.2i:%.2i:%.2i - ",
                                local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                                local.tm_hour, local.tm_min, local.tm_sec);
    prefixLength = written > 0 ? static_cast<std::uint32_t>(written) : 0;
    if (prefixLength >= sizeof prefix) {
        prefixLength = sizeof prefix - 1;  // snprintf cut it there
    }
    if (capacity == UINT32_MAX) {
        return nullptr;  // capacity + 1 bytes cannot be counted
    }
    if (!lineText || lineCapacity < capacity + 1) {
        lineText.reset(new (std::nothrow) char[capacity + 1]);
        lineCapacity = lineText ? capacity + 1 : 0;
    }
    if (!lineText) {
        return nullptr;
    }
    std::memset(lineText.get(), 0, lineCapacity);
    return lineText.get();
}

bool utlLog::Append(const char* text, std::uint32_t length) {
    // One byte more than the text stays free, so content stays terminated.
    std::uint64_t needed = std::uint64_t{length} + 1;
    std::uint64_t room = contentCapacity - contentLength;
    if (needed > room) {
        std::uint64_t cut = needed - room;
        // A text longer than the whole buffer can never be appended, so
        // dropping the old lines for it would only lose them.
        if (cut < contentCapacity && needed <= contentCapacity) {
            std::uint32_t at = static_cast<std::uint32_t>(cut);
            while (at < contentLength && content[at] != '\r' && content[at] != '\n') {
                ++at;
            }
            while (at < contentLength && (content[at] == '\r' || content[at] == '\n')) {
                ++at;
            }
            if (at > contentLength) {
                at = contentLength;
            }
            std::memmove(content.get(), content.get() + at, contentLength - at);
            std::memset(content.get() + (contentLength - at), 0,
                        contentCapacity - (contentLength - at));
            contentLength -= at;
            unwrittenLength = std::min(unwrittenLength, contentLength);
        }
    }
    if (needed > contentCapacity - contentLength) {
        return false;
    }
    std::memcpy(content.get() + contentLength, text, length);
    contentLength += length;
    return true;
}

int utlLog::WriteLine() {
    if (!content) {
        return 0;
    }
    std::uint32_t length =
        lineText ? static_cast<std::uint32_t>(strnlen(lineText.get(), lineCapacity)) : 0;
    if (length != 0) {
        std::string line(prefix, prefixLength);
        line.append(lineText.get(), length);
        line += "\r\n";
        if (Append(line.data(), static_cast<std::uint32_t>(line.size()))) {
            unwrittenLength += static_cast<std::uint32_t>(line.size());
        }
        std::memset(lineText.get(), 0, lineCapacity);
    }
    if (fileName.empty()) {
        ReportRefused();
        return 0;
    }
    int result = 0;
    {
        // Another instance may have written since this one last did: the
        // lines go onto the end of the file as it is now, under the lock, so
        // neither erases the other's lines. Without the lock (a folder that
        // takes no new file) the write is tried all the same.
        FileReplacement replacement(fileName);
        if (!replacement.RefusedPath().empty()) {
            refusedNow = replacement.RefusedPath();
        }
        result = WriteUnwritten(replacement);
    }
    ReportRefused();
    return result;
}

int utlLog::WriteUnwritten(FileReplacement& replacement) {
    bool refused = false;
    // Read as well, to find a piece of a line at the end; a log this user may
    // only write to is still written.
    int descriptor = OpenWrittenFile(fileName, O_RDWR | O_APPEND, &refused);
    if (descriptor < 0 && errno == EACCES) {
        descriptor = OpenWrittenFile(fileName, O_WRONLY | O_APPEND, &refused);
    }
    if (descriptor < 0) {
        if (refused) {
            refusedNow = fileName;
            return 0;
        }
        // A log that is gone (or not there yet) is written again from memory.
        return errno == ENOENT ? CutAndWrite(replacement, 0) : 0;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        return 0;
    }
    std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
    const std::uint64_t whole = EndOfWholeLines(descriptor, size);
    if (whole < size && ::ftruncate(descriptor, static_cast<off_t>(whole)) == 0) {
        size = whole;
    }
    if (size + unwrittenLength >= CAPACITY) {
        ::close(descriptor);
        return CutAndWrite(replacement, KEPT_AFTER_CUT);
    }
    const char* unwritten = content.get() + (contentLength - unwrittenLength);
    bool written = WriteAll(descriptor, unwritten, unwrittenLength);
    if (!written) {
        // A full disk takes part of a line: the file goes back to whole lines.
        (void)::ftruncate(descriptor, static_cast<off_t>(size));
    }
    written = ::close(descriptor) == 0 && written;
    if (!written) {
        return 0;
    }
    unwrittenLength = 0;
    return 1;
}

// keep 0: the file is gone, and what this instance knows is written whole.
int utlLog::CutAndWrite(FileReplacement& replacement, std::uint32_t keep) {
    std::string text;
    if (keep == 0) {
        text.assign(content.get(), contentLength);
    } else {
        RegularFile file;
        if (file.Open(fileName.c_str(), std::numeric_limits<std::uint64_t>::max(),
                      RegularFile::Links::Refuse) != FileStatus::Read) {
            return 0;
        }
        const std::uint32_t newest = keep > unwrittenLength ? keep - unwrittenLength : 0;
        text = NewestLines(file, newest);
        if (!text.empty() && text.back() != '\n') {
            text += "\r\n";  // a line cut by a crash does not run into the next
        }
        text.append(content.get() + (contentLength - unwrittenLength), unwrittenLength);
    }
    if (!replacement.Commit(text)) {
        if (!replacement.RefusedPath().empty()) {
            refusedNow = replacement.RefusedPath();
        }
        return 0;
    }
    if (text.size() < contentCapacity) {
        std::memcpy(content.get(), text.data(), text.size());
        std::memset(content.get() + text.size(), 0, contentCapacity - text.size());
        contentLength = static_cast<std::uint32_t>(text.size());
    }
    unwrittenLength = 0;
    return 1;
}

void utlLog::ReportRefused() {
    if (refusedNow.empty()) {
        return;
    }
    const std::string path = std::move(refusedNow);
    refusedNow.clear();
    if (std::find(refusedReported.begin(), refusedReported.end(), path) != refusedReported.end()) {
        return;
    }
    refusedReported.push_back(path);
    const std::uint32_t capacity = static_cast<std::uint32_t>(
        std::min<std::size_t>(path.size() + std::strlen(LOG_REFUSED_PATH), UINT32_MAX - 1));
    if (char* line = BeginLine(capacity)) {
        std::snprintf(line, capacity + 1, LOG_REFUSED_PATH, path.c_str());
    }
    // The line about the log's own file stays in memory; this call finds the
    // path reported and goes no deeper.
    WriteLine();
}

void LogLine(const char* message) {
    if (theLog == nullptr || message == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(LineGuard());
    if (char* line = theLog->BeginLine(MESSAGE_CAPACITY)) {
        std::snprintf(line, MESSAGE_CAPACITY + 1, "%s", message);
    }
    theLog->WriteLine();
}

std::string LoggableText(const std::string& value) {
    std::string text = value;
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return text;
}

void LogRefusedPath(const std::string& givenPath) {
    const std::string path = LoggableText(givenPath);
    static std::mutex guard;
    static std::set<std::string> reported;
    if (theLog == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(guard);
        if (!reported.insert(path).second) {
            return;
        }
    }
    const std::uint32_t capacity =
        static_cast<std::uint32_t>(path.size() + std::strlen(LOG_REFUSED_PATH));
    std::lock_guard<std::mutex> hold(LineGuard());
    if (char* line = theLog->BeginLine(capacity)) {
        std::snprintf(line, capacity + 1, LOG_REFUSED_PATH, path.c_str());
    }
    theLog->WriteLine();
}
