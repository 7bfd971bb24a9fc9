// Runs the art generator into a temporary folder and checks what the game
// relies on: the texture file's layout, shapes that cover every polygon the
// renderer addresses, symbols that fit the badge, distinguishable digits,
// background bitmaps that the atlas can load and that join without seams on
// the background cube, the panel bitmap and the icon files.

#include "render/AtlasLayout.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int SHAPE_WIDTH = 400;
constexpr int SHAPE_HEIGHT = 100;
constexpr int TILE = 50;
constexpr std::size_t TILE_OFFSET = 40000;
constexpr std::size_t TILE_BYTES = TILE * TILE * 4;

int Byte(const std::string& data, std::size_t at) {
    return static_cast<unsigned char>(data[at]);
}

std::uint32_t Le32(const std::string& data, std::size_t at) {
    return static_cast<std::uint32_t>(Byte(data, at)) |
           static_cast<std::uint32_t>(Byte(data, at + 1)) << 8 |
           static_cast<std::uint32_t>(Byte(data, at + 2)) << 16 |
           static_cast<std::uint32_t>(Byte(data, at + 3)) << 24;
}

int Le16(const std::string& data, std::size_t at) {
    return Byte(data, at) | Byte(data, at + 1) << 8;
}

struct Rgb {
    double r, g, b;
};

// A 24-bit bottom-up bitmap as the atlas loader reads it; Pixel takes the
// file's row index (row 0 is the bottom of the picture).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::string data;
    std::size_t stride = 0;
    Rgb Pixel(int x, int fileRow) const {
        const std::size_t at =
            54 + static_cast<std::size_t>(fileRow) * stride + 3 * static_cast<std::size_t>(x);
        return {static_cast<double>(Byte(data, at + 2)), static_cast<double>(Byte(data, at + 1)),
                static_cast<double>(Byte(data, at))};
    }
};

// Checks the header fields a Windows bitmap of this kind must carry and
// returns the bitmap for further looks.
Bitmap ReadBitmap(const std::string& path, int width, int height) {
    Bitmap bitmap;
    bitmap.data = ReadWholeFile(path);
    bitmap.width = width;
    bitmap.height = height;
    bitmap.stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t expected = 54 + bitmap.stride * static_cast<std::size_t>(height);
    EXPECT_EQ(bitmap.data.size(), expected) << path;
    if (bitmap.data.size() != expected) {
        bitmap.width = bitmap.height = 0;
        return bitmap;
    }
    EXPECT_EQ(bitmap.data.substr(0, 2), "BM") << path;
    EXPECT_EQ(Le32(bitmap.data, 2), expected) << path;
    EXPECT_EQ(Le32(bitmap.data, 10), 54u) << path;
    EXPECT_EQ(Le32(bitmap.data, 14), 40u) << path;
    EXPECT_EQ(static_cast<int>(Le32(bitmap.data, 18)), width) << path;
    EXPECT_EQ(static_cast<std::int32_t>(Le32(bitmap.data, 22)), height)
        << path << " must be bottom-up";
    EXPECT_EQ(Le16(bitmap.data, 26), 1) << path;
    EXPECT_EQ(Le16(bitmap.data, 28), 24) << path;
    EXPECT_EQ(Le32(bitmap.data, 30), 0u) << path << " must be uncompressed";
    return bitmap;
}

class ArtOutput : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new TemporaryFolder();
        const std::string output = folder->Path().string();
        std::vector<std::string> arguments = {QUARVEL_ART_TOOL, output};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid_t child = 0;
        int status = -1;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
            waitpid(child, &status, 0);
        }
        toolStatus = status;
        texture = ReadWholeFile(folder->File("texture/texture.dat"));
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(WIFEXITED(toolStatus) && WEXITSTATUS(toolStatus) == 0)
            << "the generator failed";
        ASSERT_EQ(texture.size(), 150000u);
    }

    static int Grey(int x, int row) {
        return Byte(texture, static_cast<std::size_t>(row * SHAPE_WIDTH + x));
    }

    // Tile k in screen orientation: row 0 of a tile is the bottom of the symbol.
    struct TilePixel {
        int b, g, r, a;
    };
    static TilePixel TileAt(int k, int x, int fileRow) {
        const std::size_t at = TILE_OFFSET + TILE_BYTES * static_cast<std::size_t>(k) +
                               4 * static_cast<std::size_t>(fileRow * TILE + x);
        return {Byte(texture, at), Byte(texture, at + 1), Byte(texture, at + 2),
                Byte(texture, at + 3)};
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline int toolStatus = -1;
    static inline std::string texture;
};

