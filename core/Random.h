#pragma once

#include <cstdint>
#include <random>

// The C runtime's linear congruential generator, reproduced exactly. The
// program seeds it once at start from the system's random source (or from
// --seed, to deal a reported sequence again); tests and tools set the state.
class Random {
  public:
    std::int32_t Next() {
        state = state * 214013u + 2531011u;
        return static_cast<std::int32_t>((state >> 16) & 0x7FFFu);
    }
    std::uint32_t state = 1;
};

// A seed from the system's random source.
inline std::uint32_t SystemSeed() {
    return std::random_device{}();
}
