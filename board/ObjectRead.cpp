/*
 * Turns a board file into a BoardObject and adds it to the library. ReadObject, which Load calls
 * for each name it found, checks for a free slot, then goes through ReadObjectFileWithin to
 * OpenObjectFile and ReadOpenedObject. The latter takes the sections in their fixed order through
 * one ObjectReader, which tracks the unread bytes, so a step added or moved there shifts
 * everything read after it. Point and face blocks are kept encoded as stored. A failure comes back
 * as a refusal, with a reason text where the caller asked for one, and the object may then be half
 * filled and is to be discarded.
 */
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/ByteOrder.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/RegularFile.h"
#include "board/ObjectFile.h"
#include "board/ObjectLibrary.h"

namespace {

// Far above the finest subdivision of any board the 16-bit cell ids allow.
constexpr std::uint64_t MAX_OBJECT_FILE_BYTES = std::uint64_t{1} << 30;

// Delivers exactly the requested bytes or fails. Sizes are checked against
// what is left of the file before anything is allocated, so a stored length
// of 4 GB in a short file costs nothing.
class ObjectReader {
  public:
    explicit ObjectReader(RegularFile& opened) : file(opened), remaining(opened.Size()) {}

    bool Bytes(void* destination, std::uint32_t count) {
        // The length test comes first, so a request past the end fails without touching the file.
        // A failed read leaves remaining as it was; the callers here stop at the first failure.
        if (count > remaining || !file.ReadExactly(destination, count)) {
            return false;
        }
        remaining -= count;
        return true;
    }

    bool Word(std::uint32_t& value) {
        std::uint8_t b[4];
        if (!Bytes(b, 4)) {
            return false;
        }
        value = LittleEndian32(b);
        return true;
    }

    bool Tag(const char* expected) {
        char b[4];
        return Bytes(b, 4) && std::memcmp(b, expected, 4) == 0;
    }

    bool Block(std::vector<std::uint8_t>& block, std::uint32_t size) {
        if (size > remaining) {
            return false;
        }
        // The callers rule out a size of 0 beforehand, so there is always at least one byte to
        // read.
        block.resize(size);
        return Bytes(block.data(), size);
    }

