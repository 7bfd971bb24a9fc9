#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "BoardFixtures.h"
#include "base/LogMessages.h"
#include "board/ObjectLibrary.h"

namespace {

// The names of objects/ in the order the directory lists them.
std::vector<std::string> ListingOrder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    DIR* search = opendir((folder / "objects").c_str());
    while (const dirent* entry = search != nullptr ? readdir(search) : nullptr) {
        names.emplace_back(entry->d_name);
    }
    if (search != nullptr) {
        closedir(search);
    }
    return names;
}

std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::vector<std::u16string> Names(const ObjectLibrary& library) {
    std::vector<std::u16string> names;
    for (std::uint32_t i = 0; i < library.objectCount; ++i) {
        names.push_back(library.objects[i]->name);
    }
    return names;
}

class LibraryScope : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    CurrentDirectory here{folder.Path()};
    LogCapture log;
    GameScope scope;

    LibraryScope() { std::filesystem::create_directory(folder.Path() / "objects"); }

    // Each file holds an object named after the file, without its extension.
    void AddFile(const std::string& file) {
        std::string stem = file.substr(0, file.find('.'));
        WriteMesh((folder.Path() / "objects" / file).string(), CubeMesh(Wide(stem)));
    }
};

using ObjectLibraryTest = LibraryScope;

TEST_F(ObjectLibraryTest, ObjectsAreReadSortedByFileNameWhateverTheDirectoryOrder) {
    for (const char* file : {"mango.qvm", "apple.qvm", "Zebra.qvm", "kiwi.qvm", "banana.QVM",
                             "fig.qvm", "Cherry.qvm", "date.qvm", "Apricot.qvm"}) {
        AddFile(file);
    }
    WriteWholeFile((folder.Path() / "objects" / "notes.txt").string(), "not an object");
    WriteMesh((folder.Path() / "objects" / "qvm").string(), CubeMesh(u"qvm"));
    WriteWholeFile((folder.Path() / "objects" / "broken.qvm").string(), "MINE");
    std::filesystem::create_directory(folder.Path() / "objects" / "sub.qvm");

    ObjectLibrary library{scope.game.get()};
    EXPECT_EQ(Names(library),
              (std::vector<std::u16string>{u"apple", u"Apricot", u"banana", u"Cherry", u"date",
                                           u"fig", u"kiwi", u"mango", u"Zebra"}));
    EXPECT_EQ(log.Errors(), std::vector<std::string>(2, "ERROR 0006: Cannot load object"));
    EXPECT_EQ(library.current, 0);
    EXPECT_EQ(library.board.animation, ANIM_NORMAL);
    EXPECT_FALSE(library.board.IsReady());
    EXPECT_EQ(scope.game->board, &library.board);
}

TEST_F(ObjectLibraryTest, SixtyFifthObjectIsLeftOutWithALine) {
    for (int i = 0; i < 66; ++i) {
        AddFile("board" + std::to_string(i) + ".qvm");
    }
    WriteWholeFile((folder.Path() / "objects" / "broken.qvm").string(), "MINE");
    // The first 64 objects by name stay; every object file after them is
    // left out with a line of its own.
    std::vector<std::string> files = ListingOrder(folder.Path());
    std::sort(files.begin(), files.end());
    std::vector<std::u16string> expected;
    long leftOut = 0;
    long broken = 0;
    for (const std::string& name : files) {
        if (!name.ends_with(".qvm")) {
            continue;
        }
        if (expected.size() == 64) {
            ++leftOut;
        } else if (name == "broken.qvm") {
            ++broken;
        } else {
            expected.push_back(Wide(name.substr(0, name.find('.'))));
        }
    }
    ASSERT_EQ(leftOut + broken, 3);

    ObjectLibrary library{scope.game.get()};
    EXPECT_EQ(library.objectCount, 64u);
    EXPECT_EQ(Names(library), expected);
    std::vector<std::string> errors = log.Errors();
    EXPECT_EQ(
        std::count(errors.begin(), errors.end(), "ERROR 0021: Too many objects, file left out"),
        leftOut);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "ERROR 0006: Cannot load object"), broken);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(library.Build(63, 0), 1u);
    EXPECT_EQ(scope.host.calls.back(), "check 0 63");
}

