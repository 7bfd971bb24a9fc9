#pragma once

#include <cstdint>
#include <vector>

#include "core/Board.h"
#include "core/Hint.h"
#include "render/Frame.h"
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

// Draws them in board coordinates (the model-view set to the view's).
void DrawMarkOutlines(const Board& board, const ViewState& view,
                      const std::vector<MarkOutline>& outlines);

// A rectangle of pixels, counted from the lower left corner of the target:
// columns left to right - 1, rows bottom to top - 1.
struct PixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool operator==(const PixelBox& other) const = default;
};

// Rectangles of a width x height target that hold every pixel the marks
// touch with the current projection (read from the GL context), apart from
// one another where the marks lie apart; the whole target when a mark comes
// too near the eye to say.
std::vector<PixelBox> MarkBoxes(const Board& board, const ViewState& view, const FrameLook& look,
                                const Hint* hint, int width, int height);

// Boxes that overlap or touch are replaced by the box around both, until
// none do.
void MergeTouching(std::vector<PixelBox>& boxes);

}  // namespace Render
