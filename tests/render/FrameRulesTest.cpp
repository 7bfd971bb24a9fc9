#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "render/Badge.h"
#include "render/FrameRules.h"

namespace {

TEST(CellLook, FirstMatchingRowDecides) {
    struct Case {
        std::uint16_t flags;
        std::uint8_t symbol, colourClass;
    };
    const Case cases[] = {
        {CELL_FRESH | CELL_OPENED | CELL_MINE, 0, 255},
        {CELL_OPENED | CELL_MINE | CELL_EXPLODED | CELL_FLAG, 12, 1},
        {CELL_OPENED | CELL_MINE | CELL_FLAG, 11, 4},
        {CELL_OPENED | CELL_MINE | 3, 11, 4},
        {CELL_OPENED | CELL_FLAG | 2, 13, 4},
        {CELL_OPENED | 0, 0, 4},
        {CELL_OPENED | 3, 3, 4},
        {CELL_OPENED | 7, 7, 4},
        {CELL_OPENED | CELL_QUESTION | 5, 5, 4},  // an opened cell never shows a question mark
        {CELL_OPENED | 0x000F, 7, 4},             // the count is read as flags & 7
        {CELL_FLAG | CELL_PRESSED | CELL_MINE, 8, 2},
        {CELL_QUESTION | CELL_PRESSED, 10, 3},
        {CELL_QUESTION | CELL_MINE | 4, 9, 2},
        {CELL_PRESSED | 6, 0, 3},
        {CELL_MINE | 5, 0, 2},
        {0, 0, 2},
    };
    for (const Case& c : cases) {
        CellLook look = LookOfCell(c.flags);
        EXPECT_EQ(look.symbol, c.symbol) << std::hex << c.flags;
        EXPECT_EQ(look.colourClass, c.colourClass) << std::hex << c.flags;
    }
}

TEST(Explosion, RisesToThreeQuartersAndFallsBackToAlmostNothing) {
    EXPECT_EQ(ExplosionFactor(0), 0.0);
    EXPECT_NEAR(ExplosionFactor(1500), 0.75, 1e-9);
    // A sine arch over the three seconds: 0.75 sin(pi t / 3000), with pi taken
    // as 3.14159.
    EXPECT_NEAR(ExplosionFactor(750), 0.5303301, 1e-6);
    EXPECT_NEAR(ExplosionFactor(500), 0.375, 1e-6);
    EXPECT_NEAR(ExplosionFactor(2500), 0.375, 1e-5);
    EXPECT_GT(ExplosionFactor(2999), 0.0);
    EXPECT_NEAR(ExplosionFactor(2999), 0.000785, 1e-5);
}

TEST(Badge, TablesHoldTheConeAndItsTextureCircle) {
    EXPECT_EQ(BadgeShape[0].z, 0.25);
    EXPECT_EQ(BadgeTexCoords[0].s, 0.04884);
    EXPECT_EQ(BadgeTexCoords[0].t, 0.95117);
    for (int k = 1; k < BADGE_POINTS; ++k) {
        SCOPED_TRACE(k);
        double theta = (k - 1) * 22.5 * M_PI / 180.0;
        EXPECT_NEAR(BadgeShape[k].x, std::cos(theta), 5e-10);
        EXPECT_NEAR(BadgeShape[k].y, std::sin(theta), 5e-10);
        EXPECT_EQ(BadgeShape[k].z, 0.0);
        EXPECT_DOUBLE_EQ(BadgeTexCoords[k].s, 0.04884 + 0.04884 * BadgeShape[k].x);
        EXPECT_DOUBLE_EQ(BadgeTexCoords[k].t, 0.95116 + 0.04884 * BadgeShape[k].y);
    }
    EXPECT_EQ(BadgeShape[1].x, BadgeShape[17].x);
    EXPECT_EQ(BadgeShape[1].y, BadgeShape[17].y);
    EXPECT_EQ(BadgeShape[2].x, 0.923879533);
    EXPECT_EQ(BadgeShape[4].y, 0.923879533);
}

TEST(Badge, AxesAreUprightOrthonormalAndFaceTheEye) {
    std::mt19937 random(7);
    std::normal_distribution<double> gaussian;
    for (int trial = 0; trial < 200; ++trial) {
        // A random rotation from a random unit quaternion.
        double q[4] = {gaussian(random), gaussian(random), gaussian(random), gaussian(random)};
        double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        for (double& value : q)
            value /= length;
        const double x = q[0], y = q[1], z = q[2], w = q[3];
        double m[16] = {1 - 2 * (y * y + z * z),
                        2 * (x * y + w * z),
                        2 * (x * z - w * y),
                        0,
                        2 * (x * y - w * z),
                        1 - 2 * (x * x + z * z),
                        2 * (y * z + w * x),
                        0,
                        2 * (x * z + w * y),
                        2 * (y * z - w * x),
                        1 - 2 * (x * x + y * y),
                        0,
                        0,
                        0,
                        0,
                        1};
        Cell cell;
        double n[3] = {gaussian(random), gaussian(random), gaussian(random)};
        double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int i = 0; i < 3; ++i) {
            cell.normal[i] = n[i] / nl;
            cell.centre[i] = gaussian(random);
        }
        cell.symbol = static_cast<std::uint8_t>(1 + trial % 13);
        BadgeFrame frame = MakeBadgeFrame(m, cell, 0.5, 2.6);

        // A turn keeps lengths: the normal stays a unit vector, and the
        // centre, moved out by half its distance and back by 2.6 along the
        // view, keeps 1.5 times its distance from the board's centre.
        const double moved[3] = {frame.centre[0], frame.centre[1], frame.centre[2] + 2.6};
        EXPECT_NEAR(std::hypot(frame.normal[0], frame.normal[1], frame.normal[2]), 1.0, 1e-12);
        EXPECT_NEAR(std::hypot(moved[0], moved[1], moved[2]),
                    1.5 * std::hypot(cell.centre[0], cell.centre[1], cell.centre[2]), 1e-12);
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                double dot = 0;
                for (int i = 0; i < 3; ++i)
                    dot += frame.axes[a][i] * frame.axes[b][i];
                // Exactly orthonormal only when the normal is a unit vector
                // with nx^2 + ny^2 <= 1, which rounding keeps close.
                EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-9) << trial << ": " << a << "," << b;
            }
        }
        EXPECT_EQ(frame.axes[0][1], 0.0);  // the symbol's horizontal stays horizontal
        EXPECT_GE(frame.axes[1][1], 0.0);  // E1 points up
        EXPECT_GE(frame.axes[2][2], 0.0);  // the cone rises towards the eye
    }
}