TEST_F(ObjectLibraryTest, BuildByNameFindsTheFirstExactMatch) {
    AddFile("one.qvm");
    AddFile("two.qvm");
    WriteMesh((folder.Path() / "objects" / "zz-again.qvm").string(), CubeMesh(u"two", 4.0f));
    ObjectLibrary library{scope.game.get()};
    ASSERT_EQ(library.objectCount, 3u);
    auto first = [&](const std::u16string& name) {
        for (std::int32_t i = 0; i < 3; ++i) {
            if (library.objects[static_cast<std::size_t>(i)]->name == name) {
                return i;
            }
        }
        return -1;
    };
    const std::int32_t one = first(u"one");
    const std::int32_t two = first(u"two");
    struct NameCase {
        const char16_t* name;
        std::uint32_t division;
        std::int32_t expected;  // the object built
        std::uint32_t built;    // the division built
    };
    // Names are matched whole and case by case; anything else builds object 0.
    const NameCase cases[] = {
        {u"two", 1, two, 1}, {u"one", 3, one, 3}, {u"One", 0, 0, 0},
        {u"tw", 0, 0, 0},    {u"two ", 0, 0, 0},  {u"", 0, 0, 0},
        {nullptr, 1, 0, 1},  {u"two", 7, two, 2}, {u"one", 0xFFFFFFFFu, one, 2},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(library.BuildByName(c.name, c.division), 1u);
        EXPECT_EQ(library.current, c.expected);
        EXPECT_EQ(scope.game->division, c.built);
        EXPECT_EQ(scope.StoredDivision(), c.built);
        EXPECT_EQ(std::u16string(scope.game->boardName),
                  library.objects[static_cast<std::size_t>(c.expected)]->name);
    }
    // The later duplicate is never chosen: its cube is twice as large.
    ASSERT_EQ(library.BuildByName(u"two", 0), 1u);
    EXPECT_EQ(library.board.vertices[6][0], 1.0);
    EXPECT_TRUE(log.Errors().empty());
}

// A board put together ahead is the one a build would make, taken only by
// the build of the same object, division and decoders; its log lines come
// with the build, not before.
TEST_F(ObjectLibraryTest, APreparedBoardIsTakenOnlyByTheBuildItWasPreparedFor) {
    AddFile("one.qvm");
    WriteMesh((folder.Path() / "objects" / "two.qvm").string(), CubeMesh(u"two", 4.0f));
    ObjectLibrary library{scope.game.get()};
    ASSERT_EQ(library.objectCount, 2u);
    auto builtAlone = [&](const char16_t* name, std::uint32_t division) {
        ObjectLibrary alone;
        alone.BuildByName(name, division);
        return std::make_pair(alone.board.vertices, alone.board.cellCount);
    };
    struct PrepareCase {
        const char16_t* prepared;
        std::uint32_t preparedDivision;
        const char16_t* built;
        std::uint32_t builtDivision;
    };
    const PrepareCase cases[] = {
        {u"two", 1, u"two", 1},   // the prepared board
        {u"two", 1, u"one", 1},   // another object
        {u"two", 1, u"two", 2},   // another division
        {u"two", 9, u"two", 9},   // a division out of range, clamped alike
        {u"none", 0, u"one", 0},  // no such name: the first object, prepared as such
    };
    for (const PrepareCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        library.PrepareByName(c.prepared, c.preparedDivision);
        ASSERT_EQ(library.BuildByName(c.built, c.builtDivision), 1u);
        EXPECT_EQ(std::make_pair(library.board.vertices, library.board.cellCount),
                  builtAlone(c.built, c.builtDivision));
        EXPECT_EQ(std::u16string(scope.game->boardName),
                  std::u16string(c.built[0] == u't' ? u"two" : u"one"));
    }
    // What was prepared is what the build takes: the object's points spoilt
    // after the preparation do not reach the board.
    BoardObject* two = nullptr;
    for (auto& object : library.objects) {
        if (object != nullptr && object->name == u"two") {
            two = object.get();
        }
    }
    ASSERT_NE(two, nullptr);
    library.PrepareByName(u"two", 1);
    const std::vector<std::uint8_t> points = two->pointData;
    std::fill(two->pointData.begin(), two->pointData.end(), std::uint8_t{0x5a});
    ASSERT_EQ(library.BuildByName(u"two", 1), 1u);
    EXPECT_EQ(std::make_pair(library.board.vertices, library.board.cellCount),
              builtAlone(u"two", 1))
        << "the build did not take the prepared board";
    two->pointData = points;
    // Prepared, then a decoder taken out: the build decodes again and fails,
    // with its line at the build.
    library.PrepareByName(u"one", 1);
    EXPECT_TRUE(log.Errors().empty());
    scope.game->decoders[0] = nullptr;
    EXPECT_EQ(library.BuildByName(u"one", 1), 0u);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"ERROR 000A: Absent decoder for points"});
    // A refusal prepared is told at the build, once.
    library.PrepareByName(u"two", 0);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(library.BuildByName(u"two", 0), 0u);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(library.BuildByName(u"two", 0), 0u);
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(ObjectLibraryTest, RebuildKeepsTheBoardAndChangesTheDivision) {
    AddFile("alpha.qvm");
    AddFile("beta.qvm");
    ObjectLibrary library{scope.game.get()};
    std::int32_t beta = library.objects[0]->name == u"beta" ? 0 : 1;
    ASSERT_EQ(library.Build(beta, 0), 1u);
    EXPECT_EQ(library.Rebuild(3), 1u);
    EXPECT_EQ(library.current, beta);
    EXPECT_EQ(scope.game->division, 3u);
    // A refused rebuild still answers 1 and keeps the board.
    scope.game->decoders[0] = nullptr;
    EXPECT_EQ(library.Rebuild(1), 1u);
    EXPECT_EQ(scope.game->division, 3u);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"ERROR 000A: Absent decoder for points"});
}