// Distance of an image point inside a convex polygon given in texture
// coordinates (image row = t - 412), negative outside.
double InsideBy(std::span<const ShapeCorner> corners, double x, double y) {
    double area = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const ShapeCorner& a = corners[i];
        const ShapeCorner& b = corners[(i + 1) % corners.size()];
        area += a.s * (b.t - 412.0) - b.s * (a.t - 412.0);
    }
    double nearest = 1e9;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const double ax = corners[i].s, ay = corners[i].t - 412.0;
        const double bx = corners[(i + 1) % corners.size()].s,
                     by = corners[(i + 1) % corners.size()].t - 412.0;
        const double cross =
            ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / std::hypot(bx - ax, by - ay);
        nearest = std::min(nearest, area > 0 ? cross : -cross);
    }
    return nearest;
}

struct ShapeCase {
    const char* name;
    std::span<const ShapeCorner> corners;
};

const ShapeCase SHAPES[] = {
    {"triangle", TRIANGLE_CORNERS},
    {"quadrilateral", QUAD_CORNERS},
    {"pentagon", PENTAGON_CORNERS},
    {"hexagon", HEXAGON_CORNERS},
};

TEST_F(ArtOutput, EveryCellPolygonIsLitInsideWithADarkerOutline) {
    for (const ShapeCase& shape : SHAPES) {
        int checked = 0;
        int darkest = 255;
        double outlineSum = 0.0;
        int outlineCount = 0;
        for (int row = 0; row < SHAPE_HEIGHT; ++row) {
            for (int x = 0; x < SHAPE_WIDTH; ++x) {
                const double d = InsideBy(shape.corners, x + 0.5, row + 0.5);
                if (d >= 2.0) {
                    ++checked;
                    darkest = std::min(darkest, Grey(x, row));
                } else if (d >= 0.0 && d < 0.7) {
                    outlineSum += Grey(x, row);
                    ++outlineCount;
                }
            }
        }
        EXPECT_GT(checked, 2500) << shape.name;
        EXPECT_GE(darkest, 170) << shape.name << " has a dark hole inside";
        ASSERT_GT(outlineCount, 0) << shape.name;
        EXPECT_LT(outlineSum / outlineCount, 130.0) << shape.name << " has no visible outline";
    }
}

TEST_F(ArtOutput, EveryShapeStaysInsideItsBand) {
    // The rows past the last belong to the next band, in another colour: no
    // corner may reach them, and the image's first rows stay outline colour
    // where a tip would have hung over.
    for (const ShapeCase& shape : SHAPES) {
        for (const ShapeCorner& corner : shape.corners) {
            EXPECT_LE(corner.t, 511) << shape.name;
            EXPECT_GE(corner.t, 412) << shape.name;
        }
    }
    for (int row : {85, 90}) {
        EXPECT_GE(Grey(50, row), 170) << "the triangle's tip is lit at row " << row;
    }
    EXPECT_LT(Grey(50, 0), 100) << "nothing hangs over into the first row";
}

TEST_F(ArtOutput, BadgeBackdropIsEvenlyLight) {
    // Clear tile pixels show the middle of the quadrilateral (image rows 25 to
    // 74, columns 125 to 174), so it must be a calm light field.
    int low = 255, high = 0;
    for (int row = 25; row <= 74; ++row) {
        for (int x = 125; x <= 174; ++x) {
            low = std::min(low, Grey(x, row));
            high = std::max(high, Grey(x, row));
        }
    }
    EXPECT_GE(low, 230);
    EXPECT_LE(high - low, 20);
}

TEST_F(ArtOutput, SymbolsFitTheBadgeCircle) {
    for (int k = 0; k < 11; ++k) {
        int opaque = 0;
        for (int row = 0; row < TILE; ++row) {
            for (int x = 0; x < TILE; ++x) {
                const double distance = std::hypot(x + 0.5 - 25.0, row + 0.5 - 25.0);
                const int a = TileAt(k, x, row).a;
                if (distance > 24.0) {
                    EXPECT_EQ(a, 0) << "tile " << k << " at " << x << "," << row;
                } else if (a >= 200) {
                    ++opaque;
                }
            }
        }
        EXPECT_GE(opaque, 150) << "tile " << k << " is nearly empty";
    }
}

TEST_F(ArtOutput, FlagStandsUprightOnTheBadge) {
    // Rising tile rows go up on the screen: the red cloth must sit above the
    // dark base.
    constexpr int FLAG = 7;
    double redRows = 0.0, darkRows = 0.0;
    int red = 0, dark = 0;
    for (int row = 0; row < TILE; ++row) {
        for (int x = 0; x < TILE; ++x) {
            const TilePixel p = TileAt(FLAG, x, row);
            if (p.a < 250) {
                continue;
            }
            if (p.r > 180 && p.g < 90) {
                redRows += row;
                ++red;
            } else if (p.r < 60 && p.g < 60 && p.b < 60) {
                darkRows += row;
                ++dark;
            }
        }
    }
    ASSERT_GT(red, 30);
    ASSERT_GT(dark, 30);
    EXPECT_GT(redRows / red, 25.0);
    EXPECT_GT(redRows / red, darkRows / dark + 5.0);
}

