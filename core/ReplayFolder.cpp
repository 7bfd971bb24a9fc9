#include "core/ReplayFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/UserFolders.h"
#include "core/ReplayFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* GAME_PREFIX = "game-";

bool IsKeptGame(const fs::directory_entry& entry) {
    std::error_code error;
    const std::string name = entry.path().filename().string();
    const std::string ending = REPLAY_FILE_ENDING;
    return name.rfind(GAME_PREFIX, 0) == 0 && name.size() > ending.size() &&
           name.compare(name.size() - ending.size(), ending.size(), ending) == 0 &&
           entry.is_regular_file(error) && !entry.is_symlink(error);
}

// The kept games, oldest first: their names begin with the time they were
// kept at, which sorts as it reads.
std::vector<fs::path> KeptGames(const std::string& folder) {
    std::vector<fs::path> games;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (IsKeptGame(*it)) {
            games.push_back(it->path());
        }
    }
    std::sort(games.begin(), games.end());
    return games;
}

std::string TimeName(std::uint64_t unixMs) {
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s%04d%02d%02d-%02d%02d%02d-%03u", GAME_PREFIX,
                  utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                  utc.tm_sec, static_cast<unsigned>(unixMs % 1000));
    return text;
}

}  // namespace

std::string ReplayFolder() {
    return UserDataFolder("replays");
}

std::string BestReplayName(const Replay& replay) {
    // Letters and digits of the board's name stand as they are; anything
    // else (a slash, a space, a letter beyond ASCII) by its code, so that no
    // name can leave the folder and two boards never share a name.
    std::string board;
    for (char16_t unit : replay.board) {
        if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
            (unit >= u'0' && unit <= u'9')) {
            board += static_cast<char>(unit);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "_%04x", static_cast<unsigned>(unit));
            board += code;
        }
    }
    char rest[64];
    std::snprintf(rest, sizeof rest, "-d%u-l%u-r%u", replay.deal.division + 1, replay.deal.level,
                  static_cast<unsigned>(replay.deal.rules));
    return "best-" + board + rest + REPLAY_FILE_ENDING;
}

std::string KeepReplay(const std::string& folder, const Replay& replay, bool best,
                       std::uint64_t unixMs) {
    if (folder.empty()) {
        return {};
    }
    if (!MakeFolders(folder)) {
        return {};
    }
    std::error_code error;
    std::string path;
    for (int again = 0; again < 100; ++again) {
        const std::string name =
            TimeName(unixMs) + (again == 0 ? "" : "-" + std::to_string(again)) + REPLAY_FILE_ENDING;
        const std::string candidate = folder + "/" + name;
        if (!fs::exists(fs::symlink_status(candidate, error))) {
            path = candidate;
            break;
        }
    }
    if (path.empty() || !SaveReplayFile(path, replay)) {
        return {};
    }
    if (best) {
        SaveReplayFile(folder + "/" + BestReplayName(replay), replay);
    }
    std::vector<fs::path> games = KeptGames(folder);
    for (std::size_t i = 0; i + KEPT_REPLAYS < games.size(); ++i) {
        fs::remove(games[i], error);
    }
    return path;
}

std::string NewestKeptReplay(const std::string& folder) {
    if (folder.empty()) {
        return {};
    }
    const std::vector<fs::path> games = KeptGames(folder);
    return games.empty() ? std::string() : games.back().string();
}
