/*
 * Checks how the texture atlas is built from stored settings and the files of the texture folder,
 * by reading single pixels back. ReadSettings fills the colours and the background name,
 * LoadSource and PaintBands make the tinted cell bands, LoadBackground fills a tile of its own,
 * and Compose builds the whole picture. The bands take columns 0 to 399 of rows 12 to 411, the
 * symbols lie in the rows from 412 on, and the background is the square from 412 to 511 both ways.
 * The tests go through process-wide state (registry, log, current directory, allocator), so they
 * cannot run side by side in one process.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeArt.h"
#include "base/Log.h"
#include "render/TextureAtlas.h"
#include "settings/Settings.h"
#include "store/Registry.h"
#include "support/TemporaryFolder.h"

namespace {

using fake_art::Rgb;

// Pixels are stored as blue, green, red, alpha, and braced Rgb values in these tests follow the
// same order: {0, 0, 254} is a red.
void ExpectPixel(const TextureAtlas& atlas, std::uint32_t x, std::uint32_t y, Rgb rgb,
                 std::uint8_t alpha) {
    const std::uint8_t* p = atlas.Pixel(x, y);
    EXPECT_EQ(p[0], rgb.blue) << "at " << x << "," << y;
    EXPECT_EQ(p[1], rgb.green) << "at " << x << "," << y;
    EXPECT_EQ(p[2], rgb.red) << "at " << x << "," << y;
    EXPECT_EQ(p[3], alpha) << "at " << x << "," << y;
}

// Clear means alpha 0 as well, which tells an untouched pixel from an opaque black one.
void ExpectClear(const TextureAtlas& atlas, std::uint32_t x, std::uint32_t y) {
    ExpectPixel(atlas, x, y, {0, 0, 0}, 0);
}

// Each test gets its own program folder as the current directory, its own
// settings file and its own log.
class AtlasTest : public ::testing::Test {
  protected:
    // The texture folder has to exist before WriteTexture is used. The current directory changes
    // last, once every file has been set up through the folder's own path.
    void SetUp() override {
        registry = std::make_unique<utlRegistry>(folder.File("settings.conf"));
        theRegistry = registry.get();
        log = std::make_unique<utlLog>(folder.File("quarvel.log").c_str());
        theLog = log.get();
        std::filesystem::create_directories(folder.Path() / "texture");
        here = std::make_unique<fake_art::InFolder>(folder.Path().string());
    }
    // Leaves the folder before it is deleted and clears the global pointers before the objects
    // behind them are destroyed with the fixture. The allocator is static, so a replacement would
    // otherwise carry over into the next test.
    void TearDown() override {
        here.reset();
        theRegistry = nullptr;
        theLog = nullptr;
        TextureAtlas::allocateBuffer = savedAllocator;
    }
    // May be called again for the same name, which is how tests change a file between two loads.
    void WriteTexture(const std::string& name, const std::string& content) {
        WriteWholeFile(folder.File("texture/" + name), content);
    }
    std::string Log() const { return ReadWholeFile(folder.File("quarvel.log")); }

    // Declared first and so destroyed last, after the registry and the log whose files lie in it.
    TemporaryFolder folder;
    std::unique_ptr<utlRegistry> registry;
    std::unique_ptr<utlLog> log;
    std::unique_ptr<fake_art::InFolder> here;
    // Taken when the fixture is constructed, before a test body can replace the allocator.
    std::uint8_t* (*savedAllocator)(std::size_t) = TextureAtlas::allocateBuffer;
};

TEST_F(AtlasTest, DefaultsWhenNothingIsStoredAndTheyAreNotWrittenBack) {
    TextureAtlas atlas;
    ReadSettings(atlas);
    const std::uint32_t expected[4] = {0x96686E, 0x5AC8F0, 0xFFFFFF, 0x4040FF};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(StoredFromColour(atlas.colours[n]), expected[n]) << n;
        EXPECT_EQ(atlas.colours[n].alpha, 255);
    }
    EXPECT_EQ(std::u16string(atlas.backgroundName), u"quarvel.bmp");
    // Reading the defaults must not create a settings file.
    EXPECT_FALSE(std::filesystem::exists(registry->Path()));
    // 4099 is odd, so the samples fall on all four channels in turn and not on just one.
    for (std::size_t i = 0; i < ATLAS_BYTES; i += 4099) {
        ASSERT_EQ(atlas.pixels[i], 0);
    }
}

// A stored colour has red in its lowest byte, then green, then blue: 0x123456 is blue 0x12, green
// 0x34, red 0x56. A colour that is not stored, here the selected one, keeps its default.
TEST_F(AtlasTest, StoredColoursAndNameAreUsed) {
    registry->WriteDword(u"Normal", 255);  // pure red
    registry->WriteDword(u"Exploded", 0x123456);
    registry->WriteString(u"Background", u"sky.bmp");
    TextureAtlas atlas;
    ReadSettings(atlas);
    EXPECT_EQ(atlas.colours[COLOUR_NORMAL].blue, 0);
    EXPECT_EQ(atlas.colours[COLOUR_NORMAL].green, 0);
    EXPECT_EQ(atlas.colours[COLOUR_NORMAL].red, 255);
    EXPECT_EQ(atlas.colours[COLOUR_EXPLODED].blue, 0x12);
    EXPECT_EQ(atlas.colours[COLOUR_EXPLODED].green, 0x34);
    EXPECT_EQ(atlas.colours[COLOUR_EXPLODED].red, 0x56);
    EXPECT_EQ(StoredFromColour(atlas.colours[COLOUR_SELECTED]), 0x5AC8F0u);
    EXPECT_EQ(std::u16string(atlas.backgroundName), u"sky.bmp");

    // Through the band arithmetic grey 255 keeps slightly less than the colour.
    WriteTexture("texture.dat", fake_art::Source());
    atlas.Compose();
    // Row 262 lies in the normal band, rows 212 to 311. Red becomes 255 * 255 >> 8 = 65025 >> 8 =
    // 254.
    ExpectPixel(atlas, 150, 212 + 50, {0, 0, 254}, 255);
}

TEST_F(AtlasTest, BackgroundNamesThatLeaveTheFolderAreRefused) {
    // 27 letters, which make 31 units only together with the four of ".bmp".
    const std::u16string thirtyOne(27, u'a');
    struct Case {
        std::u16string stored;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"sky.bmp", u"sky.bmp"},
        {thirtyOne + u".bmp", thirtyOne + u".bmp"},    // 31 units just fit
        {u"b" + thirtyOne + u".bmp", u"quarvel.bmp"},  // 32 would be cut
        {u"../quarvel.log", u"quarvel.bmp"},
        {u"..", u"quarvel.bmp"},
        {u".", u"quarvel.bmp"},
        {u"a..b.bmp", u"quarvel.bmp"},
        {u"sub/sky.bmp", u"quarvel.bmp"},
        {u"/etc/passwd", u"quarvel.bmp"},
        {u"sub\\sky.bmp", u"quarvel.bmp"},
        {u"", u"quarvel.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored.begin(), c.stored.end()));
        // The store has to accept even a bad name, so that the refusal seen below is the work of
        // ReadSettings.
        ASSERT_EQ(registry->WriteString(u"Background", c.stored.c_str()), 1);
        TextureAtlas atlas;
        ReadSettings(atlas);
        EXPECT_EQ(std::u16string(atlas.backgroundName), c.expected);
    }
}

// The bitmap outside is a real, readable file, so a result of 0 comes from the refused name and
// not from a missing file.
TEST_F(AtlasTest, LoadBackgroundNeverOpensAPathOutsideTheFolder) {
    // The options dialog writes the name directly; the loader checks again.
    WriteWholeFile(folder.File("outside.bmp"), fake_art::Bitmap(100, {1, 2, 3}));
    TextureAtlas atlas;
    const char16_t name[] = u"../outside.bmp";
    // The array's end includes the terminating zero, so the copied name is terminated too.
    std::copy(std::begin(name), std::end(name), atlas.backgroundName);
    EXPECT_EQ(atlas.LoadBackground(), 0);
    ExpectClear(atlas, 450, 450);
}

TEST_F(AtlasTest, BandsAreTheGreyImageTintedWithEachColour) {
    WriteTexture("texture.dat", fake_art::Source());
    TextureAtlas atlas;
    ASSERT_EQ(atlas.LoadSource(), 1);
    // Must come between LoadSource and PaintBands: loading would overwrite the pixel, and painting
    // reads it. It turns up in row 212 + 30, so source rows keep their order within a band.
    atlas.source[400 * 30 + 150] = 0;  // one black pixel of the grey image, row 30
    atlas.PaintBands();

    // Grey 255 in the normal band with the default colour.
    ExpectPixel(atlas, 150, 212 + 10, {149, 103, 109}, 255);
    ExpectPixel(atlas, 150, 212 + 30, {0, 0, 0}, 255);
    const struct {
        std::uint32_t band, colour;
    } bands[] = {
        {1, COLOUR_EXPLODED}, {2, COLOUR_NORMAL}, {3, COLOUR_SELECTED}, {4, COLOUR_OPENED}};
    for (auto band : bands) {
        SCOPED_TRACE(band.band);
        // Bands are counted upwards from row 412: band 1 starts at row 312 and band 4 at row 12.
        // That leaves rows 0 to 11 unused, which the last loop checks.
        const std::uint32_t top = 412 - 100 * band.band;
        for (std::uint32_t x : {0u, 50u, 150u, 250u, 399u}) {
            ExpectPixel(atlas, x, top,
                        fake_art::Tinted(atlas.colours[band.colour], fake_art::GreyAt(int(x))),
                        255);
            ExpectPixel(atlas, x, top + 99,
                        fake_art::Tinted(atlas.colours[band.colour], fake_art::GreyAt(int(x))),
                        255);
        }
        ExpectClear(atlas, 400, top + 50);
    }
    for (std::uint32_t y : {0u, 11u})
        ExpectClear(atlas, 10, y);
}

TEST_F(AtlasTest, SymbolsSitOnTheirBandsAndBlendByCoverage) {
    std::string source = fake_art::Source();
    // In tile 0 (digit 1), pixel (row 2, column 3) is half covered.
    source[40000 + 4 * (50 * 2 + 3) + 3] = static_cast<char>(128);
    WriteTexture("texture.dat", source);
    TextureAtlas atlas;
    atlas.Compose();

    struct Symbol {
        int number, tile;
        std::uint32_t column, row, band, colour;
    };
    // Symbols 1 to 7 stand in row 462 at column 50 * (number - 1), those from 8 on in row 412 at
    // 50 * (number - 8). Symbols 9 and 10 share tile 8, and 11 and 12 share tile 9, over different
    // colours.
    const Symbol symbols[] = {
        {1, 0, 0, 462, 4, COLOUR_OPENED},     {2, 1, 50, 462, 4, COLOUR_OPENED},
        {7, 6, 300, 462, 4, COLOUR_OPENED},   {8, 7, 0, 412, 2, COLOUR_NORMAL},
        {9, 8, 50, 412, 2, COLOUR_NORMAL},    {10, 8, 100, 412, 3, COLOUR_SELECTED},
        {11, 9, 150, 412, 4, COLOUR_OPENED},  {12, 9, 200, 412, 1, COLOUR_EXPLODED},
        {13, 10, 250, 412, 4, COLOUR_OPENED},
    };
    for (const Symbol& s : symbols) {
        SCOPED_TRACE(s.number);
        // Opaque in the middle: the tile's colour exactly.
        ExpectPixel(atlas, s.column + 25, s.row + 25, fake_art::TileColour(s.tile), 255);
        // Transparent at the tile's corner: the middle of the band's
        // quadrilateral beneath, exactly.
        ExpectPixel(atlas, s.column + 1, s.row + 1,
                    fake_art::Tinted(atlas.colours[s.colour], fake_art::GreyAt(126)), 255);
    }
    // Coverage 128 mixes by integer division.
    Rgb tile = fake_art::TileColour(0);
    Rgb under = fake_art::Tinted(atlas.colours[COLOUR_OPENED], fake_art::QUAD_GREY);
    // The weights 127 and 128 add up to 255, so mixing 200 with 200 gives 51000 / 255 = 200 again.
    // For 200 under 100 it is 38200 / 255, cut to 149.
    auto mix = [](int u, int s) { return static_cast<std::uint8_t>((u * 127 + s * 128) / 255); };
    ExpectPixel(
        atlas, 3, 462 + 2,
        {mix(under.blue, tile.blue), mix(under.green, tile.green), mix(under.red, tile.red)}, 255);
    // Beside the symbol rows, nothing.
    ExpectClear(atlas, 300, 430);
    // Row 462 ends after seven symbols at column 350, and columns 400 to 411 separate the symbols
    // from the background.
    ExpectClear(atlas, 360, 480);
    ExpectClear(atlas, 405, 500);
}

TEST_F(AtlasTest, SourceOfTheWrongSizeKeepsWhatWasRead) {
    TextureAtlas atlas;
    EXPECT_EQ(atlas.LoadSource(), 0);  // no file yet
    WriteTexture("texture.dat", fake_art::Source());
    ASSERT_EQ(atlas.LoadSource(), 1);
    // One byte short, one byte over and empty: only exactly 150000 bytes, 40000 of grey and 11
    // tiles of 10000, are accepted. The filler byte must not reach the source loaded before.
    for (std::size_t size : {std::size_t{149999}, std::size_t{150001}, std::size_t{0}}) {
        WriteTexture("texture.dat", std::string(size, '\x07'));
        EXPECT_EQ(atlas.LoadSource(), 0) << size;
        EXPECT_EQ(atlas.source[400 * 5 + 150], fake_art::QUAD_GREY);
    }
}

// Compose carries on after a failed load. The pixels, one in the normal band and one in the middle
// of symbol 1, are black but still opaque.
TEST_F(AtlasTest, WithoutAnySourceTheCellsAreBlack) {
    TextureAtlas atlas;
    atlas.Compose();
    ExpectPixel(atlas, 150, 250, {0, 0, 0}, 255);
    ExpectPixel(atlas, 25, 487, {0, 0, 0}, 255);
}

TEST_F(AtlasTest, BackgroundFillsTheCornerTileUpright) {
    // Rows in file order, each a colour of its own.
    std::string bitmap = fake_art::Bitmap(100, {0, 0, 0});
    for (int r = 0; r < 100; ++r) {
        for (int k = 0; k < 100; ++k) {
            // 54 header bytes, then rows of 100 * 3 = 300 bytes, a multiple of four and so without
            // padding. Row 99, column 7 starts at 54 + 29700 + 21 = 29775 and is expected at (419,
            // 511), so file order is kept.
            std::size_t at = static_cast<std::size_t>(54 + 300 * r + 3 * k);
            bitmap[at] = static_cast<char>(r);
            bitmap[at + 1] = static_cast<char>(k);
            bitmap[at + 2] = static_cast<char>(200);
        }
    }
    WriteTexture("quarvel.bmp", bitmap);
    TextureAtlas atlas;
    ASSERT_EQ(atlas.LoadBackground(), 1);
    ExpectPixel(atlas, 412, 412, {0, 0, 200}, 255);
    ExpectPixel(atlas, 412 + 7, 412 + 99, {99, 7, 200}, 255);
    ExpectPixel(atlas, 511, 511, {99, 99, 200}, 255);
    ExpectClear(atlas, 411, 450);
    ExpectClear(atlas, 450, 411);
}

// LoadBackground returns 1 for every one of these files, even one shorter than a header; the
// damage shows only in the number of rows filled.
TEST_F(AtlasTest, BitmapHeightAndLengthLimitTheRowsFilled) {
    const fake_art::Rgb colour{10, 20, 30};
    struct Case {
        const char* name;
        std::string content;
        std::uint32_t filledRows;  // rows 412 .. 412 + filledRows - 1
    };
    // Keeps 40 whole rows and 150 bytes of the next, which is 50 pixels.
    std::string shortFile = fake_art::Bitmap(100, colour).substr(0, 54 + 300 * 40 + 150);
    const Case cases[] = {
        {"height 60", fake_art::Bitmap(60, colour), 60},
        {"height 0", fake_art::Bitmap(0, colour), 0},
        {"top-down", fake_art::Bitmap(-100, colour), 0},
        {"height 500", fake_art::Bitmap(500, colour), 100},
        {"cut inside row 40", shortFile, 40},
        {"header only", fake_art::Bitmap(100, colour).substr(0, 54), 0},
        {"shorter than a header", "BM", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTexture("quarvel.bmp", c.content);
        TextureAtlas atlas;
        // A fresh atlas is already zero; the pattern proves that the loader itself clears the rows
        // it cannot fill.
        std::fill(atlas.pixels.get(), atlas.pixels.get() + ATLAS_BYTES, std::uint8_t{0x55});
        ASSERT_EQ(atlas.LoadBackground(), 1);
        for (std::uint32_t r = 0; r < 100; ++r) {
            for (std::uint32_t k : {0u, 49u, 99u}) {
                if (r < c.filledRows) {
                    // Leaves out the pixels of the half row that the file still holds, which are
                    // checked after the loop.
                    ExpectPixel(atlas, 412 + k, 412 + r, colour, 255);
                } else if (!(c.filledRows == 40 && r == 40 && k < 50)) {
                    ExpectClear(atlas, 412 + k, 412 + r);
                }
            }
        }
        if (c.filledRows == 40) {
            // Row 40 holds the 50 pixels that the file still had.
            ExpectPixel(atlas, 412 + 49, 412 + 40, colour, 255);
            ExpectClear(atlas, 412 + 50, 412 + 40);
        }
        // Outside the background area nothing changes.
        EXPECT_EQ(atlas.Pixel(411, 412)[0], 0x55);
    }
}

// The third Compose has to wipe what the second one drew. A missing bitmap is an ordinary case and
// logs no error.
TEST_F(AtlasTest, MissingBitmapLeavesTheAreaClearAfterARebuild) {
    WriteTexture("texture.dat", fake_art::Source());
    TextureAtlas atlas;
    atlas.Compose();
    for (std::uint32_t y : {412u, 470u, 511u})
        ExpectClear(atlas, 470, y);
    WriteTexture("quarvel.bmp", fake_art::Bitmap(100, {1, 2, 3}));
    atlas.Compose();
    ExpectPixel(atlas, 470, 470, {1, 2, 3}, 255);
    std::filesystem::remove(folder.File("texture/quarvel.bmp"));
    atlas.Compose();
    ExpectClear(atlas, 470, 470);
    EXPECT_EQ(Log().find("ERROR"), std::string::npos);
}

TEST_F(AtlasTest, NoMemoryForTheBitmapIsLogged) {
    WriteTexture("quarvel.bmp", fake_art::Bitmap(100, {1, 2, 3}));
    TextureAtlas atlas;
    // Replaced only once the atlas exists, so the failure hits the load and not the construction;
    // TearDown puts the allocator back.
    TextureAtlas::allocateBuffer = [](std::size_t) -> std::uint8_t* { return nullptr; };
    EXPECT_EQ(atlas.LoadBackground(), 0);
    ExpectClear(atlas, 470, 470);
    EXPECT_NE(Log().find("ERROR 0020: Cannot allocate memory for texture"), std::string::npos);
}

// On Linux a directory can be opened for reading like a file, so a successful open alone does not
// prove there is a bitmap.
TEST_F(AtlasTest, FolderNamedLikeTheBitmapIsNotABitmap) {
    std::filesystem::create_directories(folder.Path() / "texture" / "quarvel.bmp");
    TextureAtlas atlas;
    EXPECT_EQ(atlas.LoadBackground(), 0);
    ExpectClear(atlas, 470, 470);
}

}  // namespace
