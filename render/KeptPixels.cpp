#include "render/KeptPixels.h"

#include <algorithm>

#include "render/PixelOverlay.h"

namespace {

// Big enough that the driver's cost of a read is small beside its pixels,
// small enough that a mark's first frame reads little more than it covers.
constexpr int TILE = 128;

int TilesFor(int pixels) {
    return (pixels + TILE - 1) / TILE;
}

}  // namespace

void Render::KeptPixels::Begin(int wide, int high) {
    const int newColumns = TilesFor(std::max(wide, 0));
    const int newRows = TilesFor(std::max(high, 0));
    if (wide != width || high != height) {
        // Another size: the tiles of the last one are given back.
        tiles.clear();
        tiles.resize(static_cast<std::size_t>(newColumns) * static_cast<std::size_t>(newRows));
    }
    for (Tile& tile : tiles) {
        tile.read = false;
    }
    width = std::max(wide, 0);
    height = std::max(high, 0);
    columns = newColumns;
    rows = newRows;
}

Render::PixelBox Render::KeptPixels::TileBox(int column, int row) const {
    return {column * TILE, row * TILE, std::min((column + 1) * TILE, width),
            std::min((row + 1) * TILE, height)};
}

template <typename Visit>
void Render::KeptPixels::ForTiles(const PixelBox& box, Visit visit) const {
    const PixelBox within{std::max(box.left, 0), std::max(box.bottom, 0),
                          std::min(box.right, width), std::min(box.top, height)};
    if (within.Empty()) {
        return;
    }
    for (int row = within.bottom / TILE; row <= (within.top - 1) / TILE; ++row) {
        for (int column = within.left / TILE; column <= (within.right - 1) / TILE; ++column) {
            visit(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(column),
                  column, row);
        }
    }
}

bool Render::KeptPixels::Missing(const std::vector<PixelBox>& boxes) const {
    bool missing = false;
    for (const PixelBox& box : boxes) {
        ForTiles(box,
                 [&](std::size_t index, int, int) { missing = missing || !tiles[index].read; });
    }
    return missing;
}

bool Render::KeptPixels::Read(const std::vector<PixelBox>& boxes) {
    bool read = true;
    for (const PixelBox& box : boxes) {
        ForTiles(box, [&](std::size_t index, int column, int row) {
            Tile& tile = tiles[index];
            if (tile.read || !read) {
                return;
            }
            const PixelBox part = TileBox(column, row);
            const auto pixels =
                static_cast<std::size_t>(part.Width()) * static_cast<std::size_t>(part.Height());
            tile.colours.resize(pixels);
            tile.depths.resize(pixels);
            read = ReadPixelBox(part, tile.colours.data(), tile.depths.data());
            tile.read = read;
        });
    }
    return read;
}

void Render::KeptPixels::Copy(const PixelBox& box, std::uint32_t* colours, float* depths) const {
    const auto boxWide = static_cast<std::size_t>(box.Width());
    ForTiles(box, [&](std::size_t index, int column, int row) {
        const Tile& tile = tiles[index];
        const PixelBox part = TileBox(column, row);
        const PixelBox common{std::max(part.left, box.left), std::max(part.bottom, box.bottom),
                              std::min(part.right, box.right), std::min(part.top, box.top)};
        const auto tileWide = static_cast<std::size_t>(part.Width());
        const auto span = static_cast<std::size_t>(common.Width());
        for (int y = common.bottom; y < common.top; ++y) {
            const std::size_t from = static_cast<std::size_t>(y - part.bottom) * tileWide +
                                     static_cast<std::size_t>(common.left - part.left);
            const std::size_t to = static_cast<std::size_t>(y - box.bottom) * boxWide +
                                   static_cast<std::size_t>(common.left - box.left);
            std::copy_n(tile.colours.data() + from, span, colours + to);
            std::copy_n(tile.depths.data() + from, span, depths + to);
        }
    });
}
