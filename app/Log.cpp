#include "app/Log.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

utlLog* theLog = nullptr;

namespace {
constexpr std::uint32_t INITIAL_CAPACITY = 1u << 20;
constexpr std::uint32_t MESSAGE_CAPACITY = 1024;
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

int utlLog::Load(const char* name) {
    // A cut name would be another file: a name that does not fit is not used
    // at all, and the lines stay in memory only.
    if (name == nullptr || std::strlen(name) >= sizeof fileName) {
        fileName[0] = 0;
    } else {
        std::memcpy(fileName, name, std::strlen(name) + 1);
    }
    contentLength = 0;
    contentCapacity = INITIAL_CAPACITY;
    std::FILE* file = fileName[0] != 0 ? std::fopen(fileName, "rb") : nullptr;
    if (file == nullptr) {
        content.reset(new (std::nothrow) char[contentCapacity]());
        return content ? 1 : 0;
    }
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size < 0 || size >= 0x7FFFFFFF) {
        size = 0;
    }
    contentLength = static_cast<std::uint32_t>(size);
    while (contentCapacity < contentLength + 1u) {
        contentCapacity *= 2;
    }
    content.reset(new (std::nothrow) char[contentCapacity]());
    if (!content) {
        std::fclose(file);
        contentLength = 0;
        return 0;
    }
    std::size_t got = std::fread(content.get(), 1, contentLength, file);
    std::fclose(file);
    if (got != contentLength) {
        // A file that shrank under us keeps what could be read.
        contentLength = static_cast<std::uint32_t>(got);
        return 0;
    }
    return 1;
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

int utlLog::WriteLine() {
    if (!content) {
        return 0;
    }
    std::uint32_t length =
        lineText ? static_cast<std::uint32_t>(strnlen(lineText.get(), lineCapacity)) : 0;
    if (length != 0) {
        std::uint64_t needed = std::uint64_t{prefixLength} + length + 3;
        std::uint64_t room = contentCapacity - contentLength;
        if (needed > room) {
            std::uint64_t cut = needed - room;
            // A line longer than the whole buffer can never be appended, so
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
            }
        }
        if (std::uint64_t{prefixLength} + length + 3 <= contentCapacity - contentLength) {
            char* end = content.get() + contentLength;
            std::memcpy(end, prefix, prefixLength);
            std::memcpy(end + prefixLength, lineText.get(), length);
            end[prefixLength + length] = '\r';
            end[prefixLength + length + 1] = '\n';
            contentLength += prefixLength + length + 2;
        }
        std::memset(lineText.get(), 0, lineCapacity);
    }
    return WriteFile();
}

// The new content goes to a file beside the log and replaces it by rename, so
// a crash at any moment leaves either the old or the new log whole. A file
// that cannot be opened is a failed write (0) like any other: the lines stay
// in memory and the next call tries the whole buffer again.
int utlLog::WriteFile() {
    if (fileName[0] == 0) {
        return 0;
    }
    std::string temporary = std::string(fileName) + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    bool written = std::fwrite(content.get(), 1, contentLength, file) == contentLength;
    written = (std::fflush(file) == 0) && written;
    written = (std::fclose(file) == 0) && written;
    if (!written) {
        std::remove(temporary.c_str());
        return 0;
    }
    if (std::rename(temporary.c_str(), fileName) != 0) {
        std::remove(temporary.c_str());
        return 0;
    }
    return 1;
}

void LogLine(const char* message) {
    if (theLog == nullptr || message == nullptr) {
        return;
    }
    if (char* line = theLog->BeginLine(MESSAGE_CAPACITY)) {
        std::snprintf(line, MESSAGE_CAPACITY + 1, "%s", message);
    }
    theLog->WriteLine();
}
