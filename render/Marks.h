#pragma once

#include <cstdint>
#include <vector>

#include "core/Board.h"
#include "core/Hint.h"
#include "render/Frame.h"
#include "render/MarkPainter.h"
#include "render/ViewState.h"

// The marks drawn over the picture of the board: the outline of the cell
// under the resting pointer, of the keyboard's cursor cell, and of a hint's
// cells, each with the neighbours that a number among them counts.
namespace Render {

struct MarkOutline {
    std::uint32_t cell = 0;
    // The thinner, cooler line of a number's neighbours and a hint's proof.
    bool neighbour = false;
};

// The outlines in the order they are drawn; none while the board explodes or
// is hidden.
std::vector<MarkOutline> MarkOutlines(const Board& board, const ViewState& view,
                                      const FrameLook& look, const Hint* hint);

// Where the board's coordinates land in the target: the projection matrix
// (column-major) and the viewport (left, bottom, width, height) of a frame.
struct MarkProjection {
    double matrix[16] = {};
    int viewport[4] = {};
    bool operator==(const MarkProjection& other) const = default;
};

// The projection and viewport the GL context holds now. Needs the context.
MarkProjection CurrentMarkProjection();

// The outlines as strokes in the target's pixels, with the model-view of the
// view (its rotation, then the step back): outlines of one kind in a row are
// one run, rims under lines. A stroke reaching behind the eye is cut where it
// crosses the near plane.
std::vector<MarkRun> MarkRuns(const Board& board, const ViewState& view,
                              const std::vector<MarkOutline>& outlines,
                              const MarkProjection& projection);

// The runs painted over what the frame buffer being drawn holds, within the
// target's rectangle (the frame buffer's own size): the pixels under them are
// read, painted and written back. Needs the GL context.
void DrawMarkRuns(const std::vector<MarkRun>& runs, int targetWidth, int targetHeight);

}  // namespace Render
