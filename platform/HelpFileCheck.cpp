#include "platform/HelpFileCheck.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "base/RegularFile.h"

namespace {

// Header and directory layout of the format (all numbers little-endian).
constexpr std::size_t FILE_HEADER_V2 = 0x58;
constexpr std::size_t FILE_HEADER_V3 = 0x60;
constexpr std::size_t DIRECTORY_OFFSET_AT = 0x48;
constexpr std::size_t DIRECTORY_LENGTH_AT = 0x50;
constexpr std::size_t DATA_OFFSET_AT = 0x58;
constexpr std::size_t DIRECTORY_HEADER = 0x54;
constexpr std::size_t DIRECTORY_HEADER_LENGTH_AT = 0x08;
constexpr std::size_t PAGE_LENGTH_AT = 0x10;
constexpr std::size_t PAGE_HEADER = 0x14;
constexpr std::size_t FREE_SPACE_AT = 0x04;
constexpr std::size_t INDEX_PAGE_HEADER = 0x08;
constexpr std::uint32_t MAX_PAGE_LENGTH = 1u << 20;
constexpr std::uint64_t MAX_PATH_LENGTH = 512;
constexpr char CONTROL_DATA[] = "::DataSpace/Storage/MSCompressed/ControlData";
constexpr char RESET_TABLE[] =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
    "InstanceData/ResetTable";
// The library reads the control data into a buffer of this many bytes and
// needs the first 24 of them; the reset table's fixed part is 40 bytes.
constexpr std::uint64_t CONTROL_MIN = 0x18;
constexpr std::uint64_t CONTROL_MAX = 0x100;
constexpr std::uint64_t RESET_TABLE_MIN = 0x28;
// The window sizes LZX has: 2^15 to 2^21 bytes.
constexpr int LZX_WINDOW_BITS_MIN = 15;
constexpr int LZX_WINDOW_BITS_MAX = 21;

class Bytes {
  public:
    Bytes(const std::uint8_t* bytes, std::size_t count) : data(bytes), size(count) {}

    bool Has(std::uint64_t at, std::uint64_t length) const {
        return at <= size && length <= size - at;
    }
    std::uint32_t Word(std::size_t at) const { return LittleEndian32(data + at); }
    std::uint64_t Long(std::size_t at) const { return LittleEndian64(data + at); }
    bool Tag(std::size_t at, const char* tag) const { return std::memcmp(data + at, tag, 4) == 0; }

