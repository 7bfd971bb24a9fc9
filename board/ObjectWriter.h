#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardObject.h"

using StoredFace = std::vector<std::uint16_t>;

// A board object as shapes are made: one point list and the faces of each
// division in any mix of 3 to 6 corners. Storing it groups the faces by
// corner count, keeping their order within each group.
struct BoardMesh {
    std::u16string name;
    std::vector<std::array<float, 3>> points;
    std::vector<StoredFace> divisions[DIVISION_COUNT];
};

// The parts of an object file as they are written, blocks already encoded.
// Tests change one field to make a file broken in one place.
struct StoredFaceSet {
    std::uint32_t count = 0;
    std::vector<std::uint8_t> block;
};
struct StoredDivision {
    std::uint32_t codec = 0;
    StoredFaceSet sets[FACE_SET_COUNT];
};
struct StoredObject {
    std::uint32_t headerLength = 4;
    std::uint32_t version = OBJECT_VERSION;
    std::vector<std::uint8_t> name;  // UTF-16LE as stored, without a terminator
    std::uint32_t pointCodec = 0;
    std::uint32_t pointCount = 0;
    std::vector<std::uint8_t> pointBlock;
    StoredDivision divisions[DIVISION_COUNT];
};

// A block in codec 0: its length, then the bytes.
std::vector<std::uint8_t> StoreBlock(const std::vector<std::uint8_t>& raw);
std::vector<std::uint8_t> NameBytes(const std::u16string& name);

// False, with the reason, for a face outside 3 to 6 corners or more points
// than 16-bit ids can name.
bool StoreMesh(const BoardMesh& mesh, StoredObject& stored, std::string* error = nullptr);
std::vector<std::uint8_t> EncodeObject(const StoredObject& stored);

// Writes beside the target and renames, so a failed write leaves no half file.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::string* error = nullptr);
