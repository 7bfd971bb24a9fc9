#pragma once

#include <cstdint>
#include <vector>

#include "render/MarkPainter.h"

namespace Render {

// A kept picture's colours and depths in the program's memory, read from the
// frame buffer that holds it a tile at a time, as the boxes of marks reach
// them: a mark's first frame on a new board reads (and keeps) what lies under
// it, not the whole view.
class KeptPixels {
  public:
    // A new picture of this size: nothing of it is read.
    void Begin(int width, int height);
    int Width() const { return width; }
    int Height() const { return height; }

    // Whether some tile under the boxes is not read yet.
    bool Missing(const std::vector<PixelBox>& boxes) const;
    // Reads those tiles from the frame buffer bound for reading, which must
    // hold the picture. False when the driver refuses a read; what was read
    // stays. Needs the GL context.
    bool Read(const std::vector<PixelBox>& boxes);
    // A box's colours and depths, bottom row first, its width to the row;
    // every tile under it must be read.
    void Copy(const PixelBox& box, std::uint32_t* colours, float* depths) const;

  private:
    struct Tile {
        bool read = false;
        std::vector<std::uint32_t> colours;
        std::vector<float> depths;
    };
    template <typename Visit>
    void ForTiles(const PixelBox& box, Visit visit) const;
    PixelBox TileBox(int column, int row) const;

    int width = 0;
    int height = 0;
    int columns = 0;
    int rows = 0;
    std::vector<Tile> tiles;
};

}  // namespace Render
