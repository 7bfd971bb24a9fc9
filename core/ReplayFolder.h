#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Replay.h"

// The games kept in the player's data folder: the last KEPT_REPLAYS games,
// the oldest removed beyond them, and the best game of each best-times list,
// which no pruning removes and a new best replaces.
inline constexpr std::size_t KEPT_REPLAYS = 100;

// $XDG_DATA_HOME/quarvel/replays; empty when there is no home to keep it in.
std::string ReplayFolder();

// The name the best game of the replay's list is kept under: its board,
// division, level and rules.
std::string BestReplayName(const Replay& replay);

// Keeps the replay as the newest game of the folder (made when missing),
// named after the time (UTC, milliseconds since 1970) under a name no file
// has yet, and prunes the oldest games beyond KEPT_REPLAYS (only this user's
// plain files under the names games are kept by). With best it is also kept
// as its list's best. Returns the path of the kept game, empty when it could
// not be written. It waits for the disk: see ReplayKeeper.
std::string KeepReplay(const std::string& folder, const Replay& replay, bool best,
                       std::uint64_t unixMs);

// The path of the newest kept game, empty when none is kept.
std::string NewestKeptReplay(const std::string& folder);
// Reads the newest kept game. A link, a folder or another user's file under a
// game's name is refused (logged once) and passed over; false when no game is
// kept or the newest cannot be read (logged).
bool LoadNewestKeptReplay(const std::string& folder, Replay& replay);
