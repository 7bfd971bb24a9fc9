/*
 * Turns a Replay into bytes and back, and loads and saves those bytes as files. EncodeReplay and
 * DecodeReplay go through the same fields in the same order, by way of Writer and Reader, so a
 * change to one needs its match in the other. Both load functions end in TakeReplay, which decodes
 * and logs; they differ in how the file is read and which outcomes they tell apart. Both save
 * functions encode first, then either replace the file or insist on a new name.
 */
#include "core/ReplayFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/RegularFile.h"
#include "base/WrittenFile.h"
#include "core/Constants.h"

namespace {

// Kind, time and cell: 7 bytes, the smallest step there is. DecodeReplay relies on that to bound
// the step count.
constexpr std::size_t ACTION_BYTES = 1 + 4 + 2;
// Kind, time, then nine rotation entries and the distance as 8-byte values: 85 bytes, the largest
// step.
constexpr std::size_t VIEW_BYTES = 1 + 4 + 10 * 8;
// The orientation is a rotation that drags compose unnormalised: its entries
// stay near the unit range. Anything far beyond it, or a distance outside
// any view, is no view the program made.
constexpr double ROTATION_LIMIT = 4.0;
constexpr double DISTANCE_LIMIT = 1000.0;

class Writer {
  public:
    void Bytes(const void* data, std::size_t count) {
        const auto* from = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), from, from + count);
    }
    // count must not exceed 8, the size of the buffer. The low byte goes first: 258 in two bytes
    // is 2, 1.
    void Word(std::uint64_t value, int count) {
        std::uint8_t bytes[8];
        StoreLittleEndian(value, bytes, count);
        Bytes(bytes, static_cast<std::size_t>(count));
    }
    // Stores the bit pattern as an integer, so the byte order is that of Word and Reader::Real
    // gets back the exact value.
    void Real(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Word(bits, 8);
    }
    std::vector<std::uint8_t> out;
};