TEST_F(ObjectLibraryTest, EmptyLibraryLogsAndBuildsNothing) {
    std::filesystem::remove(folder.Path() / "objects");
    ObjectLibrary library{scope.game.get()};
    EXPECT_EQ(library.objectCount, 0u);
    EXPECT_EQ(library.BuildByName(u"Cube", 0), 0u);
    EXPECT_EQ(library.Rebuild(0), 1u);
    EXPECT_EQ(log.Errors(), std::vector<std::string>(2, "ERROR 0007: Object list empty"));
    EXPECT_FALSE(library.board.IsReady());
    EXPECT_EQ(scope.StoredBoard(), u"<none>");
    EXPECT_TRUE(scope.host.calls.empty());
}

// The player's own boards, under $XDG_DATA_HOME/quarvel/objects, come after
// the program's; the one limit of 64 counts both.
TEST_F(ObjectLibraryTest, PlayersBoardsFollowTheProgramsWithinOneLimit) {
    const std::filesystem::path data = folder.Path() / "data";
    const std::filesystem::path own = data / "quarvel" / "objects";
    std::filesystem::create_directories(own);
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string restore = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);

    for (int i = 0; i < 62; ++i) {
        AddFile("board" + std::to_string(i) + ".qvm");
    }
    for (const std::string name : {"gamma", "alpha", "beta"}) {
        WriteMesh((own / (name + ".qvm")).string(), CubeMesh(Wide(name)));
    }
    ObjectLibrary library{scope.game.get()};
    if (saved != nullptr) {
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }

    ASSERT_EQ(library.objectCount, 64u);
    std::vector<std::u16string> names = Names(library);
    // The player's come sorted by name too, after all of the program's.
    EXPECT_EQ(std::vector<std::u16string>(names.begin() + 62, names.end()),
              (std::vector<std::u16string>{u"alpha", u"beta"}));
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"ERROR 0021: Too many objects, file left out"});
}

