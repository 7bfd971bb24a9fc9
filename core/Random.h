#pragma once

#include <cstdint>

// The C runtime's linear congruential generator, reproduced exactly so that
// every run deals the same sequence of layouts. It is never seeded.
class Random {
  public:
    std::int32_t Next() {
        state = state * 214013u + 2531011u;
        return static_cast<std::int32_t>((state >> 16) & 0x7FFFu);
    }
    std::uint32_t state = 1;
};