// Colour science for the digit check: CIE L*a*b* (D65) and the Machado et al.
// simulations of full protanopia, deuteranopia and tritanopia in linear RGB.
double Linear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> Lab(const std::array<double, 3>& linear) {
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

using Matrix = std::array<std::array<double, 3>, 3>;
const Matrix NORMAL_SIGHT = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Matrix PROTANOPIA = {{{0.152286, 1.052583, -0.204868},
                            {0.114503, 0.786281, 0.099216},
                            {-0.003882, -0.048116, 1.051998}}};
const Matrix DEUTERANOPIA = {{{0.367322, 0.860646, -0.227968},
                              {0.280085, 0.672501, 0.047413},
                              {-0.011820, 0.042940, 0.968881}}};
const Matrix TRITANOPIA = {{{1.255528, -0.076749, -0.178779},
                            {-0.078411, 0.930809, 0.147602},
                            {0.004733, 0.691367, 0.303900}}};

std::array<double, 3> Seen(const Matrix& m, Rgb c) {
    const std::array<double, 3> in = {Linear(c.r), Linear(c.g), Linear(c.b)};
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    }
    return Lab(out);
}

TEST_F(ArtOutput, DigitColoursStayApartForEveryKindOfColourVision) {
    // The fill of a digit is its most frequent fully opaque colour.
    std::array<Rgb, 7> fills{};
    for (int k = 0; k < 7; ++k) {
        std::map<std::array<int, 3>, int> counts;
        for (int row = 0; row < TILE; ++row) {
            for (int x = 0; x < TILE; ++x) {
                const TilePixel p = TileAt(k, x, row);
                if (p.a == 255) {
                    ++counts[{p.r, p.g, p.b}];
                }
            }
        }
        ASSERT_FALSE(counts.empty()) << "digit " << k + 1;
        const auto most =
            std::max_element(counts.begin(), counts.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        fills[static_cast<std::size_t>(k)] = {static_cast<double>(most->first[0]),
                                              static_cast<double>(most->first[1]),
                                              static_cast<double>(most->first[2])};
        // Readable on the default white of an opened cell.
        EXPECT_LT(Seen(NORMAL_SIGHT, fills[static_cast<std::size_t>(k)])[0], 75.0)
            << "digit " << k + 1;
    }
    const struct {
        const char* name;
        const Matrix& matrix;
    } visions[] = {{"normal", NORMAL_SIGHT},
                   {"protanopia", PROTANOPIA},
                   {"deuteranopia", DEUTERANOPIA},
                   {"tritanopia", TRITANOPIA}};
    for (const auto& vision : visions) {
        for (std::size_t i = 0; i < 7; ++i) {
            for (std::size_t j = i + 1; j < 7; ++j) {
                const auto a = Seen(vision.matrix, fills[i]);
                const auto b = Seen(vision.matrix, fills[j]);
                const double difference = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
                EXPECT_GE(difference, 20.0)
                    << vision.name << ": digits " << i + 1 << " and " << j + 1;
            }
        }
    }
}

double Difference(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(ArtOutput, BackgroundsLoadAndJoinWithoutSeamsOnTheCube) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder->Path() / "texture")) {
        if (entry.path().extension() == ".bmp") {
            names.push_back(entry.path().filename().string());
        }
    }
    EXPECT_GE(names.size(), 6u);
    EXPECT_NE(std::find(names.begin(), names.end(), "quarvel.bmp"), names.end());
    for (const std::string& name : names) {
        EXPECT_LE(name.size(), 31u) << name;
        const Bitmap bitmap = ReadBitmap(folder->File("texture/" + name), 100, 100);
        if (bitmap.width == 0) {
            continue;
        }
        // Differences between neighbouring texels inside, the yardstick for a
        // join: across a seam the picture must not change more than inside.
        double inside = 0.0, brightness = 0.0;
        for (int row = 1; row < 99; ++row) {
            for (int x = 1; x < 98; ++x) {
                inside += Difference(bitmap.Pixel(x, row), bitmap.Pixel(x + 1, row)) +
                          Difference(bitmap.Pixel(row, x), bitmap.Pixel(row, x + 1));
                brightness += bitmap.Pixel(x, row).g;
            }
        }
        inside /= 2.0 * 98.0 * 97.0;
        brightness /= 98.0 * 97.0;
        EXPECT_LT(brightness, 120.0) << name << " is too bright to stay behind the board";

        // Opposite edges (the picture repeats), and the joins of the cube,
        // where a bottom or top row meets a left or right column running the
        // same way.
        enum Edge { BOTTOM, TOP, LEFT, RIGHT };
        const auto texel = [&bitmap](Edge edge, int t) {
            switch (edge) {
                case BOTTOM:
                    return bitmap.Pixel(t, 0);
                case TOP:
                    return bitmap.Pixel(t, 99);
                case LEFT:
                    return bitmap.Pixel(0, t);
                case RIGHT:
                    break;
            }
            return bitmap.Pixel(99, t);
        };
        const struct {
            const char* join;
            Edge a, b;
        } joins[] = {
            {"bottom-top", BOTTOM, TOP},   {"left-right", LEFT, RIGHT},
            {"bottom-left", BOTTOM, LEFT}, {"top-right", TOP, RIGHT},
            {"top-left", TOP, LEFT},       {"bottom-right", BOTTOM, RIGHT},
        };
        for (const auto& join : joins) {
            double across = 0.0;
            for (int t = 1; t < 99; ++t) {
                across += Difference(texel(join.a, t), texel(join.b, t));
            }
            across /= 98.0;
            EXPECT_LT(across, 2.0 * inside + 3.0)
                << name << ": seam at the " << join.join << " join";
        }
    }
}