// Reads forward through bytes of outside origin; every read says whether the
// bytes were there.
class Reader {
  public:
    Reader(const std::uint8_t* bytes, std::size_t size) : at(bytes), left(size) {}
    std::size_t Left() const { return left; }
    // When too few bytes are left, neither value nor the position changes. The bytes 2, 1 read as
    // 2 + (1 << 8) = 258. Each byte is widened to 64 bits before the shift, which reaches 56 for
    // an eight-byte value.
    bool Word(std::uint64_t& value, int count) {
        if (left < static_cast<std::size_t>(count)) {
            return false;
        }
        value = 0;
        for (int i = 0; i < count; ++i) {
            value |= std::uint64_t{at[i]} << (8 * i);
        }
        at += count;
        left -= static_cast<std::size_t>(count);
        return true;
    }
    bool Real(double& value) {
        std::uint64_t bits = 0;
        if (!Word(bits, 8)) {
            return false;
        }
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    // Moves on only on a full match; the length is tested first so that the comparison cannot run
    // past the end.
    bool Skip(const char* expected, std::size_t count) {
        if (left < count || std::memcmp(at, expected, count) != 0) {
            return false;
        }
        at += count;
        left -= count;
        return true;
    }

  private:
    const std::uint8_t* at;
    std::size_t left;
};

// Reads the kind and time that every step has, then what that kind adds. earliest is the time of
// the step before, so equal times pass and a step back in time is Damaged. On a fault the step may
// be partly filled; DecodeReplay then drops it with the rest.
ReplayFault ReadStep(Reader& reader, const Replay& replay, std::uint32_t earliest,
                     ReplayStep& step) {
    std::uint64_t kind = 0;
    std::uint64_t time = 0;
    if (!reader.Word(kind, 1) || !reader.Word(time, 4)) {
        return ReplayFault::Damaged;
    }
    if (time < earliest) {
        return ReplayFault::Damaged;
    }
    step.time = static_cast<std::uint32_t>(time);
    switch (kind) {
        case static_cast<std::uint8_t>(ReplayStepKind::Open):
        case static_cast<std::uint8_t>(ReplayStepKind::Mark):
        case static_cast<std::uint8_t>(ReplayStepKind::Chord): {
            std::uint64_t cell = 0;
            if (!reader.Word(cell, 2)) {
                return ReplayFault::Damaged;
            }
            // Cells count from 0, so with a cellCount of 100 the last one accepted is 99. The
            // value came from two bytes, so the cast to 16 bits loses nothing.
            if (cell >= replay.cellCount) {
                return ReplayFault::BeyondBoard;
            }
            step.kind = static_cast<ReplayStepKind>(kind);
            step.cell = static_cast<std::uint16_t>(cell);
            return ReplayFault::None;
        }
        case static_cast<std::uint8_t>(ReplayStepKind::View): {
            step.kind = ReplayStepKind::View;
            for (double& entry : step.rotation) {
                if (!reader.Real(entry)) {
                    return ReplayFault::Damaged;
                }
                // A NaN compares false against the limit and would slip through the second test,
                // hence the first.
                if (!std::isfinite(entry) || std::fabs(entry) > ROTATION_LIMIT) {
                    return ReplayFault::Damaged;
                }
            }
            if (!reader.Real(step.distance)) {
                return ReplayFault::Damaged;
            }
            if (!std::isfinite(step.distance) || step.distance <= 0.0 ||
                step.distance > DISTANCE_LIMIT) {
                return ReplayFault::Damaged;
            }
            return ReplayFault::None;
        }
        default:
            return ReplayFault::Damaged;
    }
}

void LogWithPath(const char* format, const std::string& path) {
    // The path is shown as given, cut to what a log line holds.
    const std::string shown = LoggableText(path.substr(0, 900));
    // The format takes one string. Its own length plus the text's plus the terminator is enough,
    // as the text takes the place of the placeholder.
    std::vector<char> line(std::strlen(format) + shown.size() + 1);
    std::snprintf(line.data(), line.size(), format, shown.c_str());
    LogLine(line.data());
}

// None shares the unreadable message, but TakeReplay asks only when there is a fault.
const char* FaultMessage(ReplayFault fault) {
    switch (fault) {
        case ReplayFault::NotReplay:
            return LOG_REPLAY_NOT_REPLAY;
        case ReplayFault::Version:
            return LOG_REPLAY_VERSION;
        case ReplayFault::Damaged:
            return LOG_REPLAY_DAMAGED;
        case ReplayFault::BeyondBoard:
            return LOG_REPLAY_BEYOND_BOARD;
        case ReplayFault::None:
        case ReplayFault::Unreadable:
            break;
    }
    return LOG_REPLAY_UNREADABLE;
}

}  // namespace

std::vector<std::uint8_t> EncodeReplay(const Replay& replay) {
    Writer writer;
    writer.Bytes(REPLAY_MAGIC, REPLAY_MAGIC_LENGTH);
    writer.Word(REPLAY_VERSION, 2);
    // DecodeReplay refuses a length of NAME_CAPACITY or more, so a longer name is cut to one unit
    // below it.
    const std::size_t nameLength = std::min<std::size_t>(replay.board.size(), NAME_CAPACITY - 1);
    writer.Word(nameLength, 1);
    for (std::size_t i = 0; i < nameLength; ++i) {
        writer.Word(replay.board[i], 2);
    }
    writer.Word(DealNumber(replay.deal), 8);
    writer.Word(replay.marks != 0 ? 1 : 0, 1);
    writer.Word(replay.cellCount, 4);
    // Capped because DecodeReplay refuses a clock above CLOCK_LIMIT.
    writer.Word(std::min(replay.clock, CLOCK_LIMIT), 2);
    writer.Word(replay.steps.size(), 4);
    // Counts every step as a view, the largest kind, so the loop below never has to grow the
    // buffer: 10 steps reserve 850 bytes.
    writer.out.reserve(writer.out.size() + replay.steps.size() * VIEW_BYTES);
    for (const ReplayStep& step : replay.steps) {
        writer.Word(static_cast<std::uint8_t>(step.kind), 1);
        writer.Word(step.time, 4);
        if (step.kind == ReplayStepKind::View) {
            for (double entry : step.rotation) {
                writer.Real(entry);
            }
            writer.Real(step.distance);
        } else {
            writer.Word(step.cell, 2);
        }
    }
    // out is a member rather than a local variable, so without the move it would be copied.
    return std::move(writer.out);
}

