#include "settings/StatisticsFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/RegularFile.h"
#include "base/UserFolders.h"
#include "base/WrittenFile.h"

StatisticsFile::StatisticsFile(std::string filePath) : path(std::move(filePath)) {}

std::string StatisticsFile::DefaultPath() {
    return UserDataFolder("statistics");
}

void StatisticsFile::LogOnce(bool& logged, const char* message) {
    if (!logged) {
        logged = true;
        LogLine(message);
    }
}

bool StatisticsFile::Load(StatisticsTable& table) {
    table = StatisticsTable{};
    if (path.empty()) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    RegularFile file;
    const FileStatus opened = file.Open(path.c_str(), MAX_FILE_BYTES, RegularFile::Links::Refuse);
    switch (opened) {
        case FileStatus::Missing:
            return true;
        case FileStatus::NotRegular:
            LogRefusedPath(path);
            return false;
        case FileStatus::TooLarge:
            LogOnce(loggedTooLarge, LOG_STATISTICS_TOO_LARGE);
            return false;
        case FileStatus::Read:
            break;
        default:
            LogOnce(loggedUnreadable, LOG_STATISTICS_UNREADABLE);
            return false;
    }
    std::string text;
    try {
        text.resize(static_cast<std::size_t>(file.Size()));
    } catch (const std::bad_alloc&) {
        LogOnce(loggedUnreadable, LOG_STATISTICS_UNREADABLE);
        return false;
    }
    if (!file.ReadExactly(text.data(), text.size())) {
        LogOnce(loggedUnreadable, LOG_STATISTICS_UNREADABLE);
        return false;
    }
    table = ParseStatistics(text);
    if (table.unreadLines > 0 && !loggedLines) {
        char line[128];
        std::snprintf(line, sizeof line, LOG_STATISTICS_LINES, table.unreadLines);
        LogOnce(loggedLines, line);
    }
    if (table.newerVersion) {
        LogOnce(loggedUnreadable, LOG_STATISTICS_UNREADABLE);
        return false;
    }
    return true;
}

StatisticsTable StatisticsFile::Read() {
    StatisticsTable table;
    Load(table);
    return table;
}

bool StatisticsFile::Record(const GameRecord& game) {
    return Change([&game](StatisticsTable& table) { CountGame(table, game); });
}

bool StatisticsFile::Record(const std::vector<GameRecord>& games) {
    if (games.empty()) {
        return true;
    }
    return Change([&games](StatisticsTable& table) {
        for (const GameRecord& game : games) {
            CountGame(table, game);
        }
    });
}

bool StatisticsFile::Forget(const std::function<bool(const StatisticsKey&)>& which) {
    return Change([&which](StatisticsTable& table) {
        std::erase_if(table.entries,
                      [&which](const StatisticsEntry& entry) { return which(entry.key); });
    });
}

bool StatisticsFile::Change(const std::function<void(StatisticsTable&)>& change) {
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    // What is read under the lock and what replaces it belong together.
    FileReplacement replacement(path);
    if (!replacement.RefusedPath().empty()) {
        LogRefusedPath(replacement.RefusedPath());
    }
    StatisticsTable table;
    if (!replacement.Locked() || !Load(table)) {
        return false;
    }
    change(table);
    if (!replacement.Commit(FormatStatistics(table))) {
        if (!replacement.RefusedPath().empty()) {
            LogRefusedPath(replacement.RefusedPath());
        } else {
            LogOnce(loggedNotWritten, LOG_STATISTICS_NOT_WRITTEN);
        }
        return false;
    }
    return true;
}