    // A variable-length number: seven bits a byte, most significant first,
    // the top bit set on every byte but the last. Nothing past `end`.
    std::optional<std::uint64_t> Number(std::size_t& at, std::size_t end) const {
        std::uint64_t value = 0;
        for (int count = 0; at < end && count < 10; ++count) {
            std::uint8_t byte = data[at++];
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }

    const std::uint8_t* data;
    std::size_t size;
};

bool SameName(const std::uint8_t* name, std::size_t length, const char* wanted) {
    // Compared as the library compares: without regard to ASCII case, up to
    // a NUL inside the stored name.
    std::size_t i = 0;
    for (; i < length && name[i] != 0; ++i) {
        unsigned char a = name[i];
        unsigned char b = static_cast<unsigned char>(wanted[i]);
        if (b == 0) {
            return false;
        }
        if (a >= 'A' && a <= 'Z')
            a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b) {
            return false;
        }
    }
    return wanted[i] == 0;
}

// Where an object of the uncompressed section lies in the file, when all of
// it is there.
std::optional<std::size_t> PlainObject(const Bytes& file, std::uint64_t dataOffset,
                                       std::uint64_t space, std::uint64_t start,
                                       std::uint64_t length) {
    if (space != 0 || start > UINT64_MAX - dataOffset || !file.Has(dataOffset + start, length)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(dataOffset + start);
}

// The library divides by half the window size when it sets up decompression,
// and by the number of blocks between resets whenever it decompresses, each
// in 32 bits as stored (a version 2 file counts both in units of 0x8000).
// Its decoder takes the window as the lowest set bit of that size and, for
// one outside the sizes LZX has, is left unmade and then used all the same.
bool UsableControlData(const Bytes& file, std::uint64_t dataOffset, std::uint64_t space,
                       std::uint64_t start, std::uint64_t length) {
    std::optional<std::size_t> at = PlainObject(file, dataOffset, space, start, length);
    if (!at || length < CONTROL_MIN || length > CONTROL_MAX) {
        return false;
    }
    std::uint32_t version = file.Word(*at + 8);
    std::uint32_t resetInterval = file.Word(*at + 12);
    std::uint32_t window = file.Word(*at + 16);
    std::uint32_t windowsPerReset = file.Word(*at + 20);
    if (version == 2) {
        resetInterval *= 0x8000u;
        window *= 0x8000u;
    }
    if (window / 2 == 0 || resetInterval / (window / 2) * windowsPerReset == 0) {
        return false;
    }
    const int windowBits = std::countr_zero(window);
    return windowBits >= LZX_WINDOW_BITS_MIN && windowBits <= LZX_WINDOW_BITS_MAX;
}

// Every read of compressed data divides by the table's block length, and
// sizes its buffers and copies by it cut to 32 bits. A block is decoded into
// one window, so none is longer than the largest.
bool UsableResetTable(const Bytes& file, std::uint64_t dataOffset, std::uint64_t space,
                      std::uint64_t start, std::uint64_t length) {
    std::optional<std::size_t> at = PlainObject(file, dataOffset, space, start, length);
    if (!at || length < RESET_TABLE_MIN) {
        return false;
    }
    const std::uint64_t blockLength = file.Long(*at + 0x20);
    return blockLength != 0 && blockLength <= std::uint64_t{1} << LZX_WINDOW_BITS_MAX;
}

// A listing page's entries: name, section, start and length, each number
// ending inside the page, and the control data and reset table sound.
bool UsableListingPage(const Bytes& file, std::size_t at, std::uint32_t pageLength,
                       std::uint64_t dataOffset) {
    std::uint32_t freeSpace = file.Word(at + FREE_SPACE_AT);
    if (freeSpace > pageLength - PAGE_HEADER) {
        return true;  // the library refuses this page before reading an entry
    }
    const std::size_t end = at + pageLength - freeSpace;
    std::size_t cursor = at + PAGE_HEADER;
    while (cursor < end) {
        std::optional<std::uint64_t> nameLength = file.Number(cursor, end);
        if (!nameLength) {
            return false;
        }
        if (*nameLength > MAX_PATH_LENGTH) {
            break;  // the library stops reading the page here
        }
        if (*nameLength > end - cursor) {
            return false;
        }
        const std::uint8_t* name = file.data + cursor;
        cursor += static_cast<std::size_t>(*nameLength);
        std::optional<std::uint64_t> space = file.Number(cursor, end);
        std::optional<std::uint64_t> start = space ? file.Number(cursor, end) : std::nullopt;
        std::optional<std::uint64_t> length = start ? file.Number(cursor, end) : std::nullopt;
        if (!length) {
            return false;
        }
        auto named = [&](const char* wanted) {
            return SameName(name, static_cast<std::size_t>(*nameLength), wanted);
        };
        if ((named(CONTROL_DATA) && !UsableControlData(file, dataOffset, *space, *start, *length)) ||
            (named(RESET_TABLE) && !UsableResetTable(file, dataOffset, *space, *start, *length))) {
            return false;
        }
    }
    return true;
}

// The pages an index page sends a lookup on to, every entry's, each number
// ending inside the page; nothing when an entry runs past it.
std::optional<std::vector<std::int64_t>> IndexPageChildren(const Bytes& file, std::size_t at,
                                                           std::uint32_t pageLength) {
    std::vector<std::int64_t> children;
    std::uint32_t freeSpace = file.Word(at + FREE_SPACE_AT);
    if (freeSpace > pageLength - INDEX_PAGE_HEADER) {
        return children;  // the library reads no entry of this page
    }
    const std::size_t end = at + pageLength - freeSpace;
    std::size_t cursor = at + INDEX_PAGE_HEADER;
    while (cursor < end) {
        std::optional<std::uint64_t> nameLength = file.Number(cursor, end);
        if (!nameLength) {
            return std::nullopt;
        }
        if (*nameLength > MAX_PATH_LENGTH) {
            break;  // the library gives the lookup up here
        }
        if (*nameLength > end - cursor) {
            return std::nullopt;
        }
        cursor += static_cast<std::size_t>(*nameLength);
        std::optional<std::uint64_t> child = file.Number(cursor, end);
        if (!child) {
            return std::nullopt;
        }
        // Kept as the library keeps it: the low 32 bits, signed.
        children.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(*child)));
    }
    return children;
}

