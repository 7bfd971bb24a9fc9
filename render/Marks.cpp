#include "render/Marks.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/FrameRules.h"
#include "render/PixelOverlay.h"

namespace {

// A dark rim under a bright line, so that the mark shows on light and on
// dark cells alike, a pixel of it on either side; the neighbours get a
// thinner, cooler one.
const std::vector<Render::MarkPen> HOVER_PENS = {{5.0, 0xff141414u}, {3.0, 0xffffdb1au}};
const std::vector<Render::MarkPen> NEIGHBOUR_PENS = {{4.0, 0xff141414u}, {2.0, 0xff8ce6ffu}};
// The outlines are drawn this share of the way towards the eye, so that the
// cells they lie on never hide them.
constexpr double TOWARDS_EYE = 0.004;

std::uint32_t CountedCells(const Board& board) {
    return std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
}

const VertexPosition& Corner(const Board& board, const Cell& cell, std::uint32_t k) {
    const std::uint16_t corner = cell.corners[k];
    const std::size_t vertexCount = board.vertices.size();
    return board.vertices[corner < vertexCount ? corner : corner % vertexCount];
}

struct Eye {
    double at[3];
};

Eye EyeOf(const ViewState& view) {
    return {{view.viewInverse[8] * view.viewDistance, view.viewInverse[9] * view.viewDistance,
             view.viewInverse[10] * view.viewDistance}};
}

struct ClipPoint {
    double x, y, z, w;
};

// Where an outline's corner lies in clip coordinates: a little towards the
// eye, through the model-view and the projection together.
ClipPoint OutlinePoint(const VertexPosition& v, const Eye& eye, const double (&m)[16]) {
    double p[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double at = v[static_cast<std::size_t>(axis)];
        p[axis] = at + TOWARDS_EYE * (eye.at[axis] - at);
    }
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
            m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14],
            m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15]};
}

// The segment in the target's pixels, cut at the near plane (z >= -w in
// clip coordinates) as the driver clips; false when none of it is in front.
bool ToStroke(ClipPoint from, ClipPoint to, const int (&viewport)[4], Render::MarkStroke& stroke) {
    const double fromSide = from.z + from.w;
    const double toSide = to.z + to.w;
    if (fromSide < 0.0 && toSide < 0.0) {
        return false;
    }
    auto cut = [](const ClipPoint& inside, const ClipPoint& outside, double in, double out) {
        const double t = in / (in - out);
        return ClipPoint{
            inside.x + t * (outside.x - inside.x), inside.y + t * (outside.y - inside.y),
            inside.z + t * (outside.z - inside.z), inside.w + t * (outside.w - inside.w)};
    };
    if (fromSide < 0.0) {
        from = cut(to, from, toSide, fromSide);
    } else if (toSide < 0.0) {
        to = cut(from, to, fromSide, toSide);
    }
    if (!(from.w > 1e-12) || !(to.w > 1e-12)) {
        return false;
    }
    auto pixelX = [&viewport](const ClipPoint& p) {
        return viewport[0] + (p.x / p.w + 1.0) * 0.5 * viewport[2];
    };
    auto pixelY = [&viewport](const ClipPoint& p) {
        return viewport[1] + (p.y / p.w + 1.0) * 0.5 * viewport[3];
    };
    auto depth = [](const ClipPoint& p) { return std::clamp(p.z / p.w * 0.5 + 0.5, 0.0, 1.0); };
    stroke = {pixelX(from), pixelY(from), depth(from), pixelX(to), pixelY(to), depth(to)};
    return std::isfinite(stroke.fromX) && std::isfinite(stroke.fromY) &&
           std::isfinite(stroke.toX) && std::isfinite(stroke.toY);
}

// The cell and, when it shows a number, the neighbours that the number
// counts, those first.
void AddCellMark(const Board& board, std::int32_t index, std::vector<Render::MarkOutline>& out) {
    const std::uint32_t count = CountedCells(board);
    if (index < 0 || static_cast<std::uint32_t>(index) >= count) {
        return;
    }
    const Cell& cell = board.cells[static_cast<std::size_t>(index)];
    const std::uint8_t symbol = LookOfCell(cell.flags).symbol;
    if (symbol >= 1 && symbol <= 7) {
        for (std::uint32_t n = 0; n < cell.neighbourCount && n < MAX_NEIGHBOURS; ++n) {
            if (cell.neighbours[n] < count) {
                out.push_back({cell.neighbours[n], true});
            }
        }
    }
    out.push_back({static_cast<std::uint32_t>(index), false});
}

}  // namespace