TEST_F(ObjectLibraryTest, FilesAddedLaterAreNotSeenAndReleaseEmptiesAll) {
    AddFile("first.qvm");
    ObjectLibrary library{scope.game.get()};
    AddFile("second.qvm");
    EXPECT_EQ(library.objectCount, 1u);
    ASSERT_EQ(library.BuildByName(u"second", 0), 1u);
    EXPECT_EQ(std::u16string(scope.game->boardName), u"first");
    library.Release();
    EXPECT_EQ(library.objectCount, 0u);
    EXPECT_FALSE(library.board.IsReady());
    EXPECT_EQ(library.board.cellCount, 0u);
    EXPECT_EQ(library.board.name, nullptr);
}

TEST_F(ObjectLibraryTest, DestroyedLibraryTakesItsBoardFromTheGame) {
    {
        ObjectLibrary library{scope.game.get()};
        EXPECT_EQ(scope.game->board, &library.board);
    }
    EXPECT_EQ(scope.game->board, nullptr);
}

}  // namespace

namespace {

void PutWord(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void PutTag(std::vector<std::uint8_t>& bytes, const char* tag) {
    bytes.insert(bytes.end(), tag, tag + 4);
}

// A well-formed object file whose point block holds pointBytes bytes that
// read as zeros: a hole in a sparse file, costing the disk nothing.
void WriteSparseObject(const std::string& path, std::uint32_t pointBytes) {
    std::vector<std::uint8_t> head;
    PutTag(head, "MINE");
    PutWord(head, 4);
    PutWord(head, OBJECT_VERSION);
    PutTag(head, "MINE");
    PutWord(head, 2);
    head.push_back('S');
    head.push_back(0);
    PutTag(head, "VRTX");
    PutWord(head, 0);
    PutWord(head, 0);  // codec
    PutWord(head, 8);  // points
    PutWord(head, pointBytes);
    std::vector<std::uint8_t> tail;
    for (int d = 0; d < 4; ++d) {
        PutTag(tail, "FACE");
        PutWord(tail, 0);
        PutWord(tail, 0);
        for (const char* tag : {"TRIA", "QUAD", "PENT", "HEXA"}) {
            PutTag(tail, tag);
            PutWord(tail, 0);
            PutWord(tail, 0);
        }
    }
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    const off_t after = static_cast<off_t>(head.size() + pointBytes);
    ASSERT_EQ(pwrite(file, tail.data(), tail.size(), after), static_cast<ssize_t>(tail.size()));
    close(file);
}

}  // namespace

// Two sparse files that claim just under a gigabyte of points each cost
// every start 2 GB of memory: the library reads no more than its budget over
// all files, judged by a file's size before anything is allocated for it.
TEST_F(ObjectLibraryTest, FilesBeyondTheReadBudgetAreLeftOutBeforeAnythingIsRead) {
    const std::filesystem::path data = folder.Path() / "data";
    const std::filesystem::path own = data / "quarvel" / "objects";
    std::filesystem::create_directories(own);
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string restore = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    AddFile("cube.qvm");
    WriteSparseObject((own / "huge-a.qvm").string(), (1u << 30) - 4096);
    WriteSparseObject((own / "huge-b.qvm").string(), (1u << 30) - 4096);
    WriteMesh((own / "own.qvm").string(), CubeMesh(u"own"));
    ObjectLibrary library;
    if (saved != nullptr) {
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(Names(library), (std::vector<std::u16string>{u"cube", u"own"}));
    EXPECT_EQ(log.Errors(), std::vector<std::string>(2, LOG_OBJECT_BUDGET));

    // The budget is over all files: one that would pass alone is left out
    // once the others have taken what it needs; a file refused for its
    // content takes nothing.
    WriteSparseObject(folder.File("fits.qvm"), 60000);
    WriteWholeFile(folder.File("broken.qvm"), "MINE and nothing more");
    library.budgetLeft = 100000;
    EXPECT_EQ(library.ReadObject(folder.File("broken.qvm").c_str()), 0);
    EXPECT_EQ(library.ReadObject(folder.File("fits.qvm").c_str()), 1);
    EXPECT_EQ(library.ReadObject(folder.File("fits.qvm").c_str()), 0);
    EXPECT_EQ(log.Errors().back(), LOG_OBJECT_BUDGET);
    EXPECT_EQ(library.objectCount, 3u);
}