// The symbol's tile in the atlas, as offsets from the first digit's tile:
// the digits side by side in one row of 50-pixel tiles, the other symbols in
// the row below.
TEST(Badge, EachSymbolSamplesItsTile) {
    struct Case {
        std::uint8_t symbol;
        double du, dt;
    };
    const Case cases[] = {
        {1, 0.0, 0.0},         {3, 0.1953125, 0.0},          {7, 0.5859375, 0.0},
        {8, 0.0, -0.09765625}, {10, 0.1953125, -0.09765625}, {13, 0.48828125, -0.09765625},
    };
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const Case& c : cases) {
        Cell cell;
        cell.normal[2] = 1.0;
        cell.symbol = c.symbol;
        const BadgeFrame frame = MakeBadgeFrame(identity, cell, 0.0, 2.6);
        EXPECT_DOUBLE_EQ(frame.du, c.du) << int{c.symbol};
        EXPECT_DOUBLE_EQ(frame.dt, c.dt) << int{c.symbol};
    }
}

// Known turns give known frames: the normal and the centre turn with the
// board, and the centre moves out by the explosion and back by the distance.
TEST(Badge, FrameFollowsAQuarterTurn) {
    // A quarter turn about z: x goes to y, y to -x.
    const double quarter[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Cell cell;
    cell.normal[0] = 1.0;
    cell.centre[0] = 0.4;
    cell.centre[2] = 0.2;
    const BadgeFrame frame = MakeBadgeFrame(quarter, cell, 0.5, 2.6);
    EXPECT_NEAR(frame.normal[0], 0.0, 1e-15);
    EXPECT_NEAR(frame.normal[1], 1.0, 1e-15);
    EXPECT_NEAR(frame.normal[2], 0.0, 1e-15);
    EXPECT_NEAR(frame.centre[0], 0.0, 1e-15);
    EXPECT_NEAR(frame.centre[1], 0.6, 1e-15);
    EXPECT_NEAR(frame.centre[2], 0.3 - 2.6, 1e-15);
}

TEST(CellTexCoords, EveryShapeInEveryBand) {
    struct Case {
        std::uint32_t corners;
        int index;
        int s, t;  // atlas pixels before the band offset
    };
    const Case cases[] = {{3, 0, 50, 511},  {3, 2, 0, 432},   {4, 0, 111, 501}, {4, 2, 189, 423},
                          {5, 0, 250, 511}, {5, 4, 202, 478}, {6, 0, 373, 501}, {6, 4, 305, 462}};
    for (const Case& c : cases) {
        for (std::uint8_t colourClass = 1; colourClass <= 4; ++colourClass) {
            const float* texel = CellTexCoords(c.corners, colourClass);
            ASSERT_NE(texel, nullptr);
            // Band c lies 100 pixels per class below the shape image.
            EXPECT_NEAR(texel[2 * c.index] * 512.0, c.s, 1e-4);
            EXPECT_NEAR(texel[2 * c.index + 1] * 512.0, c.t - 100.0 * colourClass, 1e-3);
        }
    }
    EXPECT_EQ(CellTexCoords(2, 2), nullptr);
    EXPECT_EQ(CellTexCoords(7, 2), nullptr);
}

}  // namespace