  private:
    // Borrowed, so the RegularFile must outlive the reader.
    RegularFile& file;
    std::uint64_t remaining = 0;
};

// Returns false so that a caller can record the reason and give up in one statement. A null
// reason, as ReadObjectFileWithin passes, drops the text.
bool Fail(std::string* reason, const char* text) {
    if (reason != nullptr) {
        *reason = text;
    }
    return false;
}

bool ReadName(ObjectReader& in, BoardObject& object, std::uint32_t length, std::string* reason) {
    std::vector<std::uint8_t> bytes;
    if (!in.Block(bytes, length)) {
        return Fail(reason, "the file ends inside the name");
    }
    // L + 1 characters, so an odd length keeps its last byte as a half
    // character and a name without a NUL still ends.
    std::u16string name((length + 1u) / 2u + 1u, u'\0');
    for (std::uint32_t i = 0; i < length; ++i) {
        name[i / 2] = static_cast<char16_t>(name[i / 2] | (bytes[i] << ((i % 2) * 8)));
    }
    // The last unit is never written, so find meets a NUL there at the latest. Bytes 41 00 42 00
    // 43 fill four units, 'A', 'B', 'C' and 0, and the name is cut to "ABC"; a NUL inside the
    // stored name cuts it earlier.
    name.resize(std::min(name.find(u'\0'), name.size()));
    object.name = std::move(name);
    return true;
}

bool ReadFaceSet(ObjectReader& in, BoardObject& object, std::uint32_t d, std::uint32_t s,
                 std::string* reason) {
    // The index s is the corner count minus 3. EncodeObject writes the same tags in the same
    // order, so the two tables must change together.
    static constexpr const char* TAGS[FACE_SET_COUNT] = {"TRIA", "QUAD", "PENT", "HEXA"};
    if (!in.Tag(TAGS[s])) {
        return Fail(reason, "a face set tag is missing or wrong");
    }
    std::uint32_t& count = object.SetCount(d, s);
    std::uint32_t& size = object.SetSize(d, s);
    if (!in.Word(count) || !in.Word(size)) {
        return Fail(reason, "the file ends inside a face set");
    }
    // An empty set still has its tag and two zero words. A count of 5 with size 0 is refused, and
    // so is a count of 0 with size 4.
    if ((count == 0) != (size == 0)) {
        return Fail(reason, "a face set's count and size are not both zero or both non-zero");
    }
    if (size != 0 && !in.Block(object.SetData(d, s), size)) {
        return Fail(reason, "the file ends inside a face block");
    }
    return true;
}

bool OpenObjectFile(RegularFile& file, const char* path, std::string* reason) {
    switch (file.Open(path, MAX_OBJECT_FILE_BYTES)) {
        case FileStatus::Read:
            return true;
        case FileStatus::NotRegular:
            return Fail(reason, "not a regular file");
        case FileStatus::TooLarge:
            return Fail(reason, "the file is larger than any board");
        default:
            return Fail(reason, "the file cannot be opened");
    }
}

bool ReadOpenedObject(RegularFile& file, BoardObject& object, std::string* reason) {
    ObjectReader in(file);
    std::uint32_t value = 0;
    if (!in.Tag("MINE")) {
        return Fail(reason, "the first tag is not MINE");
    }
    if (!in.Word(value) || value != 4) {
        return Fail(reason, "the header length is not 4");
    }
    if (!in.Word(value) || value != OBJECT_VERSION) {
        return Fail(reason, "the format version is not 0x01030000");
    }
    if (!in.Tag("MINE")) {
        return Fail(reason, "the second tag is not MINE");
    }
    if (!in.Word(value) || value == 0) {
        return Fail(reason, "the name length is missing or 0");
    }
    if (!ReadName(in, object, value, reason)) {
        return false;
    }
    if (!in.Tag("VRTX")) {
        return Fail(reason, "the point tag VRTX is missing or wrong");
    }
    // The section length is read only to step past it; the block size further down decides how
    // much is taken.
    if (!in.Word(value)) {
        return Fail(reason, "the file ends inside the point header");
    }
    if (!in.Word(object.pointCodec) || object.pointCodec >= 256) {
        return Fail(reason, "the point codec is missing or 256 or more");
    }
    if (!in.Word(object.pointCount) || object.pointCount == 0) {
        return Fail(reason, "the point count is missing or 0");
    }
    if (!in.Word(object.pointSize) || object.pointSize == 0) {
        return Fail(reason, "the point block size is missing or 0");
    }
    if (!in.Block(object.pointData, object.pointSize)) {
        return Fail(reason, "the file ends inside the point block");
    }
    for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
        if (!in.Tag("FACE")) {
            return Fail(reason, "a division tag FACE is missing or wrong");
        }
        if (!in.Word(value)) {
            return Fail(reason, "the file ends inside a division header");
        }
        // Only the range is tested: 255 passes here, and 256 is refused.
        if (!in.Word(object.faceCodec[d]) || object.faceCodec[d] >= 256) {
            return Fail(reason, "a face codec is missing or 256 or more");
        }
        for (std::uint32_t s = 0; s < FACE_SET_COUNT; ++s) {
            if (!ReadFaceSet(in, object, d, s, reason)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool ReadObjectFile(const char* path, BoardObject& object, std::string* reason) {
    RegularFile file;
    // The && keeps the parser away from a file that did not open, and whichever half fails fills
    // in the reason.
    return OpenObjectFile(file, path, reason) && ReadOpenedObject(file, object, reason);
}

ObjectFileRead ReadObjectFileWithin(const char* path, BoardObject& object, std::uint64_t& budget) {
    RegularFile file;
    if (!OpenObjectFile(file, path, nullptr)) {
        return ObjectFileRead::Refused;
    }
    // The size of the opened file bounds every block read from it, so no
    // more than this is ever allocated for it.
    if (file.Size() > budget) {
        // The budget is left as it was, so a smaller file later in the list can still fit. A file
        // of exactly the remaining size is accepted and leaves 0.
        return ObjectFileRead::OverBudget;
    }
    // Charged before the contents are parsed, so a file that then proves malformed has still used
    // up its size.
    budget -= file.Size();
    return ReadOpenedObject(file, object, nullptr) ? ObjectFileRead::Read : ObjectFileRead::Refused;
}

int ObjectLibrary::ReadObject(const char* path) {
    // Tested before the file is opened, so a file met by a full library costs no budget.
    if (objectCount >= MAX_OBJECTS) {
        LogLine(LOG_LIBRARY_FULL);
        return 0;
    }
    auto object = std::make_unique<BoardObject>();
    switch (ReadObjectFileWithin(path, *object, budgetLeft)) {
        case ObjectFileRead::Read:
            break;
        case ObjectFileRead::OverBudget:
            LogLine(LOG_OBJECT_BUDGET);
            return 0;
        case ObjectFileRead::Refused:
            LogLine(LOG_CANNOT_LOAD_OBJECT);
            return 0;
    }
    // Reached only after a complete read, so the slots fill without gaps: if the second of three
    // files is refused, the third takes slot 1.
    objects[objectCount++] = std::move(object);
    return 1;
}
