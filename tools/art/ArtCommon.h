#pragma once

#include <QImage>

#include <cmath>
#include <cstdint>
#include <string>

namespace art {

// A small deterministic generator, so that every build produces the same art.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double low, double high) { return low + (high - low) * Unit(); }

  private:
    std::uint64_t state;
};

inline double Clamp(double v, double low, double high) {
    return v < low ? low : (v > high ? high : v);
}

inline double SmoothStep(double edge0, double edge1, double v) {
    const double t = Clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

inline double Mix(double a, double b, double t) {
    return a + (b - a) * t;
}

struct Colour {
    double r, g, b;
};

inline Colour Mix(Colour a, Colour b, double t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)};
}

inline int ToByte(double v) {
    return static_cast<int>(std::lround(Clamp(v, 0.0, 255.0)));
}

// Writes a 24-bit bottom-up Windows bitmap (the two classic headers, 54 bytes,
// then the rows padded to four bytes). The image's top row is stored last.
bool WriteBitmap24(const std::string& path, const QImage& image);

// Writes bytes to a file, creating the folders above it; false on any failure.
bool WriteBytes(const std::string& path, const void* data, std::size_t size);

bool MakeFoldersFor(const std::string& path);

}  // namespace art