// A lookup walks from index page to index page until it reaches a listing
// page; the library never notices a walk that comes back to a page it has
// seen, and would go round for ever. The index of a sound file is a tree.
bool IndexHasNoLoop(const std::map<std::uint64_t, std::vector<std::int64_t>>& indexPages) {
    enum class Mark { Unseen, OnPath, Done };
    std::map<std::uint64_t, Mark> marks;
    for (const auto& [root, rootChildren] : indexPages) {
        if (marks[root] != Mark::Unseen) {
            continue;
        }
        // Depth first without recursion: a damaged file may nest deeply.
        std::vector<std::pair<std::uint64_t, std::size_t>> path{{root, 0}};
        marks[root] = Mark::OnPath;
        while (!path.empty()) {
            auto& [page, next] = path.back();
            const std::vector<std::int64_t>& children = indexPages.at(page);
            if (next == children.size()) {
                marks[page] = Mark::Done;
                path.pop_back();
                continue;
            }
            std::int64_t child = children[next++];
            if (child < 0 || !indexPages.contains(static_cast<std::uint64_t>(child))) {
                continue;  // a listing page, or one the library cannot fetch
            }
            Mark& mark = marks[static_cast<std::uint64_t>(child)];
            if (mark == Mark::OnPath) {
                return false;
            }
            if (mark == Mark::Unseen) {
                mark = Mark::OnPath;
                path.emplace_back(static_cast<std::uint64_t>(child), 0);
            }
        }
    }
    return true;
}

}  // namespace

bool IsUsableHelpData(const std::uint8_t* data, std::size_t size) {
    const Bytes file(data, size);
    if (!file.Has(0, FILE_HEADER_V2) || !file.Tag(0, "ITSF")) {
        return false;
    }
    std::uint32_t version = file.Word(4);
    if ((version != 2 && version != 3) || (version == 3 && !file.Has(0, FILE_HEADER_V3))) {
        return false;
    }
    std::uint64_t directory = file.Long(DIRECTORY_OFFSET_AT);
    if (!file.Has(directory, DIRECTORY_HEADER) ||
        !file.Tag(static_cast<std::size_t>(directory), "ITSP")) {
        return false;
    }
    auto header = static_cast<std::size_t>(directory);
    std::uint64_t dataOffset =
        version == 3 ? file.Long(DATA_OFFSET_AT) : directory + file.Long(DIRECTORY_LENGTH_AT);
    std::uint32_t pageLength = file.Word(header + PAGE_LENGTH_AT);
    std::uint64_t firstPage = directory + file.Word(header + DIRECTORY_HEADER_LENGTH_AT);
    if (pageLength <= PAGE_HEADER || pageLength > MAX_PAGE_LENGTH) {
        return false;
    }

    // Every page the library could be sent to lies at a whole number of
    // pages from the first; each listing and index page among them is read
    // as it would.
    std::map<std::uint64_t, std::vector<std::int64_t>> indexPages;
    for (std::uint64_t page = firstPage; file.Has(page, pageLength); page += pageLength) {
        auto at = static_cast<std::size_t>(page);
        if (file.Tag(at, "PMGL")) {
            if (!UsableListingPage(file, at, pageLength, dataOffset)) {
                return false;
            }
        } else if (file.Tag(at, "PMGI")) {
            std::optional<std::vector<std::int64_t>> children =
                IndexPageChildren(file, at, pageLength);
            if (!children) {
                return false;
            }
            indexPages[(page - firstPage) / pageLength] = std::move(*children);
        }
    }
    return IndexHasNoLoop(indexPages);
}

bool IsUsableHelpFile(RegularFile& file) {
    if (!file.IsOpen() || file.Size() > SIZE_MAX || !file.Seek(0)) {
        return false;
    }
    std::vector<std::uint8_t> content;
    try {
        content.resize(static_cast<std::size_t>(file.Size()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return file.ReadExactly(content.data(), content.size()) &&
           IsUsableHelpData(content.data(), content.size());
}
