#pragma once

#include <cstddef>
#include <string>

#include "base/Log.h"
#include "support/TemporaryFolder.h"

// A log of the test's own in place of theLog, for as long as it lives.
struct LogScope {
    TemporaryFolder folder;
    std::string path = folder.File("quarvel.log");
    utlLog log{path.c_str()};
    utlLog* saved = theLog;
    LogScope() { theLog = &log; }
    ~LogScope() { theLog = saved; }
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

    std::string Text() const { return std::string(log.content.get(), log.contentLength); }
    // How often a part of a line stands in the log.
    std::size_t Count(const std::string& part) const {
        std::size_t count = 0;
        const std::string text = Text();
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
};
