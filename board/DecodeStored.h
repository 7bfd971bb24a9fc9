#pragma once

#include <cstdint>

// Codec 0: a u32 length N followed by N bytes, copied as they stand. A length
// larger than the bytes that follow it inside the block is refused (0).
std::uint32_t DecodeStored(const std::uint8_t* block, std::uint32_t blockSize,
                           std::uint8_t* destination);
