#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/WrittenFile.h"
#include "core/Replay.h"

// Why a replay file was not taken.
enum class ReplayFault : std::uint8_t {
    None,
    Unreadable,   // missing, not a plain file, too large, a read that failed
    NotReplay,    // it does not begin as a replay file does
    Version,      // a replay of a version this program does not know
    Damaged,      // cut short, a count beyond the bytes, a value no game gives
    BeyondBoard,  // a cell or a first cell that the board does not have
};

// The bytes of a replay file (the layout is in the README).
std::vector<std::uint8_t> EncodeReplay(const Replay& replay);
// Reads a replay from bytes of outside origin: every count is checked against
// the bytes present before anything is made of it. On a fault, replay is left
// as it was.
ReplayFault DecodeReplay(const std::uint8_t* bytes, std::size_t size, Replay& replay);

// Reads a replay file the player named; a file not taken writes one numbered
// line to the log, naming the file, and nothing else happens.
bool LoadReplayFile(const std::string& path, Replay& replay);
// Reads a replay the program kept in its own folder, which others may write
// to as well: a link, a folder or another user's file there is Refused (one
// line for each such path a run) and left alone; a file gone since the folder
// was listed (another instance pruned it) is Vanished, without a line;
// otherwise Taken, or NotTaken with LoadReplayFile's line.
enum class KeptReplayRead { Taken, Refused, Vanished, NotTaken };
KeptReplayRead LoadKeptReplayFile(const std::string& path, Replay& replay);
// Writes the file through the shared whole replacement (under its lock, the
// old file or the new one, never half of one); a failure writes one line to
// the log.
bool SaveReplayFile(const std::string& path, const Replay& replay);
// Writes the replay under a name no file has yet; NameTaken leaves what stands
// there alone for the caller to pick another name. Failed writes one line to
// the log.
NewFileOutcome SaveNewReplayFile(const std::string& path, const Replay& replay);
