#include "board/BoardObject.h"

std::uint32_t& BoardObject::SetCount(std::uint32_t d, std::uint32_t s) {
    switch (s) {
        case 0:
            return triangleCount[d];
        case 1:
            return quadCount[d];
        case 2:
            return pentagonCount[d];
        default:
            return hexagonCount[d];
    }
}

std::uint32_t BoardObject::SetCount(std::uint32_t d, std::uint32_t s) const {
    return const_cast<BoardObject*>(this)->SetCount(d, s);
}

std::uint32_t& BoardObject::SetSize(std::uint32_t d, std::uint32_t s) {
    switch (s) {
        case 0:
            return triangleSize[d];
        case 1:
            return quadSize[d];
        case 2:
            return pentagonSize[d];
        default:
            return hexagonSize[d];
    }
}

std::uint32_t BoardObject::SetSize(std::uint32_t d, std::uint32_t s) const {
    return const_cast<BoardObject*>(this)->SetSize(d, s);
}

std::vector<std::uint8_t>& BoardObject::SetData(std::uint32_t d, std::uint32_t s) {
    switch (s) {
        case 0:
            return triangleData[d];
        case 1:
            return quadData[d];
        case 2:
            return pentagonData[d];
        default:
            return hexagonData[d];
    }
}

const std::vector<std::uint8_t>& BoardObject::SetData(std::uint32_t d, std::uint32_t s) const {
    return const_cast<BoardObject*>(this)->SetData(d, s);
}

std::uint32_t BoardObject::CellCount(std::uint32_t d) const {
    std::uint64_t total =
        std::uint64_t{triangleCount[d]} + quadCount[d] + pentagonCount[d] + hexagonCount[d];
    return total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(total);
}
