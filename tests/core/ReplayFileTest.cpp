// Replay files: what the program writes reads back as it was, and damaged or
// hostile files are refused before anything is made of them, each with one
// numbered line in the log.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "core/ReplayFile.h"
#include "support/LogScope.h"
#include "support/TemporaryFolder.h"

namespace {

// Builds the one replay the tests encode, and later damage byte by byte. It uses both step forms,
// eight steps in all: a view, six cell steps and a closing view. Changing the name's length or the
// order of the steps moves the offsets below and the damage cases with them.
Replay SampleReplay() {
    Replay replay;
    replay.board = u"Cube \u00e9";
    replay.deal.seed = 123456789;
    replay.deal.rules = DealRules::SafeStart;
    replay.deal.start = 4;
    replay.deal.level = 2;
    replay.deal.division = 1;
    replay.marks = 1;
    replay.cellCount = 24;
    replay.clock = 17;
    ReplayStep view;
    view.kind = ReplayStepKind::View;
    // Indices 0, 4 and 8 are the diagonal and get 1.0; the other entries get small distinct values
    // such as 0.005 for index 5, so two swapped entries would show up in the comparison.
    for (int i = 0; i < 9; ++i) {
        view.rotation[i] = i % 4 == 0 ? 1.0 : 1e-3 * i;
    }
    view.distance = 3.25;
    replay.steps.push_back(view);
    const ReplayStepKind kinds[] = {ReplayStepKind::Open, ReplayStepKind::Mark,
                                    ReplayStepKind::Chord};
    // Times run 0, 100 up to 500 and cells 23 down to 18, so the first cell step names the highest
    // cell a board of 24 has. Open, Mark and Chord each occur twice.
    for (std::uint32_t i = 0; i < 6; ++i) {
        ReplayStep step;
        step.time = 100 * i;
        step.kind = kinds[i % 3];
        step.cell = static_cast<std::uint16_t>(23 - i);
        replay.steps.push_back(step);
    }
    view.time = 700;
    // The last view differs from the first in its time and in one negative entry, so the sign of a
    // real number is tested as well.
    view.rotation[1] = -0.25;
    replay.steps.push_back(view);
    return replay;
}

// Where each field lies in the sample's bytes.
constexpr std::size_t MAGIC = REPLAY_MAGIC_LENGTH;
constexpr std::size_t VERSION_AT = MAGIC;
constexpr std::size_t NAME_AT = VERSION_AT + 2;
// The name is one length byte followed by two bytes for each of its six UTF-16 units, so the deal
// starts 13 bytes after NAME_AT.
constexpr std::size_t DEAL_AT = NAME_AT + 1 + 2 * 6;
constexpr std::size_t MARKS_AT = DEAL_AT + 8;
constexpr std::size_t CELLS_AT = MARKS_AT + 1;
constexpr std::size_t CLOCK_AT = CELLS_AT + 4;
constexpr std::size_t COUNT_AT = CLOCK_AT + 2;
constexpr std::size_t FIRST_STEP_AT = COUNT_AT + 4;
// A view step takes 1 byte for the kind, 4 for the time, 72 for nine rotation doubles and 8 for
// the distance. A cell step takes 7: kind, time and a 2-byte cell.
constexpr std::size_t VIEW_BYTES = 85;
constexpr std::size_t SECOND_STEP_AT = FIRST_STEP_AT + VIEW_BYTES;

// Overwrites bytes in place and never grows the vector, so at + count must lie within it.
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int count) {
    StoreLittleEndian(value, bytes.data() + at, count);
}

// Copies the double's bit pattern unchanged, which lets a case plant NaN or a huge value that the
// encoder is never asked to write.
void PutReal(std::vector<std::uint8_t>& bytes, std::size_t at, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put(bytes, at, bits, 8);
}

// Keeps the fixed text of a log format up to its first %s, ready for a path to be appended. A
// format without %s comes back whole, since find then gives npos.
std::string WithoutPath(const char* format) {
    const std::string text = format;
    return text.substr(0, text.find("%s"));
}

TEST(ReplayFile, WhatIsWrittenReadsBackWhole) {
    const Replay replay = SampleReplay();
    const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    // Two views and six 7-byte steps after the header. This pins the layout, so a change of format
    // fails here before the damage cases hit the wrong fields.
    ASSERT_EQ(bytes.size(), FIRST_STEP_AT + 2 * VIEW_BYTES + 6 * 7);
    Replay read;
    ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), read), ReplayFault::None);
    EXPECT_EQ(read, replay);
    // Through a file as well, and nothing is logged.
    LogScope log;
    const std::string path = log.folder.File("game.quarvel-replay");
    ASSERT_TRUE(SaveReplayFile(path, replay));
    Replay loaded;
    ASSERT_TRUE(LoadReplayFile(path, loaded));
    EXPECT_EQ(loaded, replay);
    EXPECT_EQ(log.Count("ERROR"), 0u);
}

