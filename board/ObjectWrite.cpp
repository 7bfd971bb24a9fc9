/*
 * Builds the bytes of a board file and puts them on disk. StoreMesh groups a mesh's faces and
 * turns coordinates and ids into stored blocks, EncodeObject lays the parts out in the section
 * order that ReadOpenedObject expects, and WriteFileBytes saves the result. The steps share no
 * state; the caller hands the result of one to the next. EncodeObject writes its fields as given,
 * so the limits on points and corners are kept by StoreMesh alone.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "board/ObjectWriter.h"
#include "core/Constants.h"

namespace {

// Lowest byte first on any machine, as ObjectReader::Word expects: 0x01030000 goes out as 00 00 03
// 01.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

void PutBytes(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

// The prefix counts the raw bytes and not itself: 24 bytes of coordinates give a block of 28 with
// 24 in its first word. Empty input still gives 4 bytes.
std::vector<std::uint8_t> StoreBlock(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> block;
    block.reserve(raw.size() + 4);
    PutWord(block, static_cast<std::uint32_t>(raw.size()));
    PutBytes(block, raw);
    return block;
}

std::vector<std::uint8_t> NameBytes(const std::u16string& name) {
    std::vector<std::uint8_t> bytes;
    for (char16_t c : name) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return bytes;
}

bool StoreMesh(const BoardMesh& mesh, StoredObject& stored, std::string* error) {
    // Tested before stored is reset, so this refusal leaves the caller's object alone, while a bad
    // face further down leaves it partly filled.
    if (mesh.points.size() > MAX_VERTICES) {
        if (error != nullptr) {
            *error = std::to_string(mesh.points.size()) + " points, at most " +
                     std::to_string(MAX_VERTICES);
        }
        return false;
    }
    stored = StoredObject{};
    stored.name = NameBytes(mesh.name);
    stored.pointCount = static_cast<std::uint32_t>(mesh.points.size());
    std::vector<std::uint8_t> raw;
    for (const auto& point : mesh.points) {
        for (float coordinate : point) {
            std::uint32_t bits;
            // Copies the float's bit pattern instead of converting its value, so 1.0f is stored as
            // 00 00 80 3F. One point takes 12 raw bytes.
            std::memcpy(&bits, &coordinate, sizeof bits);
            PutWord(raw, bits);
        }
    }
    stored.pointBlock = StoreBlock(raw);
    for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
        std::vector<std::uint8_t> sets[FACE_SET_COUNT];
        for (const StoredFace& face : mesh.divisions[d]) {
            if (face.size() < 3 || face.size() > 6) {
                if (error != nullptr) {
                    *error = "a face of division " + std::to_string(d) + " has " +
                             std::to_string(face.size()) + " corners; faces have 3 to 6";
                }
                return false;
            }
            // The check above keeps this index within 0 to 3: a face of 4 corners goes to set 1
            // and adds 8 bytes.
            auto& set = sets[face.size() - 3];
            for (std::uint16_t id : face) {
                set.push_back(static_cast<std::uint8_t>(id & 0xFF));
                set.push_back(static_cast<std::uint8_t>(id >> 8));
            }
            ++stored.divisions[d].sets[face.size() - 3].count;
        }
        for (std::uint32_t s = 0; s < FACE_SET_COUNT; ++s) {
            // StoreBlock would turn an empty set into 4 bytes, and ReadFaceSet refuses a size of 4
            // beside a count of 0. Skipping it leaves both words 0.
            if (stored.divisions[d].sets[s].count != 0) {
                stored.divisions[d].sets[s].block = StoreBlock(sets[s]);
            }
        }
    }
    return true;
}

std::vector<std::uint8_t> EncodeObject(const StoredObject& stored) {
    static constexpr std::string_view SET_TAGS[FACE_SET_COUNT] = {"TRIA", "QUAD", "PENT", "HEXA"};
    std::vector<std::uint8_t> out;
    PutTag(out, "MINE");
    PutWord(out, stored.headerLength);
    PutWord(out, stored.version);
    PutTag(out, "MINE");
    PutWord(out, static_cast<std::uint32_t>(stored.name.size()));
    PutBytes(out, stored.name);

    // The word after each section tag is ignored by readers; ours holds the
    // byte length of the rest of the section.
    PutTag(out, "VRTX");
    // The 12 covers the codec, count and size words, so a block of 28 bytes gives 40.
    PutWord(out, static_cast<std::uint32_t>(12 + stored.pointBlock.size()));
    PutWord(out, stored.pointCodec);
    PutWord(out, stored.pointCount);
    PutWord(out, static_cast<std::uint32_t>(stored.pointBlock.size()));
    PutBytes(out, stored.pointBlock);
    for (const StoredDivision& division : stored.divisions) {
        // Starts with the codec word; each set then adds 12 for its tag, count and size, plus its
        // block. Four empty sets give 4 + 4 * 12 = 52.
        std::uint32_t length = 4;
        for (const StoredFaceSet& set : division.sets) {
            length += static_cast<std::uint32_t>(12 + set.block.size());
        }
        PutTag(out, "FACE");
        PutWord(out, length);
        PutWord(out, division.codec);
        for (std::uint32_t s = 0; s < FACE_SET_COUNT; ++s) {
            PutTag(out, SET_TAGS[s]);
            PutWord(out, division.sets[s].count);
            PutWord(out, static_cast<std::uint32_t>(division.sets[s].block.size()));
            PutBytes(out, division.sets[s].block);
        }
    }
    return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::string* error) {
    std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        if (error != nullptr) {
            *error = "cannot create " + partial + ": " + std::strerror(errno);
        }
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail to reach the disk only at this point.
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        if (error != nullptr) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
        }
        std::remove(partial.c_str());
        return false;
    }
    return true;
}
