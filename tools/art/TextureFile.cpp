#include "tools/art/TextureFile.h"

#include <algorithm>

namespace art {

std::vector<unsigned char> BuildTextureFile(const ShapeImage& shapes,
                                            const std::array<QImage, TILE_COUNT>& tiles) {
    std::vector<unsigned char> out;
    out.reserve(TEXTURE_FILE_SIZE);
    out.insert(out.end(), shapes.begin(), shapes.end());
    for (const QImage& source : tiles) {
        const QImage tile = source.convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < TILE_SIZE; ++row) {
            const auto* line =
                reinterpret_cast<const QRgb*>(tile.constScanLine(TILE_SIZE - 1 - row));
            for (int column = 0; column < TILE_SIZE; ++column) {
                const QRgb pixel = line[column];
                const int alpha = qAlpha(pixel);
                // A fully clear pixel carries no colour, so nothing stray can
                // leak out if a reader ever ignores the coverage.
                out.push_back(static_cast<unsigned char>(alpha == 0 ? 0 : qBlue(pixel)));
                out.push_back(static_cast<unsigned char>(alpha == 0 ? 0 : qGreen(pixel)));
                out.push_back(static_cast<unsigned char>(alpha == 0 ? 0 : qRed(pixel)));
                out.push_back(static_cast<unsigned char>(alpha));
            }
        }
    }
    return out;
}

}  // namespace art
