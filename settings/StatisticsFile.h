#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Score.h"
#include "settings/Statistics.h"

// The statistics, in a text file of the program's own under the player's data
// folder. Every game counted reads the file afresh under its lock and replaces
// it whole (a new file renamed over the old, flushed first), so a crash at any
// moment leaves the old file or the new one, and two running copies never
// lose each other's games. A file the program cannot read whole (a link, one
// far too large, one it has no right to read, one of a later version) is never
// replaced. Each kind of trouble is logged once a run (a refused path once for
// each path).
class StatisticsFile {
  public:
    explicit StatisticsFile(std::string path);

    // $XDG_DATA_HOME/quarvel/statistics (by default under ~/.local/share);
    // empty when there is no home to keep it in.
    static std::string DefaultPath();

    // The records as the file holds them now; empty when it is missing or
    // cannot be read.
    StatisticsTable Read();
    // Counts one ended game into the file; false when the file was not
    // changed.
    bool Record(const GameRecord& game);
    // Counts ended games into the file in one locked rewrite, all or none:
    // games that waited for the file cost one write together.
    bool Record(const std::vector<GameRecord>& games);
    // Drops the records the test picks (the lines kept unread stay); false
    // when the file was not changed.
    bool Forget(const std::function<bool(const StatisticsKey&)>& which);

    const std::string& Path() const { return path; }

    // Far more than every record of every board: a larger file is no file of
    // the program's.
    static constexpr std::uint64_t MAX_FILE_BYTES = 4u << 20;

  private:
    // False when the file exists but cannot be read whole, or must not be
    // replaced.
    bool Load(StatisticsTable& table);
    void LogOnce(bool& logged, const char* message);
    // Reads the file under its lock, lets the change work on it and replaces
    // the file with the result.
    bool Change(const std::function<void(StatisticsTable&)>& change);

    std::string path;
    bool loggedLines = false;
    bool loggedTooLarge = false;
    bool loggedUnreadable = false;
    bool loggedNotWritten = false;
};