TEST_F(ArtOutput, PanelBitmapHoldsTenDistinctDigitsAndFiveFaces) {
    const Bitmap panel = ReadBitmap(folder->File("resources/panel.bmp"), 190, 64);
    ASSERT_EQ(panel.width, 190);
    // y counts from the top, as the panel copies its blocks.
    const auto at = [&panel](int x, int y) { return panel.Pixel(x, 63 - y); };
    std::vector<std::vector<bool>> lit(10);
    for (int d = 0; d < 10; ++d) {
        int bright = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 19 * d; x < 19 * d + 19; ++x) {
                const Rgb p = at(x, y);
                const bool on = p.g >= 200 && p.r <= 120 && p.b <= 120;
                lit[static_cast<std::size_t>(d)].push_back(on);
                bright += on;
            }
        }
        EXPECT_GE(bright, 40) << "digit " << d;
        for (int e = 0; e < d; ++e) {
            EXPECT_NE(lit[static_cast<std::size_t>(d)], lit[static_cast<std::size_t>(e)])
                << "digits " << e << " and " << d << " look the same";
        }
    }
    // Lit segments: an 8 lights more than a 1.
    EXPECT_GT(std::count(lit[8].begin(), lit[8].end(), true),
              2 * std::count(lit[1].begin(), lit[1].end(), true));

    std::array<double, 5> faceBrightness{};
    std::vector<std::vector<double>> faces(5);
    for (int f = 0; f < 5; ++f) {
        for (int y = 32; y < 64; ++y) {
            for (int x = 32 * f; x < 32 * f + 32; ++x) {
                const Rgb p = at(x, y);
                faces[static_cast<std::size_t>(f)].push_back(p.r + p.g + p.b);
                faceBrightness[static_cast<std::size_t>(f)] += p.r + p.g + p.b;
            }
        }
        for (int e = 0; e < f; ++e) {
            EXPECT_NE(faces[static_cast<std::size_t>(f)], faces[static_cast<std::size_t>(e)])
                << "faces " << e << " and " << f << " look the same";
        }
    }
    EXPECT_LT(faceBrightness[4], 0.9 * faceBrightness[0]) << "the pressed face must look darker";
    // The minus sign right of the faces: its middle lit, its top dark.
    EXPECT_GT(at(169, 48).g, 200.0) << "the minus sign's middle";
    EXPECT_LT(at(169, 36).g, 60.0) << "no top segment on the minus sign";
    for (int y = 32; y < 64; ++y) {
        for (int x = 179; x < 190; ++x) {
            const Rgb p = at(x, y);
            ASSERT_EQ(p.r + p.g + p.b, 0.0) << "unused corner at " << x << "," << y;
        }
    }
}

TEST_F(ArtOutput, IconComesInEveryDesktopSizeAndAsScalableMaster) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::string png =
            ReadWholeFile(folder->File("resources/icons/hicolor/" + name + "/apps/quarvel.png"));
        ASSERT_GT(png.size(), 33u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG") << name;
        EXPECT_EQ(png.substr(12, 4), "IHDR") << name;
        const auto be32 = [&png](std::size_t at) {
            return Byte(png, at) << 24 | Byte(png, at + 1) << 16 | Byte(png, at + 2) << 8 |
                   Byte(png, at + 3);
        };
        EXPECT_EQ(be32(16), size) << name;
        EXPECT_EQ(be32(20), size) << name;
        EXPECT_EQ(Byte(png, 25), 6) << name << " needs an alpha channel";
    }
    const std::string svg =
        ReadWholeFile(folder->File("resources/icons/hicolor/scalable/apps/quarvel.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(svg.find("<polygon"), std::string::npos);
}

}  // namespace
