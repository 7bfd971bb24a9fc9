/*
 * Builds the texture files the drawing tests load, with colours simple enough to predict at any
 * texel. Source lays out 40,000 grey bytes and then eleven tiles of 10,000 bytes, taking its
 * values from GreyAt and TileColour; WriteTextureFolder stores it beside a bitmap of one colour.
 * Tinted repeats the atlas's blend for expected values, and InFolder switches the current
 * directory while the files are read.
 */
#include "FakeArt.h"

#include <filesystem>

#include "support/TemporaryFolder.h"

namespace fake_art {

// Each limit belongs to the range on its left: column 105 gives 200 and column 106 gives 255.
std::uint8_t GreyAt(int column) {
    if (column <= 105)
        return TRIANGLE_GREY;
    if (column <= 195)
        return QUAD_GREY;
    if (column <= 294)
        return PENTAGON_GREY;
    return HEXAGON_GREY;
}

// For tiles 0 to 10 each channel stays within a byte. Tile 7 gets blue 170, green 115 and red 170.
Rgb TileColour(int tile) {
    return {static_cast<std::uint8_t>(30 + 20 * tile), static_cast<std::uint8_t>(220 - 15 * tile),
            static_cast<std::uint8_t>(tile % 2 == 0 ? 60 + 10 * tile : 240 - 10 * tile)};
}

std::string Source() {
    std::string data(ATLAS_SOURCE_BYTES, '\0');
    for (int r = 0; r < 100; ++r) {
        for (int x = 0; x < 400; ++x) {
            data[static_cast<std::size_t>(400 * r + x)] = static_cast<char>(GreyAt(x));
        }
    }
    for (int tile = 0; tile < 11; ++tile) {
        Rgb colour = TileColour(tile);
        for (int r = 0; r < 50; ++r) {
            for (int k = 0; k < 50; ++k) {
                std::size_t at = static_cast<std::size_t>(40000 + 10000 * tile + 4 * (50 * r + k));
                int dx = k - 25, dy = r - 25;
                // The edge counts as inside: 12 texels from the middle is opaque, 13 is not. The
                // colour is written in both cases and only alpha changes.
                bool inside = dx * dx + dy * dy <= TILE_DISC_RADIUS * TILE_DISC_RADIUS;
                data[at] = static_cast<char>(colour.blue);
                data[at + 1] = static_cast<char>(colour.green);
                data[at + 2] = static_cast<char>(colour.red);
                data[at + 3] = static_cast<char>(inside ? 255 : 0);
            }
        }
    }
    return data;
}

// Only the header takes the height; there are always 100 rows of pixels, so another value makes
// the two disagree. A row has 300 bytes, a multiple of four, and needs no padding.
std::string Bitmap(std::int32_t height, Rgb colour) {
    std::string data(54 + 100 * 100 * 3, '\0');
    data[0] = 'B';
    data[1] = 'M';
    // Stores the lowest byte first, as the bitmap format requires, whatever the machine's own
    // order.
    auto put32 = [&data](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            data[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    put32(2, static_cast<std::uint32_t>(data.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 100);
    put32(22, static_cast<std::uint32_t>(height));
    data[26] = 1;
    data[28] = 24;
    for (std::size_t at = 54; at + 2 < data.size(); at += 3) {
        data[at] = static_cast<char>(colour.blue);
        data[at + 1] = static_cast<char>(colour.green);
        data[at + 2] = static_cast<char>(colour.red);
    }
    return data;
}

void WriteTextureFolder(const std::string& folder) {
    std::filesystem::create_directories(folder + "/texture");
    WriteWholeFile(folder + "/texture/texture.dat", Source());
    WriteWholeFile(folder + "/texture/quarvel.bmp", Bitmap(100, BACKGROUND_COLOUR));
}

// Shifting by 8 divides by 256, so even grey 255 darkens slightly: 200 becomes 199.
Rgb Tinted(const AtlasColour& colour, std::uint8_t grey) {
    return {static_cast<std::uint8_t>((colour.blue * grey) >> 8),
            static_cast<std::uint8_t>((colour.green * grey) >> 8),
            static_cast<std::uint8_t>((colour.red * grey) >> 8)};
}

}  // namespace fake_art

namespace fake_art {

// The old directory is saved before the switch; if the switch throws, nothing has changed.
InFolder::InFolder(const std::string& folder) : previous(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder);
}

// Uses the form that reports through an error code, since a destructor must not throw.
InFolder::~InFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
}

}  // namespace fake_art
