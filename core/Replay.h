#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Deal.h"

// What a replay step does. The values are stored in replay files.
enum class ReplayStepKind : std::uint8_t {
    Open = 1,
    Mark = 2,
    Chord = 3,
    // The view as it was at that moment: the rotation block and the distance.
    View = 4,
};

// One step of a recorded game. Cell actions carry their cell; a view step
// carries the whole orientation (the 3 x 3 block of the view rotation, column
// by column) and the distance, never a change, so that playing it back cannot
// drift from what was seen.
struct ReplayStep {
    // Milliseconds since the deal, not counting the time the game was paused.
    std::uint32_t time = 0;
    ReplayStepKind kind = ReplayStepKind::Open;
    std::uint16_t cell = 0;
    double rotation[9] = {};
    double distance = 0.0;

    bool operator==(const ReplayStep&) const = default;
};

// One game as it was played: where and how it was dealt, then every step.
struct Replay {
    // The board as the object library names it.
    std::u16string board;
    // Level, division, rules, seed and, for the safe rules, the first cell.
    Deal deal;
    // 1: marking a flag again gave a question mark.
    std::uint32_t marks = 0;
    // The cells of the board at that division, which every step's cell lies
    // below; a board changed since then does not take the replay.
    std::uint32_t cellCount = 0;
    // What the clock showed when the game ended, in seconds.
    std::uint32_t clock = 0;
    std::vector<ReplayStep> steps;

    bool operator==(const Replay&) const = default;
};

// The file type of replays, its name ending and its first line.
inline constexpr const char* REPLAY_FILE_ENDING = ".quarvel-replay";
inline constexpr char REPLAY_MAGIC[] = "Quarvel replay\n";
inline constexpr std::size_t REPLAY_MAGIC_LENGTH = sizeof REPLAY_MAGIC - 1;
inline constexpr std::uint16_t REPLAY_VERSION = 1;
// No game the program records comes near this; a larger file is not read.
inline constexpr std::uint64_t REPLAY_MAX_FILE_SIZE = 32u << 20;