// Builds the result in a local Replay and moves it to the caller's only after the last check,
// which is what leaves replay untouched on a fault. The magic and the version are judged before
// the rest, so a file with another layout is reported as NotReplay or Version rather than Damaged.
ReplayFault DecodeReplay(const std::uint8_t* bytes, std::size_t size, Replay& replay) {
    if (size > REPLAY_MAX_FILE_SIZE) {
        return ReplayFault::Unreadable;
    }
    Reader reader(bytes, size);
    if (!reader.Skip(REPLAY_MAGIC, REPLAY_MAGIC_LENGTH)) {
        return ReplayFault::NotReplay;
    }
    std::uint64_t version = 0;
    if (!reader.Word(version, 2)) {
        return ReplayFault::Damaged;
    }
    if (version != REPLAY_VERSION) {
        return ReplayFault::Version;
    }
    Replay read;
    std::uint64_t nameLength = 0;
    if (!reader.Word(nameLength, 1) || nameLength == 0 || nameLength >= NAME_CAPACITY) {
        return ReplayFault::Damaged;
    }
    for (std::uint64_t i = 0; i < nameLength; ++i) {
        std::uint64_t unit = 0;
        if (!reader.Word(unit, 2) || unit == 0) {
            return ReplayFault::Damaged;
        }
        read.board += static_cast<char16_t>(unit);
    }
    std::uint64_t number = 0;
    std::uint64_t marks = 0;
    std::uint64_t cells = 0;
    std::uint64_t clock = 0;
    std::uint64_t count = 0;
    // The reads happen from left to right and stop at the first failure, so the order of these
    // conditions is the order of the fields in the file. Each value is checked before the next is
    // read.
    if (!reader.Word(number, 8) || !DealFromNumber(number, read.deal) || !reader.Word(marks, 1) ||
        marks > 1 || !reader.Word(cells, 4) || cells == 0 || cells > MAX_CELLS ||
        !reader.Word(clock, 2) || clock > CLOCK_LIMIT || !reader.Word(count, 4)) {
        return ReplayFault::Damaged;
    }
    read.clock = static_cast<std::uint32_t>(clock);
    read.marks = static_cast<std::uint32_t>(marks);
    read.cellCount = static_cast<std::uint32_t>(cells);
    // A negative start names no first cell and passes.
    if (read.deal.start >= 0 && static_cast<std::uint64_t>(read.deal.start) >= cells) {
        return ReplayFault::BeyondBoard;
    }
    // Every step takes at least an action's bytes: a count the bytes cannot
    // hold is refused before anything is made for it.
    if (count > reader.Left() / ACTION_BYTES) {
        return ReplayFault::Damaged;
    }
    // The test above bounds this reservation: with 700 bytes left, count is at most 100.
    read.steps.reserve(static_cast<std::size_t>(count));
    // Zero lets the first step carry any time; after that each step sets the floor for the next.
    std::uint32_t earliest = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        ReplayStep step;
        if (ReplayFault fault = ReadStep(reader, read, earliest, step);
            fault != ReplayFault::None) {
            return fault;
        }
        earliest = step.time;
        read.steps.push_back(step);
    }
    // Bytes after the last step mean that the count and the contents disagree.
    if (reader.Left() != 0) {
        return ReplayFault::Damaged;
    }
    replay = std::move(read);
    return ReplayFault::None;
}

