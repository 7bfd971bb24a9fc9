#include "render/TextureAtlas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "app/Log.h"
#include "store/Registry.h"
#include "store/TextBuffer.h"

TextureAtlas* theAtlas = nullptr;

namespace {

constexpr std::uint32_t BAND_ROWS = 100;
constexpr std::uint32_t SHAPE_COLUMNS = 400;
constexpr std::uint32_t TILE_SIZE = 50;
constexpr std::uint32_t TILE_BYTES = TILE_SIZE * TILE_SIZE * 4;
constexpr std::uint32_t BACKGROUND_ORIGIN = 412;
constexpr std::uint32_t BACKGROUND_SIZE = 100;
constexpr std::size_t BITMAP_HEADER_BYTES = 54;
// The loader takes 300 bytes per row whatever the file says, so nothing past
// the hundredth row is ever read.
constexpr std::size_t BITMAP_USED_BYTES =
    BITMAP_HEADER_BYTES + BACKGROUND_SIZE * BACKGROUND_SIZE * 3;

struct ColourSetting {
    const char16_t* valueName;
    std::uint32_t fallback;
};

constexpr ColourSetting COLOUR_SETTINGS[4] = {
    {u"Normal", 0xC5A0A6},
    {u"Selected", 0x8281E3},
    {u"Opened", 0xFFFFFF},
    {u"Exploded", 0x4040FF},
};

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

// The background name as an 8-bit path piece of this platform (UTF-8).
std::string Utf8(const char16_t* text) {
    std::string out;
    for (std::size_t i = 0; text[i] != 0; ++i) {
        std::uint32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = 0xFFFD;  // a lone surrogate
        }
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit < 0x10000) {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (unit >> 18));
            out += static_cast<char>(0x80 | ((unit >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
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

bool TextureAtlas::IsPlainFileName(const char16_t* name) {
    if (name == nullptr || name[0] == 0) {
        return false;
    }
    for (std::size_t i = 0; name[i] != 0; ++i) {
        if (name[i] == u'/' || name[i] == u'\\' || name[i] < 0x20) {
            return false;
        }
        if (name[i] == u'.' && name[i + 1] == u'.') {
            return false;
        }
    }
    return !SameText(name, u".");
}

TextureAtlas::TextureAtlas() {
    pixels.reset(new (std::nothrow) std::uint8_t[ATLAS_BYTES]());
    source.reset(new (std::nothrow) std::uint8_t[ATLAS_SOURCE_BYTES]());
    if (!pixels || !source) {
        LogLine("ERROR 0020: Cannot allocate memory for texture");
    }

    for (std::uint32_t n = 0; n < 4; ++n) {
        std::uint32_t stored = 0;
        if (theRegistry == nullptr ||
            !theRegistry->ReadDword(COLOUR_SETTINGS[n].valueName, &stored)) {
            stored = COLOUR_SETTINGS[n].fallback;
        }
        colours[n] = ColourFromStored(stored);
    }

    // Read into more room than the field has, so that a stored name that would
    // be cut to 31 units is seen and refused instead of naming another file.
    char16_t stored[256] = {};
    bool usable =
        theRegistry != nullptr && theRegistry->ReadString(u"Background", stored, 256) != 0;
    if (usable) {
        std::size_t length = 0;
        while (stored[length] != 0) {
            ++length;
        }
        usable = length < NAME_CAPACITY && IsPlainFileName(stored);
    }
    CopyText(backgroundName, usable ? stored : DEFAULT_BACKGROUND_NAME);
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
    std::FILE* file = std::fopen("texture/texture.dat", "rb");
    if (file == nullptr) {
        return 0;
    }
    // Read beside the old content first: a short or failed read keeps it.
    std::unique_ptr<std::uint8_t[]> fresh(new (std::nothrow) std::uint8_t[ATLAS_SOURCE_BYTES + 1]);
    std::size_t got = fresh ? std::fread(fresh.get(), 1, ATLAS_SOURCE_BYTES + 1, file) : 0;
    std::fclose(file);
    if (got != ATLAS_SOURCE_BYTES) {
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
            std::uint8_t* out = Pixel(0, 412 - 100 * band + r);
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
        const std::uint8_t* under = Pixel(125, 437 - 100 * band + r);
        std::uint8_t* out = Pixel(column, 462 - rowGroup + r);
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
    std::string path = "texture/" + Utf8(backgroundName);
    // A folder of that name opens on this system but is no bitmap.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return 0;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    long end = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        end = std::ftell(file);
    }
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return 0;
    }
    std::size_t size = std::min(static_cast<std::size_t>(end), BITMAP_USED_BYTES);
    std::unique_ptr<std::uint8_t[]> buffer(allocateBuffer(size == 0 ? 1 : size));
    if (!buffer) {
        std::fclose(file);
        LogLine("ERROR 0020: Cannot allocate memory for texture");
        return 0;
    }
    size = std::fread(buffer.get(), 1, size, file);
    std::fclose(file);

    // A file too short to hold the height fills no row.
    std::int32_t height = 0;
    if (size >= 26) {
        std::uint32_t bits = std::uint32_t{buffer[22]} | (std::uint32_t{buffer[23]} << 8) |
                             (std::uint32_t{buffer[24]} << 16) | (std::uint32_t{buffer[25]} << 24);
        height = static_cast<std::int32_t>(bits);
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
