#include "render/Marks.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/FrameRules.h"

namespace {

struct Outline {
    GLfloat width;
    GLfloat red, green, blue;
};
// A dark rim under a bright line, so that the mark shows on light and on
// dark cells alike; the neighbours get a thinner, cooler one.
constexpr Outline HOVER_OUTLINE[2] = {{5.0f, 0.08f, 0.08f, 0.08f}, {2.5f, 1.0f, 0.86f, 0.1f}};
constexpr Outline NEIGHBOUR_OUTLINE[2] = {{3.5f, 0.08f, 0.08f, 0.08f}, {1.5f, 0.55f, 0.9f, 1.0f}};
// Beyond the projected corners a line reaches half its width across, and as
// far again past its ends where the driver widens it into a quadrilateral;
// a pixel more for rounding.
constexpr int LINE_REACH = 5;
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

// Where an outline's corner is drawn: a little towards the eye.
void OutlinePoint(const VertexPosition& v, const Eye& eye, double (&point)[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        point[axis] = v[static_cast<std::size_t>(axis)] +
                      TOWARDS_EYE * (eye.at[axis] - v[static_cast<std::size_t>(axis)]);
    }
}

// The edges of every cell of a run in one list of line segments: one draw
// for the run's rims and one for its lines, as a software renderer pays
// for each draw far more than for its few pixels.
void DrawRun(const Board& board, const std::vector<Render::MarkOutline>& outlines,
             std::size_t first, std::size_t end, const Eye& eye, const Outline (&outline)[2]) {
    for (const Outline& line : outline) {
        glLineWidth(line.width);
        glColor3f(line.red, line.green, line.blue);
        glBegin(GL_LINES);
        for (std::size_t i = first; i < end; ++i) {
            const Cell& cell = board.cells[outlines[i].cell];
            const std::uint32_t corners = std::min<std::uint32_t>(cell.vertexCount, MAX_CORNERS);
            for (std::uint32_t k = 0; k < corners; ++k) {
                double from[3], to[3];
                OutlinePoint(Corner(board, cell, k), eye, from);
                OutlinePoint(Corner(board, cell, (k + 1) % corners), eye, to);
                glVertex3d(from[0], from[1], from[2]);
                glVertex3d(to[0], to[1], to[2]);
            }
        }
        glEnd();
    }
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

bool Overlap(const Render::PixelBox& a, const Render::PixelBox& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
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

void Render::DrawMarkOutlines(const Board& board, const ViewState& view,
                              const std::vector<MarkOutline>& outlines) {
    if (outlines.empty()) {
        return;
    }
    const Eye eye = EyeOf(view);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // Outlines of one kind in a row are one run: the later kind still lies
    // over the earlier, and within a run the lines lie over all the rims.
    for (std::size_t first = 0; first < outlines.size();) {
        std::size_t end = first + 1;
        while (end < outlines.size() && outlines[end].neighbour == outlines[first].neighbour) {
            ++end;
        }
        DrawRun(board, outlines, first, end, eye,
                outlines[first].neighbour ? NEIGHBOUR_OUTLINE : HOVER_OUTLINE);
        first = end;
    }
    glLineWidth(1.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

std::vector<Render::PixelBox> Render::MarkBoxes(const Board& board, const ViewState& view,
                                                const FrameLook& look, const Hint* hint, int width,
                                                int height) {
    std::vector<PixelBox> boxes;
    const std::vector<MarkOutline> outlines = MarkOutlines(board, view, look, hint);
    if (outlines.empty() || width <= 0 || height <= 0) {
        return boxes;
    }
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLint viewport[4] = {0, 0, width, height};
    glGetIntegerv(GL_VIEWPORT, viewport);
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
                sum += projection[4 * k + row] * modelView[4 * column + k];
            }
            m[4 * column + row] = sum;
        }
    }
    const Eye eye = EyeOf(view);
    const PixelBox whole{0, 0, width, height};
    for (const MarkOutline& outline : outlines) {
        const Cell& cell = board.cells[outline.cell];
        double lowX = 0.0, lowY = 0.0, highX = 0.0, highY = 0.0;
        for (std::uint32_t k = 0; k < cell.vertexCount && k < MAX_CORNERS; ++k) {
            double p[3];
            OutlinePoint(Corner(board, cell, k), eye, p);
            const double w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
            // At or behind the eye the projection says nothing about where
            // the clipped line lands.
            if (!(w > 1e-9)) {
                return {whole};
            }
            const double x = (m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12]) / w;
            const double y = (m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]) / w;
            const double px = viewport[0] + (x + 1.0) * 0.5 * viewport[2];
            const double py = viewport[1] + (y + 1.0) * 0.5 * viewport[3];
            if (k == 0) {
                lowX = highX = px;
                lowY = highY = py;
            } else {
                lowX = std::min(lowX, px);
                highX = std::max(highX, px);
                lowY = std::min(lowY, py);
                highY = std::max(highY, py);
            }
        }
        if (!(std::isfinite(lowX) && std::isfinite(lowY) && std::isfinite(highX) &&
              std::isfinite(highY))) {
            return {whole};
        }
        // Clamped before the conversion, so that a corner far off the view
        // still makes a box within it.
        auto clamp = [](double value, int high) {
            return static_cast<int>(std::clamp(value, -1.0, static_cast<double>(high) + 1.0));
        };
        PixelBox box{clamp(std::floor(lowX) - LINE_REACH, width),
                     clamp(std::floor(lowY) - LINE_REACH, height),
                     clamp(std::ceil(highX) + LINE_REACH, width),
                     clamp(std::ceil(highY) + LINE_REACH, height)};
        box.left = std::max(box.left, 0);
        box.bottom = std::max(box.bottom, 0);
        box.right = std::min(box.right, width);
        box.top = std::min(box.top, height);
        if (box.left >= box.right || box.bottom >= box.top) {
            continue;
        }
        boxes.push_back(box);
    }
    MergeTouching(boxes);
    return boxes;
}

void Render::MergeTouching(std::vector<PixelBox>& boxes) {
    // Boxes that touch become one, until none do.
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
