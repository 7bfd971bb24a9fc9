#include "render/TextureAtlas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "base/ByteOrder.h"
#include "base/FileName.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/RegularFile.h"
#include "base/TextBuffer.h"
#include "base/UserFolders.h"
#include "base/Utf8.h"

TextureAtlas* theAtlas = nullptr;

namespace {

constexpr std::size_t BITMAP_HEADER_BYTES = 54;
// The loader takes 300 bytes per row whatever the file says, so nothing past
// the hundredth row is ever read.
constexpr std::size_t BITMAP_USED_BYTES =
    BITMAP_HEADER_BYTES + BACKGROUND_SIZE * BACKGROUND_SIZE * 3;

// Band c shows the colour of this slot.
constexpr std::uint32_t BAND_COLOUR[5] = {0, COLOUR_EXPLODED, COLOUR_NORMAL, COLOUR_SELECTED,
                                          COLOUR_OPENED};

struct SymbolTile {
    std::uint32_t offset, column, rowGroup, band;
};

// Symbols 1 to 13 in order; 9/10 and 11/12 share a tile over other bands.
constexpr SymbolTile SYMBOL_TILES[13] = {
    {40000, 0, 0, 4},     {50000, 50, 0, 4},    {60000, 100, 0, 4},   {70000, 150, 0, 4},
    {80000, 200, 0, 4},   {90000, 250, 0, 4},   {100000, 300, 0, 4},  {110000, 0, 50, 2},
    {120000, 50, 50, 2},  {120000, 100, 50, 3}, {130000, 150, 50, 4}, {130000, 200, 50, 1},
    {140000, 250, 50, 4},
};

std::uint8_t* AllocateWithNothrow(std::size_t size) {
    return new (std::nothrow) std::uint8_t[size];
}

}  // namespace

std::uint8_t* (*TextureAtlas::allocateBuffer)(std::size_t) = AllocateWithNothrow;

AtlasColour ColourFromStored(std::uint32_t value) {
    return {static_cast<std::uint8_t>((value >> 16) & 0xFF),
            static_cast<std::uint8_t>((value >> 8) & 0xFF), static_cast<std::uint8_t>(value & 0xFF),
            255};
}

std::uint32_t StoredFromColour(const AtlasColour& colour) {
    return std::uint32_t{colour.red} | (std::uint32_t{colour.green} << 8) |
           (std::uint32_t{colour.blue} << 16);
}

TextureAtlas::TextureAtlas() {
    pixels.reset(new (std::nothrow) std::uint8_t[ATLAS_BYTES]());
    source.reset(new (std::nothrow) std::uint8_t[ATLAS_SOURCE_BYTES]());
    if (!pixels || !source) {
        LogLine(LOG_TEXTURE_MEMORY);
    }

    // The stored look replaces these when the settings are read.
    for (std::uint32_t n = 0; n < 4; ++n) {
        colours[n] = ColourFromStored(DEFAULT_COLOURS[n]);
    }
    CopyText(backgroundName, DEFAULT_BACKGROUND_NAME);
}

void TextureAtlas::Clear() {
    if (pixels) {
        std::memset(pixels.get(), 0, ATLAS_BYTES);
    }
}

int TextureAtlas::LoadSource() {
    if (!source) {
        return 0;
    }
    // The player's folder serves only when the program's own file is missing.
    RegularFile file;
    bool found = false;
    for (const std::string& folder : DataFolders("texture")) {
        if (file.Open((folder + "/texture.dat").c_str(), ATLAS_SOURCE_BYTES) == FileStatus::Read &&
            file.Size() == ATLAS_SOURCE_BYTES) {
            found = true;
            break;
        }
    }
    if (!found) {
        return 0;
    }
    // Read beside the old content first: a short or failed read keeps it.
    std::unique_ptr<std::uint8_t[]> fresh(new (std::nothrow) std::uint8_t[ATLAS_SOURCE_BYTES]);
    if (!fresh || !file.ReadExactly(fresh.get(), ATLAS_SOURCE_BYTES)) {
        return 0;
    }
    std::memcpy(source.get(), fresh.get(), ATLAS_SOURCE_BYTES);
    return 1;
}

