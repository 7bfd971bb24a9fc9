#pragma once

#include <cstdint>
#include <string>

#include "render/TextureAtlas.h"

// Art made in the test: every cell shape's column range of the grey image
// has a grey level of its own, and every symbol tile is one colour, opaque in
// a disc around the tile's middle and transparent outside it, so each area of
// the atlas has a value that a test can predict.
namespace fake_art {

inline constexpr std::uint8_t TRIANGLE_GREY = 200;  // columns 0 to 105
inline constexpr std::uint8_t QUAD_GREY = 255;      // columns 106 to 195
inline constexpr std::uint8_t PENTAGON_GREY = 170;  // columns 196 to 294
inline constexpr std::uint8_t HEXAGON_GREY = 230;   // columns 295 to 399
inline constexpr int TILE_DISC_RADIUS = 12;

struct Rgb {
    std::uint8_t blue, green, red;
};

std::uint8_t GreyAt(int column);
// The colour of tile k (0 to 10) of texture.dat.
Rgb TileColour(int tile);
// The 150,000 bytes of texture.dat.
std::string Source();
// A 100 x 100 bitmap file of one colour whose header claims this height.
std::string Bitmap(std::int32_t height, Rgb colour);

inline constexpr Rgb BACKGROUND_COLOUR = {40, 150, 210};

// Writes texture/texture.dat and texture/quarvel.bmp into folder.
void WriteTextureFolder(const std::string& folder);

// The band pixel that shows through where a tile is transparent, and the
// band pixel of a shape's grey level: (colour * grey) >> 8 per channel.
Rgb Tinted(const AtlasColour& colour, std::uint8_t grey);

}  // namespace fake_art

namespace fake_art {

// Makes a folder the current directory for as long as it lives (the atlas
// reads its files relative to the current directory).
class InFolder {
  public:
    explicit InFolder(const std::string& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::string previous;
};

}  // namespace fake_art