// Another instance has opened the lock file and is about to lock it while
// this one saves: once it holds the lock, no third writer may hold it too.
TEST(ReplayFile, TwoWritersNeverBothHoldTheLock) {
    TemporaryFolder folder;
    const std::string path = folder.File("best-Cube-d1-l0-r0.quarvel-replay");
    const std::string lock = path + ".lock";
    ASSERT_TRUE(SaveReplayFile(path, SampleReplay()));
    // Opened before the second save on purpose: the descriptor stays tied to this very file, even
    // if a save were to remove the name and create a new lock file under it.
    const int other = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_TRUE(SaveReplayFile(path, SampleReplay()));
    // Succeeds only if the save has let go of its own lock by the time it returns.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const int third = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(third, 0);
    // flock belongs to the open file, not the process, so a second open in the same process
    // conflicts as another instance would. Had the save replaced the lock file, this open would
    // have reached the new one and the lock would be granted.
    EXPECT_NE(::flock(third, LOCK_EX | LOCK_NB), 0) << "two writers hold the lock at once";
    ::close(third);
    ::close(other);
}

// Each case damages a good encoding in one place, then goes through both the decoder and the file
// loader. The decoder must name the exact fault; the loader must write the matching line.
TEST(ReplayFile, DamagedFilesAreRefusedWithOneLineEach) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        ReplayFault fault;
        const char* line;
    };
    // Offsets are counted from the start of a step: +1 is its time, +5 its cell or first rotation
    // entry, +5 + 72 a view's distance. In "time going back" the third cell step drops from 200 to
    // 50, below the 100 before it. Cell 24 is the first number outside a board of 24, and a count
    // of 9 is one above the eight steps present.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, ReplayFault::NotReplay, LOG_REPLAY_NOT_REPLAY},
        {"another file", [](auto& b) { b[0] = 'q'; }, ReplayFault::NotReplay,
         LOG_REPLAY_NOT_REPLAY},
        {"cut in the magic line", [](auto& b) { b.resize(MAGIC - 3); }, ReplayFault::NotReplay,
         LOG_REPLAY_NOT_REPLAY},
        {"a later version", [](auto& b) { Put(b, VERSION_AT, 2, 2); }, ReplayFault::Version,
         LOG_REPLAY_VERSION},
        {"version 0", [](auto& b) { Put(b, VERSION_AT, 0, 2); }, ReplayFault::Version,
         LOG_REPLAY_VERSION},
        {"cut in the header", [](auto& b) { b.resize(DEAL_AT + 3); }, ReplayFault::Damaged,
         LOG_REPLAY_DAMAGED},
        {"cut in a step", [](auto& b) { b.resize(SECOND_STEP_AT + 3); }, ReplayFault::Damaged,
         LOG_REPLAY_DAMAGED},
        {"cut by the last byte", [](auto& b) { b.pop_back(); }, ReplayFault::Damaged,
         LOG_REPLAY_DAMAGED},
        {"a byte too many", [](auto& b) { b.push_back(0); }, ReplayFault::Damaged,
         LOG_REPLAY_DAMAGED},
        {"a name longer than any board's", [](auto& b) { b[NAME_AT] = 40; }, ReplayFault::Damaged,
         LOG_REPLAY_DAMAGED},
        {"no name", [](auto& b) { b[NAME_AT] = 0; }, ReplayFault::Damaged, LOG_REPLAY_DAMAGED},
        {"no deal gives the number", [](auto& b) { Put(b, DEAL_AT, ~std::uint64_t{0}, 8); },
         ReplayFault::Damaged, LOG_REPLAY_DAMAGED},
        {"marks neither on nor off", [](auto& b) { b[MARKS_AT] = 7; }, ReplayFault::Damaged,
         LOG_REPLAY_DAMAGED},
        {"more cells than a board holds", [](auto& b) { Put(b, CELLS_AT, 70000, 4); },
         ReplayFault::Damaged, LOG_REPLAY_DAMAGED},
        {"a clock past its limit", [](auto& b) { Put(b, CLOCK_AT, 1000, 2); }, ReplayFault::Damaged,
         LOG_REPLAY_DAMAGED},
        {"a huge count of steps", [](auto& b) { Put(b, COUNT_AT, 0xFFFFFFFF, 4); },
         ReplayFault::Damaged, LOG_REPLAY_DAMAGED},
        {"one step more than the bytes hold", [](auto& b) { Put(b, COUNT_AT, 9, 4); },
         ReplayFault::Damaged, LOG_REPLAY_DAMAGED},
        {"an unknown step", [](auto& b) { b[SECOND_STEP_AT] = 9; }, ReplayFault::Damaged,
         LOG_REPLAY_DAMAGED},
        {"time going back", [](auto& b) { Put(b, SECOND_STEP_AT + 2 * 7 + 1, 50, 4); },
         ReplayFault::Damaged, LOG_REPLAY_DAMAGED},
        {"a turn that is no number",
         [](auto& b) { PutReal(b, FIRST_STEP_AT + 5, std::numeric_limits<double>::quiet_NaN()); },
         ReplayFault::Damaged, LOG_REPLAY_DAMAGED},
        {"a turn far out of range", [](auto& b) { PutReal(b, FIRST_STEP_AT + 5 + 8, 1e300); },
         ReplayFault::Damaged, LOG_REPLAY_DAMAGED},
        {"a distance behind the eye", [](auto& b) { PutReal(b, FIRST_STEP_AT + 5 + 72, -1.0); },
         ReplayFault::Damaged, LOG_REPLAY_DAMAGED},
        {"a cell beyond the board", [](auto& b) { Put(b, SECOND_STEP_AT + 5, 24, 2); },
         ReplayFault::BeyondBoard, LOG_REPLAY_BEYOND_BOARD},
        {"the largest cell number", [](auto& b) { Put(b, SECOND_STEP_AT + 5, 0xFFFF, 2); },
         ReplayFault::BeyondBoard, LOG_REPLAY_BEYOND_BOARD},
        {"a first cell beyond the board", [](auto& b) { Put(b, CELLS_AT, 4, 4); },
         ReplayFault::BeyondBoard, LOG_REPLAY_BEYOND_BOARD},
    };
    const std::vector<std::uint8_t> good = EncodeReplay(SampleReplay());
    for (const Case& c : cases) {
        // A fresh copy for each case, so damage never adds up.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        Replay read = SampleReplay();
        // A marker the encoded bytes do not contain; it survives only if a refused decode leaves
        // the caller's replay as it was.
        read.board = u"untouched";
        EXPECT_EQ(DecodeReplay(bytes.data(), bytes.size(), read), c.fault) << c.what;
        EXPECT_EQ(read.board, u"untouched") << c.what << ": a refused file changed the replay";

        // A new log for each case keeps the counts below to this one load.
        LogScope log;
        const std::string path = log.folder.File("damaged.quarvel-replay");
        WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
        EXPECT_FALSE(LoadReplayFile(path, read)) << c.what;
        EXPECT_EQ(log.Count("ERROR"), 1u) << c.what << "\n" << log.Text();
        // The fixed text followed directly by the path shows that the line is of the right kind
        // and names the right file; the count before it rules out a second line.
        EXPECT_EQ(log.Count(WithoutPath(c.line) + path), 1u) << c.what << "\n" << log.Text();
    }
}

