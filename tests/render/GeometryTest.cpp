/*
 * Pins down the background sphere's mesh and the arithmetic behind a dragged view. The sphere test
 * builds the mesh and compares chosen vertices and indices with values worked out by hand. The
 * view tests share one path: a pointer position is stored in the game, RotateView turns the board
 * from there to a new position, and the resulting matrices are read back. Matrices are 16 doubles
 * stored column by column, so element (row, column) sits at 4 * column + row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "game/Game.h"
#include "render/BackgroundSphere.h"
#include "render/ViewSize.h"
#include "tests/render/ViewFixture.h"

namespace {

TEST(BackgroundSphere, BuildsTheSubdividedCubeOnTheSphere) {
    BackgroundSphere sphere;
    // The second pass proves that Build starts afresh: appending to the first mesh would give 300
    // vertices. The counts are 6 faces of 5 x 5 vertices, and 6 faces of 4 x 4 squares with 6
    // indices a square.
    for (int build = 0; build < 2; ++build) {
        sphere.Build();
        ASSERT_EQ(sphere.vertices.size(), 150u);
        ASSERT_EQ(sphere.indices.size(), 576u);
    }
    for (std::uint16_t index : sphere.indices) {
        EXPECT_LT(index, 150u);
    }
    for (const SphereVertex& v : sphere.vertices) {
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 2.5, 1e-6);
    }

    struct Sample {
        int index;
        float x, y, z, s, t;
    };
    // Texture coordinates run from 413/512 to 511/512 over a face in four equal steps. Row 1 thus
    // gives (413 + 98 / 4) / 512 = 0.8544922 and column 3 gives (413 + 98 * 3 / 4) / 512 =
    // 0.9501953.
    const Sample samples[] = {
        {0, -1.4433757f, -1.4433757f, -1.4433757f, 0.806640625f,
         0.806640625f},                                                         // face 0, i = j = 0
        {24, 1.4433757f, 1.4433757f, -1.4433757f, 0.998046875f, 0.998046875f},  // face 0, i = j = 4
        {75 + 12, 0.0f, 0.0f, 2.5f, 0.90234375f, 0.90234375f},                  // middle of face 3
        // Face 1, row j = 1, column i = 3: s follows the row, t the column;
        // the cube point (-0.5, -1, 0.5) pushed out to the radius.
        {25 + 5 * 1 + 3, -1.0206207f, -2.0412415f, 1.0206207f, 0.854492188f, 0.950195313f},
    };
    for (const Sample& sample : samples) {
        const SphereVertex& v = sphere.vertices[static_cast<std::size_t>(sample.index)];
        SCOPED_TRACE(sample.index);
        EXPECT_NEAR(v.x, sample.x, 1e-6);
        EXPECT_NEAR(v.y, sample.y, 1e-6);
        EXPECT_NEAR(v.z, sample.z, 1e-6);
        EXPECT_NEAR(v.s, sample.s, 1e-7);
        EXPECT_NEAR(v.t, sample.t, 1e-7);
    }

    // The two triangles of face 2, row 1, column 2 (the 39th square): its
    // corners are vertices 57 and 58 and, one row of five up, 62 and 63.
    const std::uint16_t expected[6] = {57, 58, 62, 58, 63, 62};
    // Index 228 is (2 * 16 + 1 * 4 + 2) * 6: two whole faces, one row and two squares come before
    // this one.
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(sphere.indices[228 + k], expected[k]);
    }
}

// Rotation and picking read the view size and the game's view fields.
class ViewTest : public ViewFixture {
  protected:
    // R x v for the rotation block.
    std::array<double, 3> Turn(double x, double y, double z) const {
        const double* m = game->viewRotation;
        return {m[0] * x + m[4] * y + m[8] * z, m[1] * x + m[5] * y + m[9] * z,
                m[2] * x + m[6] * y + m[10] * z};
    }
    // A rotation's trace is 1 + 2 cos(angle). The clamp keeps rounding from pushing the cosine
    // past 1, where acos gives NaN. The result carries no direction, so callers check that
    // separately.
    double AngleDegrees() const {
        const double* m = game->viewRotation;
        return std::acos(std::clamp((m[0] + m[5] + m[10] - 1.0) / 2.0, -1.0, 1.0)) * 180.0 / M_PI;
    }
    // RotateView takes the stored mouse position as the start of the step, so it must be set
    // first.
    void Step(int fromX, int fromY, int toX, int toY) {
        game->mouseX = static_cast<std::int16_t>(fromX);
        game->mouseY = static_cast<std::int16_t>(fromY);
        game->RotateView(static_cast<std::int16_t>(toX), static_cast<std::int16_t>(toY));
    }
};

TEST_F(ViewTest, DragStepsTurnTheBoardAboutScreenAxes) {
    struct Case {
        const char* name;
        int toX, toY;
        double degrees;
        double facingX, facingY;  // sign of where the facing side goes
    };
    // The angle is not proportional to the distance: 249 pixels turn the board about 28 times as
    // far as 10 do. Window rows count downwards while y in eye space points up, hence -1 for a
    // drag down.
    const Case cases[] = {
        {"to the right edge", 499, 216, 97.8, 1, 0},
        {"ten pixels right", 260, 216, 3.47, 1, 0},
        {"ten pixels down", 250, 226, 3.47, 0, -1},
        {"ten pixels up", 250, 206, 3.47, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game starts unturned, so the angle measured belongs to this step alone.
        game = std::make_unique<Game>();
        Step(250, 216, c.toX, c.toY);
        EXPECT_NEAR(AngleDegrees(), c.degrees, 0.05);
        auto facing = Turn(0, 0, 1);  // the point of the board nearest the eye
        if (c.facingX != 0) {
            EXPECT_GT(facing[0] * c.facingX, 0.0);
            EXPECT_NEAR(facing[1], 0.0, 1e-12);
        } else {
            EXPECT_GT(facing[1] * c.facingY, 0.0);
            EXPECT_NEAR(facing[0], 0.0, 1e-12);
        }
        EXPECT_EQ(game->mouseX, c.toX);
        EXPECT_EQ(game->mouseY, c.toY);
    }
}

TEST_F(ViewTest, StepToItselfLeavesTheOrientation) {
    // Turns the board first, so that a step which wrongly reset the view to the identity would
    // show.
    Step(250, 216, 400, 100);
    double before[16];
    std::copy(std::begin(game->viewRotation), std::end(game->viewRotation), before);
    Step(123, 45, 123, 45);
    for (int i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(game->viewRotation[i], before[i]) << i;
    }
}

TEST_F(ViewTest, DragOverAnAreaOfNoSizeTurnsNothing) {
    viewWidth = 0;
    viewHeight = 0;
    Step(0, 0, 10, 5);
    // Indices 0, 5, 10 and 15 form the diagonal. The exact comparison also fails on NaN, which
    // dividing zero by a zero size would produce.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(game->viewRotation[i], (i % 5 == 0) ? 1.0 : 0.0) << i;
        EXPECT_EQ(game->viewInverse[i], (i % 5 == 0) ? 1.0 : 0.0) << i;
    }
}

TEST_F(ViewTest, OppositeStepsCancel) {
    Step(100, 300, 180, 260);
    Step(180, 260, 100, 300);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(game->viewRotation[i], (i % 5 == 0) ? 1.0 : 0.0, 1e-12) << i;
    }
}

TEST_F(ViewTest, InverseStaysTheInverseOverManySteps) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> x(0, 499), y(0, 431);
    int previousX = x(random), previousY = y(random);
    // Every step starts where the last one ended, as in a real drag, so rounding errors build up
    // over 500 products.
    for (int step = 0; step < 500; ++step) {
        int nextX = x(random), nextY = y(random);
        Step(previousX, previousY, nextX, nextY);
        previousX = nextX;
        previousY = nextY;
    }
    const double* r = game->viewRotation;
    const double* inverse = game->viewInverse;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) {
                // Element (row, column) of inverse x rotation. An undivided adjugate leaves the
                // determinant on the diagonal, so the tolerance also limits how far the rotation
                // may drift.
                sum += inverse[4 * k + row] * r[4 * column + k];
            }
            EXPECT_NEAR(sum, row == column ? 1.0 : 0.0, 1e-9) << row << "," << column;
        }
    }
    // The bottom row and the translation column must stay exactly zero, not merely close to it.
    for (int i : {3, 7, 11, 12, 13, 14}) {
        EXPECT_EQ(r[i], 0.0);
        EXPECT_EQ(inverse[i], 0.0);
    }
    EXPECT_EQ(r[15], 1.0);
    EXPECT_EQ(inverse[15], 1.0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(game->dragStartRotation[i], r[i]);
    }
}

TEST_F(ViewTest, InverseIsTheAdjugateNotDividedByTheDeterminant) {
    // A block scaled by 2 has the adjugate 4 x its inverse: the inverse of a
    // drifting rotation is not renormalised.
    for (int i : {0, 5, 10}) {
        game->viewRotation[i] = 2.0;
    }
    game->viewRotation[4] = 1.0;  // row 0, column 1
    game->UpdateViewInverse();
    // The determinant is 8, so a true inverse would hold 0.5 and -0.25 where 4 and -2 stand. The
    // -2 at index 4, not index 1, also rules out a transposed result.
    const double expected[16] = {4, 0, 0, 0, -2, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(game->viewInverse[i], expected[i]) << i;
    }
}

}  // namespace
