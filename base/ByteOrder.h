#pragma once

#include <cstdint>

// The program's files store their words low byte first.
inline std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
           (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
}

inline std::uint64_t LittleEndian64(const std::uint8_t* bytes) {
    return std::uint64_t{LittleEndian32(bytes)} | (std::uint64_t{LittleEndian32(bytes + 4)} << 32);
}

// The other way: a word stored low byte first into count bytes.
inline void StoreLittleEndian(std::uint64_t value, std::uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}
