#include "render/MarkPainter.h"

#include <algorithm>
#include <cmath>

namespace {

bool Overlap(const Render::PixelBox& a, const Render::PixelBox& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// The pixels a stroke may paint with a pen of this width: its ends' box,
// half the width and a pixel for rounding around. Clamped before the
// conversion, as an end may lie far outside the target.
Render::PixelBox StrokeBox(const Render::MarkStroke& stroke, double width,
                           const Render::PixelBox& within) {
    const double reach = width / 2.0 + 1.0;
    auto clamp = [](double value, int low, int high) {
        return static_cast<int>(
            std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
    };
    return {
        clamp(std::floor(std::min(stroke.fromX, stroke.toX) - reach), within.left, within.right),
        clamp(std::floor(std::min(stroke.fromY, stroke.toY) - reach), within.bottom, within.top),
        clamp(std::ceil(std::max(stroke.fromX, stroke.toX) + reach), within.left, within.right),
        clamp(std::ceil(std::max(stroke.fromY, stroke.toY) + reach), within.bottom, within.top)};
}

void PaintStroke(const Render::MarkStroke& stroke, const Render::MarkPen& pen,
                 const Render::PixelBox& box, std::uint32_t* colours, std::size_t colourStride,
                 const float* depths, std::size_t depthStride) {
    const Render::PixelBox reach = StrokeBox(stroke, pen.width, box);
    if (reach.Empty()) {
        return;
    }
    const double alongX = stroke.toX - stroke.fromX;
    const double alongY = stroke.toY - stroke.fromY;
    const double length2 = alongX * alongX + alongY * alongY;
    const double radius2 = pen.width * pen.width / 4.0;
    for (int y = reach.bottom; y < reach.top; ++y) {
        const double centreY = y + 0.5;
        const std::size_t row = static_cast<std::size_t>(y - box.bottom);
        std::uint32_t* colourRow = colours + row * colourStride;
        const float* depthRow = depths + row * depthStride;
        for (int x = reach.left; x < reach.right; ++x) {
            const double centreX = x + 0.5;
            double t = 0.0;
            if (length2 > 0.0) {
                t = ((centreX - stroke.fromX) * alongX + (centreY - stroke.fromY) * alongY) /
                    length2;
                t = std::clamp(t, 0.0, 1.0);
            }
            const double offX = centreX - (stroke.fromX + t * alongX);
            const double offY = centreY - (stroke.fromY + t * alongY);
            if (offX * offX + offY * offY > radius2) {
                continue;
            }
            const std::size_t column = static_cast<std::size_t>(x - box.left);
            const double depth = stroke.fromDepth + t * (stroke.toDepth - stroke.fromDepth);
            // As the solid's own faces are tested: no farther than what is
            // there passes.
            if (depth <= static_cast<double>(depthRow[column])) {
                colourRow[column] = pen.colour;
            }
        }
    }
}

}  // namespace

void Render::MergeTouching(std::vector<PixelBox>& boxes) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (Overlap(boxes[i], boxes[j])) {
                    boxes[i] = {std::min(boxes[i].left, boxes[j].left),
                                std::min(boxes[i].bottom, boxes[j].bottom),
                                std::max(boxes[i].right, boxes[j].right),
                                std::max(boxes[i].top, boxes[j].top)};
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}

void Render::PaintMarkRuns(const std::vector<MarkRun>& runs, const PixelBox& box,
                           std::uint32_t* colours, std::size_t colourStride, const float* depths,
                           std::size_t depthStride) {
    if (box.Empty() || colours == nullptr || depths == nullptr) {
        return;
    }
    for (const MarkRun& run : runs) {
        for (const MarkPen& pen : run.pens) {
            for (const MarkStroke& stroke : run.strokes) {
                PaintStroke(stroke, pen, box, colours, colourStride, depths, depthStride);
            }
        }
    }
}

std::vector<Render::PixelBox> Render::PaintedBoxes(const std::vector<MarkRun>& runs, int width,
                                                   int height) {
    std::vector<PixelBox> boxes;
    const PixelBox target{0, 0, width, height};
    if (target.Empty()) {
        return boxes;
    }
    for (const MarkRun& run : runs) {
        double widest = 0.0;
        for (const MarkPen& pen : run.pens) {
            widest = std::max(widest, pen.width);
        }
        std::size_t first = 0;
        for (const std::size_t end : run.outlineEnds) {
            PixelBox outline;
            bool any = false;
            for (std::size_t i = first; i < end && i < run.strokes.size(); ++i) {
                const PixelBox stroke = StrokeBox(run.strokes[i], widest, target);
                if (stroke.Empty()) {
                    continue;
                }
                outline = any ? PixelBox{std::min(outline.left, stroke.left),
                                         std::min(outline.bottom, stroke.bottom),
                                         std::max(outline.right, stroke.right),
                                         std::max(outline.top, stroke.top)}
                              : stroke;
                any = true;
            }
            if (any) {
                boxes.push_back(outline);
            }
            first = end;
        }
    }
    MergeTouching(boxes);
    return boxes;
}
