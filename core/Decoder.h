#pragma once

#include <cstdint>

// Decodes one stored block of a board object. With no block it returns 0; with
// no destination it only reports the decoded size. A decoder never reads past
// blockSize bytes of its block.
using Decoder = std::uint32_t (*)(const std::uint8_t* block, std::uint32_t blockSize,
                                  std::uint8_t* destination);

inline constexpr std::uint32_t DECODER_SLOTS = 256;
