#include "tools/art/Backgrounds.h"

#include "tools/art/ArtCommon.h"

#include <algorithm>
#include <array>
#include <functional>

namespace art {

namespace {

constexpr double PERIOD = 98.0;
constexpr double BORDER = 1.0;  // texel coordinate of the face border
constexpr double PI = 3.14159265358979323846;

double Wrap(double v) {
    v = std::fmod(v, PERIOD);
    if (v < -PERIOD / 2) {
        v += PERIOD;
    } else if (v >= PERIOD / 2) {
        v -= PERIOD;
    }
    return v;
}

// Value noise on an n x n lattice that repeats every 98 texels, interpolated
// with Catmull-Rom so that on a lattice line only that line's values count.
// Lattice line 0 lies on the face border, and its values along x equal those
// along y: the field is then the same on the bottom border as on the left one.
class ValueNoise {
  public:
    ValueNoise(int cells, Rng& rng) : n(cells), values(static_cast<std::size_t>(cells * cells)) {
        for (double& v : values) {
            v = rng.Range(-1.0, 1.0);
        }
        for (int i = 1; i < n; ++i) {
            Value(0, i) = Value(i, 0);
        }
    }

    double At(double x, double y) const {
        const double u = (x - BORDER) / PERIOD * n;
        const double v = (y - BORDER) / PERIOD * n;
        const int i0 = static_cast<int>(std::floor(u));
        const int j0 = static_cast<int>(std::floor(v));
        const std::array<double, 4> wu = Weights(u - i0);
        const std::array<double, 4> wv = Weights(v - j0);
        std::array<int, 4> columns{}, rows{};
        for (std::size_t k = 0; k < 4; ++k) {
            columns[k] = Mod(i0 - 1 + static_cast<int>(k)) * n;
            rows[k] = Mod(j0 - 1 + static_cast<int>(k));
        }
        double sum = 0.0;
        for (std::size_t b = 0; b < 4; ++b) {
            double line = 0.0;
            for (std::size_t a = 0; a < 4; ++a) {
                line += wu[a] * values[static_cast<std::size_t>(columns[a] + rows[b])];
            }
            sum += wv[b] * line;
        }
        return sum;
    }

  private:
    static std::array<double, 4> Weights(double f) {
        const double f2 = f * f;
        const double f3 = f2 * f;
        return {(-f3 + 2 * f2 - f) / 2, (3 * f3 - 5 * f2 + 2) / 2, (-3 * f3 + 4 * f2 + f) / 2,
                (f3 - f2) / 2};
    }
    double& Value(int i, int j) { return values[static_cast<std::size_t>(Mod(i) * n + Mod(j))]; }
    int Mod(int i) const { return ((i % n) + n) % n; }

    int n;
    std::vector<double> values;
};

// Gradient noise, smoother to look at than value noise but a little livelier
// across its lattice lines, the border among them; used where stars hide that.
// It repeats every 98 texels, with lattice line 0 on the face border. On a lattice line only the
// gradient component along the line counts, so when the x components along row 0 equal the y
// components down column 0, the field is the same on the bottom border as on the left one.
class GradientNoise {
  public:
    GradientNoise(int cells, Rng& rng)
        : n(cells), gradients(static_cast<std::size_t>(cells * cells)) {
        for (Gradient& g : gradients) {
            const double angle = rng.Range(0.0, 2.0 * PI);
            g = {std::cos(angle), std::sin(angle)};
        }
        const double corner = rng.Unit() < 0.5 ? -std::sqrt(0.5) : std::sqrt(0.5);
        At(0, 0) = {corner, corner};
        for (int i = 1; i < n; ++i) {
            const double along = At(i, 0).x;
            const double rest = std::sqrt(std::max(0.0, 1.0 - along * along));
            At(0, i) = {rng.Unit() < 0.5 ? -rest : rest, along};
        }
    }