void TextureAtlas::PaintBands() {
    if (!pixels || !source) {
        return;
    }
    for (std::uint32_t band = 1; band <= 4; ++band) {
        const AtlasColour& colour = colours[BAND_COLOUR[band]];
        for (std::uint32_t r = 0; r < BAND_ROWS; ++r) {
            std::uint8_t* out = Pixel(0, SHAPE_ROW - BAND_ROWS * band + r);
            const std::uint8_t* grey = source.get() + SHAPE_COLUMNS * r;
            for (std::uint32_t x = 0; x < SHAPE_COLUMNS; ++x, out += 4) {
                std::uint32_t g = grey[x];
                out[0] = static_cast<std::uint8_t>((colour.blue * g) >> 8);
                out[1] = static_cast<std::uint8_t>((colour.green * g) >> 8);
                out[2] = static_cast<std::uint8_t>((colour.red * g) >> 8);
                out[3] = 255;
            }
        }
    }
}

void TextureAtlas::PaintSymbol(std::uint32_t tileOffset, std::uint32_t column,
                               std::uint32_t rowGroup, std::uint32_t band) {
    if (!pixels || !source || tileOffset > ATLAS_SOURCE_BYTES - TILE_BYTES ||
        column > ATLAS_SIZE - TILE_SIZE || rowGroup > TILE_SIZE || band < 1 || band > 4) {
        return;
    }
    for (std::uint32_t r = 0; r < TILE_SIZE; ++r) {
        const std::uint8_t* tile = source.get() + tileOffset + 4 * TILE_SIZE * r;
        const std::uint8_t* under =
            Pixel(SYMBOL_BACKDROP_COLUMN, SYMBOL_BACKDROP_ROW - BAND_ROWS * band + r);
        std::uint8_t* out = Pixel(column, SYMBOL_ROW - rowGroup + r);
        for (std::uint32_t k = 0; k < TILE_SIZE; ++k, tile += 4, under += 4, out += 4) {
            std::uint32_t a = tile[3];
            for (int channel = 0; channel < 3; ++channel) {
                out[channel] = static_cast<std::uint8_t>(
                    (under[channel] * (255 - a) + tile[channel] * a) / 255);
            }
            out[3] = 255;
        }
    }
}

void TextureAtlas::PaintSymbols() {
    for (const SymbolTile& tile : SYMBOL_TILES) {
        PaintSymbol(tile.offset, tile.column, tile.rowGroup, tile.band);
    }
}

int TextureAtlas::LoadBackground() {
    if (!pixels || !IsPlainFileName(backgroundName)) {
        return 0;
    }
    // The program's picture of that name first, then the player's. Only the
    // head of a larger file is used, so its size is no reason to refuse it.
    RegularFile file;
    bool found = false;
    for (const std::string& folder : DataFolders("texture")) {
        std::string path = folder + "/" + Utf8FromUtf16(backgroundName);
        if (file.Open(path.c_str(), UINT64_MAX) == FileStatus::Read) {
            found = true;
            break;
        }
    }
    if (!found) {
        return 0;
    }
    std::size_t size =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), BITMAP_USED_BYTES));
    std::unique_ptr<std::uint8_t[]> buffer(allocateBuffer(size == 0 ? 1 : size));
    if (!buffer) {
        LogLine(LOG_TEXTURE_MEMORY);
        return 0;
    }
    size = file.Read(buffer.get(), size);

    // A file too short to hold the height fills no row.
    std::int32_t height = 0;
    if (size >= 26) {
        height = static_cast<std::int32_t>(LittleEndian32(buffer.get() + 22));
    }
    std::size_t at = BITMAP_HEADER_BYTES;
    for (std::uint32_t r = 0; r < BACKGROUND_SIZE; ++r) {
        std::uint8_t* out = Pixel(BACKGROUND_ORIGIN, BACKGROUND_ORIGIN + r);
        for (std::uint32_t k = 0; k < BACKGROUND_SIZE; ++k, out += 4) {
            out[0] = out[1] = out[2] = out[3] = 0;
            if (static_cast<std::int64_t>(r) < height) {
                if (at + 3 <= size) {
                    out[0] = buffer[at];
                    out[1] = buffer[at + 1];
                    out[2] = buffer[at + 2];
                    out[3] = 255;
                }
                at += 3;
            }
        }
    }
    return 1;
}

void TextureAtlas::Compose() {
    Clear();
    LoadSource();
    PaintBands();
    PaintSymbols();
    LoadBackground();
}
