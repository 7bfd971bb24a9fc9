#include "core/ReplayFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/UserFolders.h"
#include "base/WrittenFile.h"
#include "core/ReplayFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* GAME_PREFIX = "game-";
// Names taken by a game of the same millisecond get "-1", "-2"... after it.
constexpr int MAX_NAME_CLASHES = 100;

// A game the folder holds under a name the program gives: its time stamp's
// digits and the number of the clash it was kept after.
struct KeptGame {
    std::string stamp;
    unsigned clash = 0;
    fs::path path;
};

bool Digits(const std::string& text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) {
        return false;
    }
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// Only "game-YYYYMMDD-HHMMSS-mmm[-N].quarvel-replay": a file of another name
// is none of the program's, so it is neither the last game nor pruned.
bool ReadGameName(const std::string& name, KeptGame& game) {
    const std::string prefix = GAME_PREFIX;
    const std::string ending = REPLAY_FILE_ENDING;
    const std::size_t stampEnd = prefix.size() + 8 + 1 + 6 + 1 + 3;
    if (name.size() < stampEnd + ending.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - ending.size(), ending.size(), ending) != 0 ||
        !Digits(name, prefix.size(), 8) || name[prefix.size() + 8] != '-' ||
        !Digits(name, prefix.size() + 9, 6) || name[prefix.size() + 15] != '-' ||
        !Digits(name, prefix.size() + 16, 3)) {
        return false;
    }
    game.stamp = name.substr(prefix.size(), stampEnd - prefix.size());
    game.clash = 0;
    const std::size_t rest = name.size() - ending.size() - stampEnd;
    if (rest == 0) {
        return true;
    }
    // "-N" with N from 1 to the clashes a keep tries, without a leading zero.
    if (rest < 2 || rest > 3 || name[stampEnd] != '-' || !Digits(name, stampEnd + 1, rest - 1) ||
        name[stampEnd + 1] == '0') {
        return false;
    }
    game.clash = static_cast<unsigned>(std::stoul(name.substr(stampEnd + 1, rest - 1)));
    return game.clash < MAX_NAME_CLASHES;
}

// Whatever stands under a game's name, oldest first: by the time in the name,
// then by the clash number (which a plain sort of the names would put before
// the first game of that millisecond).
std::vector<KeptGame> GamesByName(const std::string& folder) {
    std::vector<KeptGame> games;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        KeptGame game;
        if (ReadGameName(it->path().filename().string(), game)) {
            game.path = it->path();
            games.push_back(std::move(game));
        }
    }
    std::sort(games.begin(), games.end(), [](const KeptGame& a, const KeptGame& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.clash < b.clash;
    });
    return games;
}

// A game this user's program wrote: a plain file of this user. A link, a
// folder or another user's file under such a name is left alone.
bool IsOwnPlainFile(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == ::geteuid();
}

// A game's companion that a writer ended during its write left behind is
// nobody's once it is far older than any write takes.
constexpr std::time_t LEFTOVER_AGE_SECONDS = 3600;

void RemoveLeftoverCompanions(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        KeptGame game;
        if (!ReadGameName(NewFileCompanionTarget(it->path().filename().string()), game)) {
            continue;
        }
        struct stat status {};
        if (::lstat(it->path().c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && status.st_mtime + LEFTOVER_AGE_SECONDS < now) {
            ::unlink(it->path().c_str());
        }
    }
}

std::vector<fs::path> KeptGames(const std::string& folder) {
    std::vector<fs::path> games;
    for (KeptGame& game : GamesByName(folder)) {
        if (IsOwnPlainFile(game.path)) {
            games.push_back(std::move(game.path));
        }
    }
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
    std::string path;
    for (int clash = 0; clash < MAX_NAME_CLASHES && path.empty(); ++clash) {
        const std::string candidate = folder + "/" + TimeName(unixMs) +
                                      (clash == 0 ? "" : "-" + std::to_string(clash)) +
                                      REPLAY_FILE_ENDING;
        switch (SaveNewReplayFile(candidate, replay)) {
            case NewFileOutcome::Written:
                path = candidate;
                break;
            case NewFileOutcome::NameTaken:
                break;
            case NewFileOutcome::Failed:
                return {};
        }
    }
    if (path.empty()) {
        return {};
    }
    if (best) {
        SaveReplayFile(folder + "/" + BestReplayName(replay), replay);
    }
    const std::vector<fs::path> games = KeptGames(folder);
    std::error_code error;
    for (std::size_t i = 0; i + KEPT_REPLAYS < games.size(); ++i) {
        fs::remove(games[i], error);
    }
    RemoveLeftoverCompanions(folder);
    return path;
}

std::string NewestKeptReplay(const std::string& folder) {
    if (folder.empty()) {
        return {};
    }
    const std::vector<fs::path> games = KeptGames(folder);
    return games.empty() ? std::string() : games.back().string();
}

bool LoadNewestKeptReplay(const std::string& folder, Replay& replay) {
    if (folder.empty()) {
        return false;
    }
    const std::vector<KeptGame> games = GamesByName(folder);
    // What the program did not write gives way to the game kept before it,
    // as does a game another instance pruned since the listing; the newest
    // of its own is the last game, readable or not (a damaged one is logged,
    // and no older game is passed off as the last).
    for (auto game = games.rbegin(); game != games.rend(); ++game) {
        switch (LoadKeptReplayFile(game->path.string(), replay)) {
            case KeptReplayRead::Taken:
                return true;
            case KeptReplayRead::NotTaken:
                return false;
            case KeptReplayRead::Refused:
            case KeptReplayRead::Vanished:
                break;
        }
    }
    return false;
}