    double At(double x, double y) const {
        const double u = (x - BORDER) / PERIOD * n;
        const double v = (y - BORDER) / PERIOD * n;
        const int i0 = static_cast<int>(std::floor(u));
        const int j0 = static_cast<int>(std::floor(v));
        const double fu = u - i0;
        const double fv = v - j0;
        const auto corner = [&](int di, int dj) {
            const Gradient& g = At(i0 + di, j0 + dj);
            return g.x * (fu - di) + g.y * (fv - dj);
        };
        const double wu = Fade(fu);
        const double wv = Fade(fv);
        return Mix(Mix(corner(0, 0), corner(1, 0), wu), Mix(corner(0, 1), corner(1, 1), wu), wv);
    }

  private:
    struct Gradient {
        double x, y;
    };
    static double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    Gradient& At(int i, int j) { return gradients[static_cast<std::size_t>(Mod(i) * n + Mod(j))]; }
    const Gradient& At(int i, int j) const {
        return gradients[static_cast<std::size_t>(Mod(i) * n + Mod(j))];
    }
    int Mod(int i) const { return ((i % n) + n) % n; }

    int n;
    std::vector<Gradient> gradients;
};

// Sum of octaves, scaled to 0..1 over the picture.
template <typename Noise>
class Fractal {
  public:
    Fractal(std::uint64_t seed, int firstCells, int octaves, double gain = 0.5) {
        Rng rng(seed);
        double amplitude = 1.0;
        int cells = firstCells;
        for (int k = 0; k < octaves; ++k) {
            layers.emplace_back(cells, rng);
            amplitudes.push_back(amplitude);
            amplitude *= gain;
            cells *= 2;
        }
        double low = 1e9;
        double high = -1e9;
        for (int row = 0; row < BACKGROUND_SIZE; ++row) {
            for (int column = 0; column < BACKGROUND_SIZE; ++column) {
                const double v = Raw(column + 0.5, row + 0.5);
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        offset = low;
        scale = high > low ? 1.0 / (high - low) : 1.0;
    }

    double At(double x, double y) const { return Clamp((Raw(x, y) - offset) * scale, 0.0, 1.0); }

  private:
    double Raw(double x, double y) const {
        double sum = 0.0;
        for (std::size_t k = 0; k < layers.size(); ++k) {
            sum += amplitudes[k] * layers[k].At(x, y);
        }
        return sum;
    }

    std::vector<Noise> layers;
    std::vector<double> amplitudes;
    double offset = 0.0;
    double scale = 1.0;
};

struct Star {
    double x, y, brightness, radius;
};

// Stars scattered over one period. A star close to the bottom border line gets
// a twin mirrored on the diagonal, and stars that land close to the left border
// by chance are dropped, so that both borders show the same stars.
std::vector<Star> ScatterStars(std::uint64_t seed, int count, double reach) {
    Rng rng(seed);
    std::vector<Star> stars;
    for (int k = 0; k < count; ++k) {
        Star star{rng.Range(BORDER, BORDER + PERIOD), rng.Range(BORDER, BORDER + PERIOD), 0.0, 0.0};
        const double size = rng.Unit();
        star.brightness = 0.25 + 0.75 * size * size;
        star.radius = 0.55 + 0.35 * size;
        if (rng.Unit() < 0.06) {
            star.brightness = 1.0;
            star.radius = 1.1;
        }
        const bool nearBottom = std::abs(Wrap(star.y - BORDER)) < reach;
        const bool nearLeft = std::abs(Wrap(star.x - BORDER)) < reach;
        if (nearBottom) {
            stars.push_back(star);
            stars.push_back({star.y, star.x, star.brightness, star.radius});
        } else if (!nearLeft) {
            stars.push_back(star);
        }
    }
    return stars;
}

double StarLight(const std::vector<Star>& stars, double x, double y) {
    double light = 0.0;
    for (const Star& star : stars) {
        const double dx = Wrap(x - star.x);
        const double dy = Wrap(y - star.y);
        const double d2 = dx * dx + dy * dy;
        if (d2 > 40.0) {
            continue;
        }
        const double core = std::exp(-d2 / (2.0 * star.radius * star.radius));
        const double glow = star.radius > 1.0 ? 0.18 * std::exp(-d2 / 8.0) : 0.0;
        light += star.brightness * (core + glow);
    }
    return light;
}

using Shader = std::function<Colour(double x, double y)>;

// Texel (column, file row) covers [column, column + 1] x [row, row + 1]; the
// file's first row is the bottom of the picture, and the image is kept top
// row first. Each texel averages 3 x 3 samples, so thin veins stay smooth.
QImage Render(const Shader& shade) {
    constexpr int SAMPLES = 3;
    QImage image(BACKGROUND_SIZE, BACKGROUND_SIZE, QImage::Format_RGB32);
    for (int row = 0; row < BACKGROUND_SIZE; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(BACKGROUND_SIZE - 1 - row));
        for (int column = 0; column < BACKGROUND_SIZE; ++column) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const Colour c =
                        shade(column + (sx + 0.5) / SAMPLES, row + (sy + 0.5) / SAMPLES);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            constexpr double n = SAMPLES * SAMPLES;
            line[column] = qRgb(ToByte(sum.r / n), ToByte(sum.g / n), ToByte(sum.b / n));
        }
    }
    return image;
}

Colour Add(Colour a, Colour b, double t) {
    return {a.r + b.r * t, a.g + b.g * t, a.b + b.b * t};
}

// Coordinates measured from the border, for patterns built from x + y, which
// stays the same when the picture is mirrored on its diagonal.
double Diagonal(double x, double y) {
    return (x - BORDER) + (y - BORDER);
}

QImage DeepSpace() {
    const Fractal<GradientNoise> nebula(101, 3, 5, 0.55);
    const Fractal<GradientNoise> veil(202, 2, 5, 0.6);
    const Fractal<GradientNoise> dust(303, 4, 4, 0.5);
    const std::vector<Star> stars = ScatterStars(404, 110, 7.0);
    return Render([&](double x, double y) {
        Colour c{4, 6, 16};
        const double cloud = SmoothStep(0.38, 0.95, nebula.At(x, y));
        c = Mix(c, Colour{38, 30, 92}, cloud);
        c = Add(c, Colour{95, 40, 100}, SmoothStep(0.62, 1.0, nebula.At(x, y)) * 0.8);
        c = Add(c, Colour{8, 52, 70}, SmoothStep(0.5, 0.95, veil.At(x, y)));
        c = Mix(c, Colour{3, 4, 10}, 0.55 * SmoothStep(0.55, 0.9, dust.At(x, y)));
        const double light = std::min(1.0, StarLight(stars, x, y));
        return Mix(c, Colour{235, 238, 255}, light);
    });
}

QImage GreenMarble() {
    const Fractal<ValueNoise> body(505, 3, 5, 0.55);
    const Fractal<ValueNoise> swirl(606, 2, 4, 0.5);
    const Fractal<ValueNoise> fine(707, 4, 4, 0.5);
    return Render([&](double x, double y) {
        Colour c = Mix(Colour{10, 26, 21}, Colour{36, 68, 54}, body.At(x, y));
        const double wave =
            std::sin(2.0 * PI * 2.0 * Diagonal(x, y) / PERIOD + 7.0 * swirl.At(x, y));
        const double vein = 1.0 - SmoothStep(0.0, 0.16, std::abs(wave));
        const double thread = 1.0 - SmoothStep(0.0, 0.05, std::abs(fine.At(x, y) - 0.5));
        c = Mix(c, Colour{150, 172, 158}, 0.75 * vein * vein);
        c = Mix(c, Colour{96, 124, 108}, 0.55 * thread);
        return c;
    });
}

// Flat-sawn grain: growth rings running along the diagonal, bent by a slow
// field, with fine streaks that follow them.
QImage Walnut() {
    const Fractal<ValueNoise> bend(808, 2, 3, 0.45);
    const Fractal<ValueNoise> figure(909, 3, 4, 0.5);
    const Fractal<ValueNoise> flecks(1010, 24, 2, 0.5);
    return Render([&](double x, double y) {
        const double growth =
            5.0 * Diagonal(x, y) / PERIOD + 1.5 * bend.At(x, y) + 0.25 * figure.At(x, y);
        const double ring = growth - std::floor(growth);
        const double late = SmoothStep(0.55, 0.9, ring) * (1.0 - SmoothStep(0.92, 1.0, ring));
        Colour c = Mix(Colour{104, 64, 36}, Colour{50, 29, 15}, late);
        c = Mix(c, Colour{64, 38, 20}, 0.18 * (0.5 + 0.5 * std::cos(2.0 * PI * 7.0 * growth)));
        c = Mix(c, Colour{124, 82, 48}, 0.3 * SmoothStep(0.6, 1.0, figure.At(x, y)));
        c = Mix(c, Colour{34, 19, 9}, 0.35 * SmoothStep(0.72, 0.95, flecks.At(x, y)));
        return c;
    });
}

QImage DeepWater() {
    const Fractal<ValueNoise> depth(1111, 2, 4, 0.5);
    const Fractal<ValueNoise> ripplesA(1212, 4, 3, 0.45);
    const Fractal<ValueNoise> ripplesB(1313, 5, 3, 0.45);
    return Render([&](double x, double y) {
        Colour c = Mix(Colour{3, 18, 36}, Colour{10, 56, 82}, depth.At(x, y));
        const double a = 1.0 - std::abs(2.0 * ripplesA.At(x, y) - 1.0);
        const double b = 1.0 - std::abs(2.0 * ripplesB.At(x, y) - 1.0);
        const double caustic = std::pow(a, 6.0) + 0.7 * std::pow(b, 6.0);
        c = Add(c, Colour{50, 130, 140}, 0.55 * caustic);
        return c;
    });
}

QImage StormClouds() {
    const Fractal<ValueNoise> cloud(1414, 2, 6, 0.55);
    const Fractal<ValueNoise> shade(1515, 3, 4, 0.5);
    return Render([&](double x, double y) {
        const double v = cloud.At(x, y);
        Colour c = Mix(Colour{16, 19, 30}, Colour{86, 92, 112}, SmoothStep(0.2, 0.85, v));
        c = Mix(c, Colour{132, 138, 156}, 0.5 * SmoothStep(0.72, 0.98, v));
        c = Mix(c, Colour{10, 12, 20}, 0.45 * SmoothStep(0.5, 0.95, shade.At(x, y)));
        return c;
    });
}

// A plain weave of tows laid along the two diagonals. The tow index comes from
// rounding, and every profile across a tow is even, so mirroring the picture
// on its diagonal leaves the weave unchanged; 7 tows fit one period exactly.
QImage CarbonFibre() {
    constexpr double TOW = PERIOD / 7.0;
    const Fractal<ValueNoise> mottle(1616, 6, 3, 0.5);
    return Render([&](double x, double y) {
        const double p = ((x - BORDER) + (y - BORDER)) / TOW;
        const double q = ((x - BORDER) - (y - BORDER)) / TOW;
        const double i = std::round(p);
        const double j = std::round(q);
        const double fp = p - i;
        const double fq = q - j;
        const bool alongP = static_cast<long long>(i + j) % 2 == 0;
        const double across = alongP ? fq : fp;
        const double along = alongP ? fp : fq;
        // Flat tows with dark gaps, a little sag where a tow dives under the
        // next, fine fibres along each tow, and the sheen that makes the two
        // directions of a carbon weave read differently.
        const double body =
            SmoothStep(0.5, 0.36, std::abs(across)) * (0.8 + 0.2 * std::cos(PI * across));
        const double dip = 1.0 - 0.3 * std::pow(2.0 * std::abs(along), 3.0);
        const double strands = 0.88 + 0.12 * std::cos(2.0 * PI * 4.0 * across);
        const double sheen = alongP ? 1.0 : 0.5;
        const double v = body * dip * strands * sheen * (0.9 + 0.2 * mottle.At(x, y));
        return Mix(Colour{9, 9, 11}, Colour{92, 95, 104}, Clamp(v, 0.0, 1.0));
    });
}

}  // namespace

std::vector<Background> PaintBackgrounds() {
    return {
        {"quarvel.bmp", DeepSpace()},
        {"green-marble.bmp", GreenMarble()},
        {"walnut.bmp", Walnut()},
        {"deep-water.bmp", DeepWater()},
        {"storm-clouds.bmp", StormClouds()},
        {"carbon-fibre.bmp", CarbonFibre()},
    };
}

}  // namespace art