// A hint's numbers get the mark of a number's neighbours, the cells they
// prove the pointer's mark; then the pointer's cell, then the cursor's where
// it is elsewhere. Only lines are added: the fill of every cell, the pressed
// ones among them, stays as it is.
std::vector<Render::MarkOutline> Render::MarkOutlines(const Board& board, const ViewState& view,
                                                      const FrameLook& look, const Hint* hint) {
    std::vector<MarkOutline> outlines;
    if (board.animation == ANIM_EXPLODING || look.hidden) {
        return outlines;
    }
    const std::uint32_t count = CountedCells(board);
    if (hint != nullptr) {
        for (std::uint16_t number : hint->proof.numbers) {
            if (number < count) {
                outlines.push_back({number, true});
            }
        }
        for (std::uint16_t cell : hint->cells) {
            if (cell < count) {
                outlines.push_back({cell, false});
            }
        }
    }
    AddCellMark(board, view.hoverCell, outlines);
    if (view.cursorCell != view.hoverCell) {
        AddCellMark(board, view.cursorCell, outlines);
    }
    return outlines;
}

Render::MarkProjection Render::CurrentMarkProjection() {
    MarkProjection projection;
    glGetDoublev(GL_PROJECTION_MATRIX, projection.matrix);
    glGetIntegerv(GL_VIEWPORT, projection.viewport);
    return projection;
}

std::vector<Render::MarkRun> Render::MarkRuns(const Board& board, const ViewState& view,
                                              const std::vector<MarkOutline>& outlines,
                                              const MarkProjection& projection) {
    std::vector<MarkRun> runs;
    // The model-view of the frame: the rotation, then the step back.
    double modelView[16];
    std::copy(std::begin(view.viewRotation), std::end(view.viewRotation), std::begin(modelView));
    modelView[14] = -view.viewDistance;
    // Column-major: element (row, column) at 4 * column + row.
    double m[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += projection.matrix[4 * k + row] * modelView[4 * column + k];
            }
            m[4 * column + row] = sum;
        }
    }
    const Eye eye = EyeOf(view);
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        if (i == 0 || outlines[i].neighbour != outlines[i - 1].neighbour) {
            runs.push_back({{}, {}, outlines[i].neighbour ? NEIGHBOUR_PENS : HOVER_PENS});
        }
        MarkRun& run = runs.back();
        const Cell& cell = board.cells[outlines[i].cell];
        const std::uint32_t corners = std::min<std::uint32_t>(cell.vertexCount, MAX_CORNERS);
        for (std::uint32_t k = 0; k < corners; ++k) {
            MarkStroke stroke;
            if (ToStroke(OutlinePoint(Corner(board, cell, k), eye, m),
                         OutlinePoint(Corner(board, cell, (k + 1) % corners), eye, m),
                         projection.viewport, stroke)) {
                run.strokes.push_back(stroke);
            }
        }
        run.outlineEnds.push_back(run.strokes.size());
    }
    return runs;
}

void Render::DrawMarkRuns(const std::vector<MarkRun>& runs, int targetWidth, int targetHeight) {
    std::vector<std::uint32_t> colours;
    std::vector<float> depths;
    for (const PixelBox& box : PaintedBoxes(runs, targetWidth, targetHeight)) {
        const std::size_t pixels =
            static_cast<std::size_t>(box.Width()) * static_cast<std::size_t>(box.Height());
        colours.resize(pixels);
        depths.resize(pixels);
        // Unread, the box would be written back as whatever the arrays held.
        if (!ReadPixelBox(box, colours.data(), depths.data())) {
            continue;
        }
        PaintMarkRuns(runs, box, colours.data(), static_cast<std::size_t>(box.Width()),
                      depths.data(), static_cast<std::size_t>(box.Width()));
        WritePixelBox(box, colours.data());
    }
}