namespace {

// A kept replay is this user's plain file, judged on the opened descriptor
// (a link swapped in after the folder was listed is not followed).
FileStatus ReadKeptFile(const std::string& path, std::vector<std::uint8_t>& bytes, bool& refused) {
    // Set only where the path is not a plain file of this user; other failures come back in the
    // status alone, so the caller can tell the two apart.
    refused = false;
    RegularFile file;
    const FileStatus status =
        file.Open(path.c_str(), REPLAY_MAX_FILE_SIZE, RegularFile::Links::Refuse);
    if (status == FileStatus::NotRegular) {
        refused = true;
        return status;
    }
    if (status != FileStatus::Read) {
        return status;
    }
    struct stat owner {};
    // A failing fstat counts as a refusal too: with the owner unknown, nothing is read.
    if (::fstat(file.Descriptor(), &owner) != 0 || owner.st_uid != ::geteuid()) {
        refused = true;
        return FileStatus::NotRegular;
    }
    bytes.resize(static_cast<std::size_t>(file.Size()));
    // Short is not Read, so TakeReplay logs it as unreadable and never decodes the partly filled
    // bytes.
    return file.ReadExactly(bytes.data(), bytes.size()) ? FileStatus::Read : FileStatus::Short;
}

bool TakeReplay(FileStatus status, const std::vector<std::uint8_t>& bytes, const std::string& path,
                Replay& replay) {
    // Stands for every status other than Read, in which case bytes is not looked at.
    ReplayFault fault = ReplayFault::Unreadable;
    if (status == FileStatus::Read) {
        fault = DecodeReplay(bytes.data(), bytes.size(), replay);
    }
    if (fault != ReplayFault::None) {
        LogWithPath(FaultMessage(fault), path);
        return false;
    }
    return true;
}

}  // namespace

bool LoadReplayFile(const std::string& path, Replay& replay) {
    std::vector<std::uint8_t> bytes;
    const FileStatus status = ReadWholeFile(path.c_str(), REPLAY_MAX_FILE_SIZE, bytes);
    return TakeReplay(status, bytes, path, replay);
}

KeptReplayRead LoadKeptReplayFile(const std::string& path, Replay& replay) {
    std::vector<std::uint8_t> bytes;
    bool refused = false;
    // This value remains if the read runs out of memory and throws; TakeReplay then logs the file
    // as unreadable and the result is NotTaken.
    FileStatus status = FileStatus::NoMemory;
    try {
        status = ReadKeptFile(path, bytes, refused);
    } catch (const std::bad_alloc&) {
    }
    // Refused and missing files are settled before TakeReplay, which would log either one as
    // unreadable.
    if (refused) {
        LogRefusedPath(path);
        return KeptReplayRead::Refused;
    }
    if (status == FileStatus::Missing) {
        return KeptReplayRead::Vanished;
    }
    return TakeReplay(status, bytes, path, replay) ? KeptReplayRead::Taken
                                                   : KeptReplayRead::NotTaken;
}

bool SaveReplayFile(const std::string& path, const Replay& replay) {
    const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    // The lock file stays: removing it while another instance has it open
    // would let a third lock a new file of the same name, and both write.
    FileReplacement replacement(path);
    if (!replacement.Commit(bytes.data(), bytes.size())) {
        LogWithPath(LOG_REPLAY_NOT_SAVED, path);
        return false;
    }
    return true;
}

NewFileOutcome SaveNewReplayFile(const std::string& path, const Replay& replay) {
    const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    const NewFileOutcome outcome = WriteNewFile(path, bytes.data(), bytes.size());
    // A taken name is not logged, since it is an expected answer: KeepReplay goes on to the next
    // clash number.
    if (outcome == NewFileOutcome::Failed) {
        LogWithPath(LOG_REPLAY_NOT_SAVED, path);
    }
    return outcome;
}