// Every way of cutting a good file short is refused, never read past.
TEST(ReplayFile, EveryCutIsRefused) {
    const std::vector<std::uint8_t> good = EncodeReplay(SampleReplay());
    // Stops one short of the full size, as the whole file is valid. At length 0 data() may be
    // null, so the decoder has to accept a null pointer with size 0.
    for (std::size_t length = 0; length < good.size(); ++length) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
        Replay read;
        EXPECT_NE(DecodeReplay(cut.data(), cut.size(), read), ReplayFault::None) << length;
    }
}

// Four loads fail for four reasons: no such file, a folder, a file over the size limit, and an
// absent file with a line break in its name.
TEST(ReplayFile, FilesThatCannotBeReadAreRefusedWithOneLine) {
    LogScope log;
    Replay read;
    EXPECT_FALSE(LoadReplayFile(log.folder.File("absent.quarvel-replay"), read));
    EXPECT_FALSE(LoadReplayFile(log.folder.Path().string(), read));  // a folder
    const std::string large = log.folder.File("large.quarvel-replay");
    {
        const std::vector<std::uint8_t> bytes = EncodeReplay(SampleReplay());
        WriteWholeFile(large, std::string(bytes.begin(), bytes.end()));
        // Grows a valid replay to one byte over the limit. Its start still decodes, so the
        // expected "unreadable" line shows that it is refused for its size and not as damaged.
        std::filesystem::resize_file(large, REPLAY_MAX_FILE_SIZE + 1);
    }
    EXPECT_FALSE(LoadReplayFile(large, read));
    // A line break in the name does not start a line of its own.
    EXPECT_FALSE(LoadReplayFile(log.folder.File("a\nERROR 0001: forged"), read));
    EXPECT_EQ(log.Count(WithoutPath(LOG_REPLAY_UNREADABLE)), 4u) << log.Text();
    // Four real lines plus the word inside the forged file name, which stays visible in the log.
    EXPECT_EQ(log.Count("ERROR"), 5u);
    // Holds only while real lines carry something ahead of the word ERROR; a raw line break from
    // the name would put ERROR at the start of a line.
    EXPECT_EQ(log.Count("\nERROR"), 0u) << log.Text();
}

// A folder standing at the target path makes the save fail even for root, whom file permissions
// would not stop.
TEST(ReplayFile, AFileThatCannotBeWrittenIsLoggedAndLeftAsItWas) {
    LogScope log;
    const std::string folder = log.folder.File("folder.quarvel-replay");
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(SaveReplayFile(folder, SampleReplay()));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(log.Count(WithoutPath(LOG_REPLAY_NOT_SAVED)), 1u) << log.Text();
}

}  // namespace
