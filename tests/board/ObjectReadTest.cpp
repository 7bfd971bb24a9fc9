/*
 * Checks how ObjectLibrary reads object files, both good and damaged. Each test starts from one
 * mixed object held as editable parts, encodes it to bytes, writes those to a temporary folder and
 * passes the path to ReadObject. Damage goes in either on the parts before encoding or on the
 * bytes after it. A refusal must return 0, leave objectCount alone and log exactly one line; the
 * log is never cleared within a test, so expected line counts accumulate. The last test also
 * builds whatever the reader accepted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "BoardFixtures.h"
#include "board/ObjectFile.h"
#include "board/ObjectLibrary.h"

namespace {

// A small object with faces in every set of some divisions, so every kind of
// block is present in the file.
BoardMesh MixedMesh() {
    // The cube supplies points 0 to 7 and six quadrilaterals in each of divisions 0 and 2. The two
    // points pushed next become 8 and 9, which the triangles below use, so they must be added in
    // this order.
    BoardMesh mesh = CubeMesh(u"Mixed", 2.0f, {0, 2});
    mesh.points.push_back({0, 0, 3});
    mesh.points.push_back({0, 3, 0});
    // One face each of 3, 4, 5 and 6 corners, so all four sets of division 1 are filled. Division
    // 3 gets only a triangle and a hexagon, leaving two empty sets between filled ones.
    mesh.divisions[1] = {{0, 1, 8}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}};
    mesh.divisions[3] = {{1, 2, 9}, {2, 3, 4, 5, 6, 7}};
    return mesh;
}

StoredObject MixedStored() {
    StoredObject stored;
    StoreMesh(MixedMesh(), stored);
    return stored;
}

// Finds a tag by scanning every byte position. The occurrence counts from 0 and drops only on a
// match, because && skips the decrement otherwise. Empty sets are written with their tags too, so
// for a face set the occurrence equals the division: "HEXA" with 3 is the one in division 3. A
// missing tag throws, so a case cannot quietly damage some other byte.
std::size_t TagOffset(const std::vector<std::uint8_t>& bytes, const char* tag, int occurrence) {
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
        if (std::memcmp(bytes.data() + at, tag, 4) == 0 && occurrence-- == 0) {
            return at;
        }
    }
    throw std::runtime_error(std::string("no tag ") + tag);
}

// Writes the low byte first: 0x7FFFFFFF becomes FF FF FF 7F. The caller must leave four bytes of
// room after the offset, as nothing is checked here.
void PutWordAt(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// One way to break a file. Either function may be null, and a null one is skipped. Tags and false
// sizes are set on the bytes, where they can disagree with the data that follows.
struct ReadCase {
    const char* what;
    std::function<void(StoredObject&)> change;                // on the parts, before encoding
    std::function<void(std::vector<std::uint8_t>&)> corrupt;  // on the bytes, after encoding
};

class ReaderScope : public ::testing::Test {
  protected:
    // An empty library: the current directory holds no objects folder.
    TemporaryFolder folder;
    // Declaration order matters: the folder must exist before it is entered, and the library is
    // constructed only once this is the current directory. Destruction runs in reverse, so the
    // folder outlives both.
    CurrentDirectory here{folder.Path()};
    LogCapture log;
    ObjectLibrary library;

    // Repeated calls with the default name reuse one path, so each write has to replace the file
    // before it. The returned string is a temporary in most calls; its c_str() stays valid until
    // the full expression ends, which covers the ReadObject call.
    std::string Write(const std::vector<std::uint8_t>& bytes,
                      const std::string& name = "object.qvm") {
        std::string path = folder.File(name);
        WriteBytes(path, bytes);
        return path;
    }
};

using ObjectReadTest = ReaderScope;

TEST_F(ObjectReadTest, EveryBrokenFieldIsRefusedWithOneLine) {
    // Fixed offsets are used only ahead of the name: the second tag starts at 12 and the name
    // length is the word at 16. Later positions depend on the name and block sizes, so they are
    // found by tag, with the size 16 bytes after the point tag and 8 after a set's tag. The name
    // length 0xFFFFFFF0 is also an overflow probe: added to the 20 bytes before the name in 32
    // bits, it would wrap to 4.
    const std::vector<ReadCase> cases = {
        {"first tag", nullptr, [](auto& b) { b[0] = 'm'; }},
        {"last byte of the first tag", nullptr, [](auto& b) { b[3] = 'X'; }},
        {"header length 5", [](StoredObject& s) { s.headerLength = 5; }, nullptr},
        {"header length 0", [](StoredObject& s) { s.headerLength = 0; }, nullptr},
        {"version one above", [](StoredObject& s) { s.version = OBJECT_VERSION + 1; }, nullptr},
        {"older version", [](StoredObject& s) { s.version = 0x01020000; }, nullptr},
        {"byte-swapped version", [](StoredObject& s) { s.version = 0x00000301; }, nullptr},
        {"second tag", nullptr, [](auto& b) { b[12 + 2] = 'n'; }},
        {"name length 0", [](StoredObject& s) { s.name.clear(); }, nullptr},
        {"name longer than the file", nullptr, [](auto& b) { PutWordAt(b, 16, 0xFFFFFFF0u); }},
        {"point tag", nullptr, [](auto& b) { b[TagOffset(b, "VRTX", 0)] = 'W'; }},
        {"point codec 256", [](StoredObject& s) { s.pointCodec = 256; }, nullptr},
        {"point codec far out", [](StoredObject& s) { s.pointCodec = 0xFFFFFFFFu; }, nullptr},
        {"point count 0", [](StoredObject& s) { s.pointCount = 0; }, nullptr},
        {"point size 0", [](StoredObject& s) { s.pointBlock.clear(); }, nullptr},
        {"point size beyond the file", nullptr,
         [](auto& b) { PutWordAt(b, TagOffset(b, "VRTX", 0) + 16, 0x7FFFFFFFu); }},
        {"division tag of division 0", nullptr,
         [](auto& b) { b[TagOffset(b, "FACE", 0) + 3] = 'S'; }},
        {"division tag of division 3", nullptr, [](auto& b) { b[TagOffset(b, "FACE", 3)] = 'f'; }},
        {"face codec 256 in division 1", [](StoredObject& s) { s.divisions[1].codec = 256; },
         nullptr},
        {"triangle tag", nullptr, [](auto& b) { b[TagOffset(b, "TRIA", 0)] = 'X'; }},
        {"quadrilateral tag", nullptr, [](auto& b) { b[TagOffset(b, "QUAD", 1)] = 'X'; }},
        {"pentagon tag", nullptr, [](auto& b) { b[TagOffset(b, "PENT", 2) + 1] = 'X'; }},
        {"hexagon tag of division 3", nullptr,
         [](auto& b) { b[TagOffset(b, "HEXA", 3) + 3] = 'X'; }},
        {"count 0 with a block", [](StoredObject& s) { s.divisions[0].sets[1].count = 0; },
         nullptr},
        {"count without a block", [](StoredObject& s) { s.divisions[2].sets[1].block.clear(); },
         nullptr},
        {"empty set given a size", nullptr,
         [](auto& b) { PutWordAt(b, TagOffset(b, "PENT", 0) + 8, 4); }},
        {"face block beyond the file", nullptr,
         [](auto& b) { PutWordAt(b, TagOffset(b, "HEXA", 3) + 8, 1000); }},
    };
    std::uint32_t expectedLines = 0;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        StoredObject stored = MixedStored();
        if (c.change) {
            c.change(stored);
        }
        std::vector<std::uint8_t> bytes = EncodeObject(stored);
        if (c.corrupt) {
            c.corrupt(bytes);
        }
        EXPECT_EQ(library.ReadObject(Write(bytes).c_str()), 0);
        EXPECT_EQ(library.objectCount, 0u);
        ++expectedLines;
        std::vector<std::string> errors = log.Errors();
        // Must stop the test on a mismatch, since back() on an empty list is undefined.
        ASSERT_EQ(errors.size(), expectedLines);
        EXPECT_EQ(errors.back(), "ERROR 0006: Cannot load object");
    }
    // The untouched file loads, so each row failed for its own change.
    EXPECT_NE(library.ReadObject(Write(EncodeObject(MixedStored())).c_str()), 0);
    EXPECT_EQ(library.objectCount, 1u);
}

TEST_F(ObjectReadTest, EveryShortenedFileIsRefused) {
    std::vector<std::uint8_t> bytes = EncodeObject(MixedStored());
    // Runs from the empty file to one byte short of the whole, so there are exactly bytes.size()
    // refusals, and the same number of log lines is expected below.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::vector<std::uint8_t> cut(bytes.begin(),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(library.ReadObject(Write(cut).c_str()), 0)
            << "cut at " << length << " of " << bytes.size();
    }
    EXPECT_EQ(log.Errors().size(), bytes.size());
    EXPECT_EQ(library.objectCount, 0u);
}

TEST_F(ObjectReadTest, MissingFilesAndFoldersAreRefused) {
    std::filesystem::create_directory(folder.Path() / "folder.qvm");
    EXPECT_EQ(library.ReadObject(folder.File("absent.qvm").c_str()), 0);
    EXPECT_EQ(library.ReadObject(folder.File("folder.qvm").c_str()), 0);
    // A null path counts as a third ordinary failure, with the same message as the absent file and
    // the directory.
    EXPECT_EQ(library.ReadObject(nullptr), 0);
    EXPECT_EQ(log.Errors(), std::vector<std::string>(3, "ERROR 0006: Cannot load object"));
}

TEST_F(ObjectReadTest, KeepsEveryFieldAndTheEncodedBlocks) {
    StoredObject stored = MixedStored();
    std::vector<std::uint8_t> bytes = EncodeObject(stored);
    bytes.insert(bytes.end(), {'M', 'O', 'R', 'E'});  // nothing is read after division 3
    ASSERT_NE(library.ReadObject(Write(bytes).c_str()), 0);
    ASSERT_EQ(library.objectCount, 1u);
    const BoardObject& object = *library.objects[0];
    EXPECT_EQ(object.name, u"Mixed");
    EXPECT_EQ(object.pointCount, 10u);
    EXPECT_EQ(object.pointData, stored.pointBlock);
    EXPECT_EQ(object.pointSize, stored.pointBlock.size());
    // Rows are divisions, columns the sets for 3, 4, 5 and 6 corners. Change this table together
    // with MixedMesh.
    const std::uint32_t counts[4][4] = {{0, 6, 0, 0}, {1, 1, 1, 1}, {0, 6, 0, 0}, {1, 0, 0, 1}};
    for (std::uint32_t d = 0; d < 4; ++d) {
        for (std::uint32_t s = 0; s < 4; ++s) {
            SCOPED_TRACE("division " + std::to_string(d) + " set " + std::to_string(s));
            EXPECT_EQ(object.SetCount(d, s), counts[d][s]);
            EXPECT_EQ(object.SetData(d, s), stored.divisions[d].sets[s].block);
            EXPECT_EQ(object.SetSize(d, s), stored.divisions[d].sets[s].block.size());
        }
    }
    EXPECT_TRUE(log.Errors().empty());
}

// 255 is the highest codec the reader accepts; 256 is refused in the table of broken fields above.
// Reading only stores the number, so an unusual codec is no reason to refuse a file here.
TEST_F(ObjectReadTest, CodecsBelow256AreLeftForTheBuilder) {
    StoredObject stored = MixedStored();
    stored.pointCodec = 255;
    stored.divisions[2].codec = 17;
    ASSERT_NE(library.ReadObject(Write(EncodeObject(stored)).c_str()), 0);
    EXPECT_EQ(library.objects[0]->pointCodec, 255u);
    EXPECT_EQ(library.objects[0]->faceCodec[2], 17u);
}

TEST_F(ObjectReadTest, NameEndsAtItsFirstNulOrAfterItsBytes) {
    struct NameCase {
        std::vector<std::uint8_t> stored;
        std::u16string expected;
    };
    // Names are stored as 16-bit characters, low byte first: A9 03 is 0x03A9. A zero character
    // ends the name even when more bytes follow, so a leading one gives an empty name.
    const std::vector<NameCase> cases = {
        {{'C', 0, 'u', 0, 'b', 0, 'e', 0}, u"Cube"},
        {{'C', 0, 'u', 0, 0, 0, 'b', 0}, u"Cu"},
        {{'C', 0, 'u', 0, 'b', 0, 'e', 0, 0, 0}, u"Cube"},
        {{0, 0, 'x', 0}, u""},
        {{0xA9, 0x03, 0x3C, 0x00}, u"\u03A9<"},
        // An odd length keeps the last byte as the low half of a character.
        {{'A', 0, 'B'}, u"AB"},
    };
    for (const NameCase& c : cases) {
        StoredObject stored = MixedStored();
        stored.name = c.stored;
        std::string path = Write(EncodeObject(stored), "name.qvm");
        ASSERT_NE(library.ReadObject(path.c_str()), 0);
        // Objects from earlier rows stay in the library, so the newest is the last one, not
        // objects[0].
        EXPECT_EQ(library.objects[library.objectCount - 1]->name, c.expected);
    }
}

TEST_F(ObjectReadTest, DamagedFilesAreReadOrRefusedWithOneLineEach) {
    // Random bytes overwritten in a good file: whatever the reader keeps, the
    // builder either builds it or refuses it with exactly one line, and never
    // reads outside a block (the sanitizer build makes that visible).
    const std::vector<std::uint8_t> good = EncodeObject(MixedStored());
    std::size_t expectedLines = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The generator's sequence is fixed by the standard, so a seed named in a failure
        // reproduces the same damage.
        std::mt19937 random(seed);
        std::vector<std::uint8_t> bytes = good;
        for (std::uint32_t n = 1 + random() % 4; n > 0; --n) {
            // Since C++17 the right side is evaluated first, so the value is drawn before the
            // position. Splitting this line the other way round would change what every seed does.
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        std::uint32_t before = library.objectCount;
        // A full library could not take another object, and a good file would then look refused.
        // Emptying it restarts the count, so before must go back to 0 for the checks below.
        if (library.objectCount == MAX_OBJECTS) {
            library.Release();
            before = 0;
        }
        if (library.ReadObject(Write(bytes).c_str()) == 0) {
            ++expectedLines;
            ASSERT_EQ(library.objectCount, before);
        } else {
            ASSERT_EQ(library.objectCount, before + 1);
            for (std::uint32_t d = 0; d < 4; ++d) {
                // The object just read sits at index before. Each division is built separately, so
                // one accepted file can add up to four lines.
                if (library.Build(static_cast<std::int32_t>(before), d) == 0) {
                    ++expectedLines;
                } else {
                    ASSERT_EQ(library.board.cellCount, library.objects[before]->CellCount(d));
                }
            }
        }
        ASSERT_EQ(log.Errors().size(), expectedLines);
    }
}

}  // namespace
