#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t DIVISION_COUNT = 4;
// The four face sets of a division, in file and cell order.
inline constexpr std::uint32_t FACE_SET_COUNT = 4;
inline constexpr std::uint32_t OBJECT_VERSION = 0x01030000u;

// One board object as read from its file. The blocks stay encoded until a
// board is built from the object; an empty face set has no block at all.
struct BoardObject {
    std::u16string name;
    std::uint32_t pointCount = 0;
    std::uint32_t triangleCount[DIVISION_COUNT] = {};
    std::uint32_t quadCount[DIVISION_COUNT] = {};
    std::uint32_t pentagonCount[DIVISION_COUNT] = {};
    std::uint32_t hexagonCount[DIVISION_COUNT] = {};
    std::uint32_t pointCodec = 0;
    std::uint32_t faceCodec[DIVISION_COUNT] = {};
    std::uint32_t pointSize = 0;
    std::uint32_t triangleSize[DIVISION_COUNT] = {};
    std::uint32_t quadSize[DIVISION_COUNT] = {};
    std::uint32_t pentagonSize[DIVISION_COUNT] = {};
    std::uint32_t hexagonSize[DIVISION_COUNT] = {};
    std::vector<std::uint8_t> pointData;
    std::vector<std::uint8_t> triangleData[DIVISION_COUNT];
    std::vector<std::uint8_t> quadData[DIVISION_COUNT];
    std::vector<std::uint8_t> pentagonData[DIVISION_COUNT];
    std::vector<std::uint8_t> hexagonData[DIVISION_COUNT];

    // Face set s (0 triangles .. 3 hexagons) of division d, for code that
    // treats the four sets alike.
    std::uint32_t& SetCount(std::uint32_t d, std::uint32_t s);
    std::uint32_t SetCount(std::uint32_t d, std::uint32_t s) const;
    std::uint32_t& SetSize(std::uint32_t d, std::uint32_t s);
    std::uint32_t SetSize(std::uint32_t d, std::uint32_t s) const;
    std::vector<std::uint8_t>& SetData(std::uint32_t d, std::uint32_t s);
    const std::vector<std::uint8_t>& SetData(std::uint32_t d, std::uint32_t s) const;
    std::uint32_t CellCount(std::uint32_t d) const;
};

// Corners of a face in set s: 3, 4, 5 or 6.
inline constexpr std::uint32_t SetCorners(std::uint32_t set) {
    return set + 3;
}
