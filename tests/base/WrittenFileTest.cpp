// Records written once under a name of their own: they take a free name
// whole, never a taken one, on every file system, and never disturb a file
// another writer has under way.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/WrittenFile.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

int Refuse(int error) {
    errno = error;
    return -1;
}

// vboxsf and some FUSE mounts: no rename that keeps a taken name, no links.
int NoRenameKeepingTaken(const char*, const char*) {
    return Refuse(EINVAL);
}
int NoHardLinks(const char*, const char*) {
    return Refuse(EPERM);
}

// The stand-ins hold until the end of the scope, however the test leaves it.
struct NameCalls {
    NameCalls(NameCall renameKeepingTaken, NameCall link) {
        SetNameCallsForTest(renameKeepingTaken, link);
    }
    ~NameCalls() { SetNameCallsForTest(nullptr, nullptr); }
    NameCalls(const NameCalls&) = delete;
    NameCalls& operator=(const NameCalls&) = delete;
};

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(WriteNewFile, TakesOnlyAFreeNameWhereTheFileSystemHasNoLinks) {
    const NameCalls noLinks(NoRenameKeepingTaken, NoHardLinks);
    struct Case {
        bool taken;
        NewFileOutcome outcome;
    };
    for (const Case& test :
         {Case{false, NewFileOutcome::Written}, Case{true, NewFileOutcome::NameTaken}}) {
        SCOPED_TRACE(test.taken ? "taken" : "free");
        TemporaryFolder folder;
        const std::string path = folder.File("game");
        if (test.taken) {
            WriteWholeFile(path, "older game");
        }
        EXPECT_EQ(WriteNewFile(path, "new game", 8), test.outcome);
        EXPECT_EQ(ReadWholeFile(path), test.taken ? "older game" : "new game");
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"game"})
            << "no companion is left behind";
    }
}

std::string lastCompanion;

int NoteCompanion(const char* from, const char*) {
    lastCompanion = from;
    return Refuse(EINVAL);  // the link that follows takes the name
}

// Another copy of the program with the same process number (another pid
// namespace, one home folder) writes a companion at the name this writer
// comes to next: it is passed over, not removed mid-write.
TEST(WriteNewFile, LeavesACompanionAtItsNextNameAlone) {
    TemporaryFolder folder;
    const std::string first = folder.File("first");
    {
        const NameCalls noting(NoteCompanion, nullptr);
        ASSERT_EQ(WriteNewFile(first, "1", 1), NewFileOutcome::Written);
    }
    // "<path>.<process>-<count>.new": the next write comes to the next count.
    const std::string tag = lastCompanion.substr(first.size());
    const std::size_t dash = tag.find('-');
    ASSERT_NE(dash, std::string::npos) << lastCompanion;
    const unsigned long count = std::stoul(tag.substr(dash + 1));
    const std::string second = folder.File("second");
    const std::string others =
        second + tag.substr(0, dash + 1) + std::to_string(count + 1) + ".new";
    WriteWholeFile(others, "half of another's game");
    EXPECT_EQ(WriteNewFile(second, "2", 1), NewFileOutcome::Written);
    EXPECT_EQ(ReadWholeFile(second), "2");
    EXPECT_EQ(ReadWholeFile(others), "half of another's game");
}

}  // namespace
