#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Board.h"
#include "core/GameHost.h"
#include "core/Hint.h"
#include "render/ViewState.h"

namespace Render {

// How the cells are shown: not at all (a paused game), and whether numbers
// with every neighbour settled are dimmed.
struct FrameLook {
    bool hidden = false;
    bool dimFinished = true;
};

// Draws one frame of the board in play as the view shows it, and fills the
// cells' symbol and colour class; 0 without a ready board. Asks the host for
// the next frame while the explosion goes on; outlines the hint when one is
// given. Needs the GL context.
int DrawFrame(Board* board, ViewState& view, GameHost& host, const FrameLook& look = {},
              const Hint* hint = nullptr);

// The same frame in two layers, for a view that keeps the picture of the
// board and draws only the marks (pointer, cursor, hint) again when they
// alone move. DrawBoardPicture draws everything but the marks, DrawMarks
// adds them over it; together they are DrawFrame. The marks are painted
// within the frame buffer's size, which is the viewport's when not given.
int DrawBoardPicture(Board* board, ViewState& view, GameHost& host, const FrameLook& look = {});
void DrawMarks(const Board& board, const ViewState& view, const FrameLook& look = {},
               const Hint* hint = nullptr, int targetWidth = 0, int targetHeight = 0);

// What the picture of the board is drawn from, but for the marks: equal
// keys draw equal pictures. The cells' flags and the board's geometry go in
// as digests. An exploding board is never the same picture twice.
struct BoardPictureKey {
    const Board* board = nullptr;
    std::uint64_t flagDigest = 0;
    std::uint64_t geometryDigest = 0;
    std::uint32_t cellCount = 0;
    std::uint32_t animation = 0;
    bool hidden = false;
    bool dimFinished = false;
    double viewRotation[16] = {};
    double viewDistance = 0.0;
    double projection[16] = {};
    const void* background = nullptr;
    std::size_t backgroundSize = 0;
    std::uint32_t atlasTexture = 0;
    std::uint32_t atlasUploads = 0;
    int width = 0;
    int height = 0;

    bool Reusable() const { return board != nullptr && animation != ANIM_EXPLODING; }
    bool operator==(const BoardPictureKey& other) const = default;
};

// The key of the picture as it would be drawn now into a target of this
// size with the current projection (read from the GL context) and atlas.
BoardPictureKey PictureKeyNow(const Board* board, const ViewState& view, const FrameLook& look,
                              std::uint32_t atlasTexture, std::uint32_t atlasUploads, int width,
                              int height);

}  // namespace Render
