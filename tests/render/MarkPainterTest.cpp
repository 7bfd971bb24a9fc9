#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "render/MarkPainter.h"

namespace {

constexpr std::uint32_t BOARD = 0xff404040u;
constexpr std::uint32_t RIM = 0xff141414u;
constexpr std::uint32_t LINE = 0xffffdb1au;

struct Canvas {
    int wide, high;
    std::vector<std::uint32_t> colours;
    std::vector<float> depths;
    Canvas(int width, int height, float depth)
        : wide(width),
          high(height),
          colours(static_cast<std::size_t>(width * height), BOARD),
          depths(static_cast<std::size_t>(width * height), depth) {}
    std::uint32_t At(int x, int y) const { return colours[static_cast<std::size_t>(y * wide + x)]; }
    void Paint(const std::vector<Render::MarkRun>& runs) {
        Render::PaintMarkRuns(runs, {0, 0, wide, high}, colours.data(),
                              static_cast<std::size_t>(wide), depths.data(),
                              static_cast<std::size_t>(wide));
    }
};

Render::MarkRun HoverRun(std::vector<Render::MarkStroke> strokes) {
    Render::MarkRun run;
    run.strokes = std::move(strokes);
    run.outlineEnds = {run.strokes.size()};
    run.pens = {{5.0, RIM}, {3.0, LINE}};
    return run;
}

// A level stroke along row 10: the line's colour on it, the rim's a pixel
// beyond the line on either side, the board beyond the rim; and nothing
// where the board stands nearer than the stroke.
TEST(MarkPainter, TheLineLiesOverItsRimAndTheNearerBoardHidesBoth) {
    Canvas canvas(40, 20, 0.5f);
    // The right half of the board stands in front of the stroke.
    for (int y = 0; y < canvas.high; ++y) {
        for (int x = 20; x < canvas.wide; ++x) {
            canvas.depths[static_cast<std::size_t>(y * canvas.wide + x)] = 0.2f;
        }
    }
    canvas.Paint({HoverRun({{4.2, 10.5, 0.3, 36.0, 10.5, 0.3}})});
    EXPECT_EQ(canvas.At(10, 10), LINE);
    EXPECT_EQ(canvas.At(10, 11), LINE);
    EXPECT_EQ(canvas.At(10, 9), LINE);
    EXPECT_EQ(canvas.At(10, 12), RIM);
    EXPECT_EQ(canvas.At(10, 8), RIM);
    EXPECT_EQ(canvas.At(10, 13), BOARD);
    EXPECT_EQ(canvas.At(10, 7), BOARD);
    // Round ends: the stroke's end reaches half the rim's width past it.
    EXPECT_EQ(canvas.At(2, 10), RIM);
    EXPECT_EQ(canvas.At(1, 10), BOARD);
    EXPECT_EQ(canvas.At(25, 10), BOARD) << "a mark behind the solid was painted";
}

// Whatever the strokes, near the target's edges, far outside it or crossing
// it, every pixel painted lies in a box that PaintedBoxes gives, and the
// boxes stay within the target.
TEST(MarkPainter, TheBoxesHoldEveryPixelPainted) {
    constexpr int WIDE = 120, HIGH = 90;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> across(-60.0, 180.0);
    for (int round = 0; round < 40; ++round) {
        std::vector<Render::MarkRun> runs;
        for (int r = 0; r < 2; ++r) {
            std::vector<Render::MarkStroke> strokes;
            for (int s = 0; s < 6; ++s) {
                strokes.push_back(
                    {across(random), across(random), 0.1, across(random), across(random), 0.1});
            }
            Render::MarkRun run = HoverRun(strokes);
            run.outlineEnds = {3, 6};
            runs.push_back(run);
        }
        runs.push_back(HoverRun({{1e7, -1e7, 0.1, -3e6, 5e6, 0.1}}));
        Canvas canvas(WIDE, HIGH, 1.0f);
        canvas.Paint(runs);
        const std::vector<Render::PixelBox> boxes = Render::PaintedBoxes(runs, WIDE, HIGH);
        for (const Render::PixelBox& box : boxes) {
            EXPECT_GE(box.left, 0);
            EXPECT_GE(box.bottom, 0);
            EXPECT_LE(box.right, WIDE);
            EXPECT_LE(box.top, HIGH);
        }
        for (int y = 0; y < HIGH; ++y) {
            for (int x = 0; x < WIDE; ++x) {
                if (canvas.At(x, y) == BOARD) {
                    continue;
                }
                bool held = false;
                for (const Render::PixelBox& box : boxes) {
                    held =
                        held || (x >= box.left && x < box.right && y >= box.bottom && y < box.top);
                }
                ASSERT_TRUE(held) << "pixel " << x << "," << y << " of round " << round;
            }
        }
    }
}

TEST(MarkPainter, TouchingBoxesMergeAndApartOnesStay) {
    std::vector<Render::PixelBox> boxes = {
        {0, 0, 10, 10}, {30, 30, 40, 40}, {10, 5, 20, 8}, {19, 8, 31, 31}};
    Render::MergeTouching(boxes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (Render::PixelBox{0, 0, 40, 40}));
    boxes = {{0, 0, 10, 10}, {12, 0, 20, 10}};
    Render::MergeTouching(boxes);
    EXPECT_EQ(boxes.size(), 2u);
}

}  // namespace
