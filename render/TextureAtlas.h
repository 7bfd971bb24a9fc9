#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/Constants.h"
#include "render/AtlasLayout.h"

// One cell colour as the atlas stores its pixels: blue, green, red, alpha.
struct AtlasColour {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 255;
};

// Colour slots of TextureAtlas::colours.
inline constexpr std::uint32_t COLOUR_NORMAL = 0;
inline constexpr std::uint32_t COLOUR_SELECTED = 1;
inline constexpr std::uint32_t COLOUR_OPENED = 2;
inline constexpr std::uint32_t COLOUR_EXPLODED = 3;

// The colours of the slots while nothing is stored, in the stored form (red
// in the low byte). A closed cell is a deep lavender, so that a white opened
// cell keeps a contrast of at least 3:1 against it even on faces seen at a
// slant; a pressed cell is amber, far from the exploded red.
inline constexpr std::uint32_t DEFAULT_COLOURS[4] = {0x96686E, 0x5AC8F0, 0xFFFFFF, 0x4040FF};

inline constexpr char16_t DEFAULT_BACKGROUND_NAME[] = u"quarvel.bmp";

// The one 512 x 512 texture of the program: four tinted bands of the cell
// shapes, the symbol tiles over them and the background picture, built from
// texture/texture.dat, the cell colours and a bitmap of the texture folder.
class TextureAtlas {
  public:
    // Zero-filled stores, the default colours and background name (the
    // settings layer reads the stored ones). Needs no GL context.
    TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Every step below from disk, then the upload; needs the GL context
    // (render/TextureUpload.cpp).
    int Rebuild();
    // The pixels into the atlas's texture of the current context, made on
    // the first upload there, and left bound for drawing.
    void Upload();
    // Binds the texture again for a frame: the window system's own drawing
    // in the context may have bound another.
    void Bind() const;
    // Gives the texture back to the current context, before the context
    // goes; the next upload makes a new one.
    void ReleaseTexture();

    // The GL-free steps, in the order Rebuild runs them.
    void Clear();
    int LoadSource();
    void PaintBands();
    void PaintSymbol(std::uint32_t tileOffset, std::uint32_t column, std::uint32_t rowGroup,
                     std::uint32_t band);
    void PaintSymbols();
    int LoadBackground();
    void Compose();  // Clear, LoadSource, PaintBands, PaintSymbols, LoadBackground

    // Pixel (column x, row y) of the atlas, or null while the store is missing.
    std::uint8_t* Pixel(std::uint32_t x, std::uint32_t y) const {
        return pixels ? pixels.get() + 4 * (std::size_t{ATLAS_SIZE} * y + x) : nullptr;
    }

    // How LoadBackground gets its file buffer; tests replace it to see the
    // allocation fail.
    static std::uint8_t* (*allocateBuffer)(std::size_t size);

    AtlasColour colours[4];
    char16_t backgroundName[NAME_CAPACITY] = {};
    std::unique_ptr<std::uint8_t[]> pixels;  // ATLAS_BYTES, row 0 at t = 0
    std::unique_ptr<std::uint8_t[]> source;  // the content of texture.dat
    // The GL name of the texture, 0 while there is none.
    std::uint32_t texture = 0;
    // Counts the uploads, so that a kept picture drawn with older pixels is
    // known to be stale.
    std::uint32_t uploads = 0;
};

extern TextureAtlas* theAtlas;

// A colour as the registry stores it: red in the low byte.
AtlasColour ColourFromStored(std::uint32_t value);
std::uint32_t StoredFromColour(const AtlasColour& colour);
