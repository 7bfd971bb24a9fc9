#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The marks over the board (outlines of cells) are painted into pixels by
// the program itself, not by the GL driver: a frame that only moves a mark
// then needs no drawing of the driver's at all, and a frame drawn whole gets
// the very same pixels.
namespace Render {

// A rectangle of pixels, counted from the lower left corner of the target:
// columns left to right - 1, rows bottom to top - 1.
struct PixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool Empty() const { return left >= right || bottom >= top; }
    int Width() const { return right - left; }
    int Height() const { return top - bottom; }
    bool operator==(const PixelBox& other) const = default;
};

// Boxes that overlap or touch are replaced by the box around both, until
// none do.
void MergeTouching(std::vector<PixelBox>& boxes);

// A straight piece of an outline in the target's pixels: x to the right and
// y upwards from the target's lower left corner, pixel centres at halves;
// depth as the depth buffer counts it, 0 nearest and 1 farthest.
struct MarkStroke {
    double fromX = 0.0, fromY = 0.0, fromDepth = 0.0;
    double toX = 0.0, toY = 0.0, toDepth = 0.0;
};

// A pen: how wide its line is, in pixels, and its colour, 0xAARRGGBB.
struct MarkPen {
    double width = 1.0;
    std::uint32_t colour = 0xff000000u;
};

// Strokes painted with each pen in turn: all of them with the first (the
// rim), then all with the next over it (the line). They are the outlines of
// a few cells, one after another: outlineEnds holds the index after each
// outline's last stroke.
struct MarkRun {
    std::vector<MarkStroke> strokes;
    std::vector<std::size_t> outlineEnds;
    std::vector<MarkPen> pens;
};

// A pixel is the pen's where its centre lies within half the pen's width
// of the stroke (round ends, so that the strokes of an outline join) and
// the stroke is there no farther than the board: a mark is hidden where the
// solid stands in front of it.
//
// Paints the runs in order into one box of the target. colours and depths
// point at the box's lower left pixel; a row up lies colourStride (and
// depthStride) elements on. Only colours change.
void PaintMarkRuns(const std::vector<MarkRun>& runs, const PixelBox& box, std::uint32_t* colours,
                   std::size_t colourStride, const float* depths, std::size_t depthStride);

// Boxes of a width x height target holding every pixel the runs paint, one
// for each outline, merged where they touch.
std::vector<PixelBox> PaintedBoxes(const std::vector<MarkRun>& runs, int width, int height);

}  // namespace Render
