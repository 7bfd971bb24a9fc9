/*
 * Exercises the options dialog on an in-memory look instead of a real texture atlas. A test opens
 * the dialog with the fixture's look, host and texture folder, works its buttons and list as a
 * person would, then compares the places a change can reach: the look, the registry, the host's
 * call log and the swatch on screen. Changes take effect at once, before OK, so Cancel has to
 * write the opening values back. A modal chooser blocks the click that opens it, so its answer is
 * queued before that click.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "DialogTestSupport.h"
#include "base/TextBuffer.h"
#include "lang/LanguageCatalog.h"
#include "render/TextureAtlas.h"
#include "store/Registry.h"
#include "ui/OptionsDialog.h"

namespace {

// Four colours in the byte order of the atlas and a background name.
class FakeLook : public AtlasOptions {
  public:
    // Blue comes first here, while the packed form used by Colour has red lowest, so the two must
    // be converted channel by channel and not copied as a block.
    struct Bytes {
        std::uint8_t blue, green, red, alpha;
    };

    // Packs red into the lowest byte, green into the next and blue into the third, the same form
    // the tests expect in the registry. The first entry, blue 197, green 160, red 166, gives
    // 0xC5A0A6. The index is not checked and must be below 4.
    std::uint32_t Colour(std::uint32_t index) const override {
        const Bytes& c = colours[index];
        return std::uint32_t{c.red} | std::uint32_t{c.green} << 8 | std::uint32_t{c.blue} << 16;
    }
    // The reverse of Colour: each cast keeps the low eight bits, so 0x8281E3 splits into red 227,
    // green 129 and blue 130. Alpha stays as it was.
    void SetColour(std::uint32_t index, std::uint32_t value) override {
        colours[index].red = static_cast<std::uint8_t>(value);
        colours[index].green = static_cast<std::uint8_t>(value >> 8);
        colours[index].blue = static_cast<std::uint8_t>(value >> 16);
    }
    const char16_t* BackgroundName() const override { return background; }
    void SetBackgroundName(const char16_t* name) override { CopyText(background, name); }

    // Tests rely on these exact starting values, both as literals and through a fresh FakeLook, so
    // a change here has to be carried into them.
    Bytes colours[4] = {
        {197, 160, 166, 255}, {130, 129, 227, 255}, {255, 255, 255, 255}, {64, 64, 255, 255}};
    char16_t background[NAME_CAPACITY] = u"quarvel.bmp";
};

// Registry value names, in the same order as the colour indices.
constexpr const char16_t* COLOUR_NAMES[4] = {u"Normal", u"Selected", u"Opened", u"Exploded"};

class OptionsDialogTest : public DialogTest {
  protected:
    // The files hold only two bytes because the tests use their names, not their pixels. They are
    // created out of alphabetical order, while the list is expected sorted.
    void SetUp() override {
        DialogTest::SetUp();
        std::filesystem::create_directory(folder.Path() / "texture");
        for (const char* name : {"sky.bmp", "quarvel.bmp", "marble.bmp"}) {
            WriteWholeFile((folder.Path() / "texture" / name).string(), "BM");
        }
    }
    QString TextureFolder() const {
        return QString::fromStdString((folder.Path() / "texture").string());
    }

    // Answers the colour chooser that the next Edit click opens.
    static void ChooseColour(const QColor& colour, bool confirm) {
        // The lambda runs after this function has returned, so it captures the colour by value; a
        // captured reference to a temporary such as the one made from Qt::red would dangle.
        OnNextModal([colour, confirm](QWidget* modal) {
            auto* chooser = qobject_cast<QColorDialog*>(modal);
            ASSERT_NE(chooser, nullptr);
            chooser->setCurrentColor(colour);
            confirm ? chooser->accept() : chooser->reject();
        });
    }

    // Renders the swatch and reads its middle pixel, away from any frame drawn along the edges.
    static QColor SwatchCentre(ColourSwatch* swatch) {
        const QImage image = swatch->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // GoogleTest builds a new fixture object for each test, so every test starts from the initial
    // colours and background.
    FakeLook look;
};

TEST_F(OptionsDialogTest, ShowsTheLanguageTextsAndTheCurrentColours) {
    OptionsDialog dialog(nullptr, look, host, TextureFolder());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf16(LookupText(u"DLG_OPTIONS")));
    QStringList groups;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        groups.append(group->title());
    }
    EXPECT_TRUE(groups.contains(QString::fromUtf16(LookupText(u"DLG_OPTIONS_BOARD"))));
    EXPECT_TRUE(groups.contains(QString::fromUtf16(LookupText(u"DLG_OPTIONS_BACKGROUND"))));
    // Each Edit button says which colour it edits.
    EXPECT_EQ(dialog.EditButton(0)->text(),
              QString::fromUtf16(LookupText(u"DLG_OPTIONS_EDIT_NORMAL")));
    EXPECT_EQ(dialog.EditButton(3)->text(),
              QString::fromUtf16(LookupText(u"DLG_OPTIONS_EDIT_EXPLODED")));
    EXPECT_EQ(dialog.CancelButton()->text(), QString::fromUtf16(LookupText(u"BUTTON_CANCEL")));
    // The look holds this colour as blue 197, green 160, red 166; the swatch must show the
    // channels in their proper places.
    EXPECT_EQ(SwatchCentre(dialog.Swatch(0)), QColor(166, 160, 197));
    EXPECT_EQ(SwatchCentre(dialog.Swatch(3)), QColor(255, 64, 64));
}

TEST_F(OptionsDialogTest, PureRedIsStoredAs255RebuildsAndCancelPutsBackTheOpeningColour) {
    OptionsDialog dialog(nullptr, look, host, TextureFolder());
    dialog.show();
    ChooseColour(Qt::red, true);
    dialog.EditButton(0)->click();

    EXPECT_EQ(look.colours[0].blue, 0);
    EXPECT_EQ(look.colours[0].green, 0);
    EXPECT_EQ(look.colours[0].red, 255);
    EXPECT_EQ(look.colours[0].alpha, 255);
    std::uint32_t stored = 0;
    ASSERT_TRUE(theRegistry->ReadDword(u"Normal", &stored));
    // Red sits in the lowest byte, so pure red is 255; with red and blue swapped it would be
    // 0xFF0000.
    EXPECT_EQ(stored, 255u);
    EXPECT_EQ(host.calls, std::vector<std::string>{"atlas"});
    EXPECT_EQ(SwatchCentre(dialog.Swatch(0)), QColor(255, 0, 0));

    // An untouched look still has the colour the dialog opened with, 0xC5A0A6.
    const std::uint32_t opening = FakeLook().Colour(0);
    dialog.CancelButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_EQ(look.Colour(0), opening);
    // Cancel writes the opening colour to the registry as well, so the value is present afterwards
    // and does not keep the red.
    ASSERT_TRUE(theRegistry->ReadDword(u"Normal", &stored));
    EXPECT_EQ(stored, opening);
    EXPECT_EQ(host.calls.back(), "atlas") << "the board shows the colour put back";
}

TEST_F(OptionsDialogTest, OkKeepsTheChangesAndDefaultsBringsBackTheProgramsLook) {
    {
        OptionsDialog dialog(nullptr, look, host, TextureFolder());
        dialog.show();
        ChooseColour(Qt::red, true);
        dialog.EditButton(1)->click();
        dialog.ImageList()->setCurrentIndex(dialog.ImageList()->findText("sky"));
        // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the
        // test emits it to stand for the user's choice.
        Q_EMIT dialog.ImageList()->activated(dialog.ImageList()->currentIndex());
        dialog.DimBox()->setChecked(false);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), 1);
    }
    EXPECT_EQ(look.Colour(1), 255u);
    EXPECT_EQ(std::u16string(look.BackgroundName()), u"sky.bmp");
    EXPECT_FALSE(look.DimFinished());
    // Starts at 1 so that the 0 expected below can only come from the registry.
    std::uint32_t stored = 1;
    ASSERT_TRUE(theRegistry->ReadDword(u"DimFinished", &stored));
    EXPECT_EQ(stored, 0u);

    // This second dialog opens on the look the first one left: red for Selected, sky.bmp and no
    // dimming. That is the state its Cancel has to return to.
    OptionsDialog dialog(nullptr, look, host, TextureFolder());
    dialog.show();
    EXPECT_FALSE(dialog.DimBox()->isChecked());
    // Defaults works immediately: the look, the registry and the list are all checked before the
    // dialog is closed.
    dialog.DefaultsButton()->click();
    for (std::uint32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(look.Colour(c), DEFAULT_COLOURS[c]) << c;
        ASSERT_TRUE(theRegistry->ReadDword(COLOUR_NAMES[c], &stored));
        EXPECT_EQ(stored, DEFAULT_COLOURS[c]) << c;
    }
    EXPECT_EQ(std::u16string(look.BackgroundName()), u"quarvel.bmp");
    EXPECT_EQ(dialog.ImageList()->currentText(), "quarvel");
    EXPECT_TRUE(look.DimFinished());
    // Cancel now puts back what the dialog opened with, not the defaults.
    dialog.CancelButton()->click();
    EXPECT_EQ(look.Colour(1), 255u);
    EXPECT_EQ(std::u16string(look.BackgroundName()), u"sky.bmp");
    EXPECT_FALSE(look.DimFinished());
}

TEST_F(OptionsDialogTest, EachEditButtonWritesItsOwnValue) {
    OptionsDialog dialog(nullptr, look, host, TextureFolder());
    dialog.show();
    const char16_t* names[] = {u"Normal", u"Selected", u"Opened", u"Exploded"};
    for (std::uint32_t c = 0; c < 4; ++c) {
        // Red and blue differ from each other and from one button to the next, so a crossed index
        // or swapped channels would fail. Index 2 gives red 21, green 20, blue 32, stored as
        // 0x201415.
        const QColor colour(10 * static_cast<int>(c) + 1, 20, 30 + static_cast<int>(c));
        ChooseColour(colour, true);
        dialog.EditButton(c)->click();
        std::uint32_t stored = 0;
        ASSERT_TRUE(theRegistry->ReadDword(names[c], &stored)) << c;
        EXPECT_EQ(stored, (30u + c) << 16 | 20u << 8 | (10u * c + 1)) << c;
        EXPECT_EQ(look.Colour(c), stored);
        EXPECT_EQ(SwatchCentre(dialog.Swatch(c)), colour);
    }
    // One rebuild per edit, with none for opening the dialog.
    EXPECT_EQ(host.calls.size(), 4u);
}

TEST_F(OptionsDialogTest, ACancelledChooserChangesNothing) {
    OptionsDialog dialog(nullptr, look, host, TextureFolder());
    dialog.show();
    ChooseColour(Qt::blue, false);
    dialog.EditButton(1)->click();
    // The second initial entry, blue 130, green 129, red 227, in packed form.
    EXPECT_EQ(look.Colour(1), 0x8281E3u);
    std::uint32_t stored = 0;
    // Nothing has stored this value before, so a failed read proves that the rejected chooser
    // wrote nothing.
    EXPECT_FALSE(theRegistry->ReadDword(u"Selected", &stored));
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(OptionsDialogTest, TheImageListOffersTheBitmapsAndAChoiceTakesEffect) {
    // The case differs from the file on disk, so selecting the right entry needs a match that
    // ignores case.
    CopyText(look.background, u"QUARVEL.BMP");
    OptionsDialog dialog(nullptr, look, host, TextureFolder());
    dialog.show();
    QStringList offered;
    for (int i = 0; i < dialog.ImageList()->count(); ++i) {
        offered.append(dialog.ImageList()->itemText(i));
    }
    EXPECT_EQ(offered, (QStringList{"marble", "quarvel", "sky"}));
    EXPECT_EQ(dialog.ImageList()->currentText(), "quarvel");
    // Showing the current name is not a change.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(std::u16string(look.background), u"QUARVEL.BMP");

    // The file's own name is what gets kept, extension and all.
    QTest::keyClick(dialog.ImageList(), Qt::Key_Up);
    EXPECT_EQ(std::u16string(look.background), u"marble.bmp");
    EXPECT_EQ(host.calls, std::vector<std::string>{"atlas"});
    char16_t stored[NAME_CAPACITY] = {};
    ASSERT_TRUE(theRegistry->ReadString(u"Background", stored, NAME_CAPACITY));
    EXPECT_EQ(std::u16string(stored), u"marble.bmp");

    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), 1);
}

TEST_F(OptionsDialogTest, WithoutTextureFolderTheListIsEmpty) {
    OptionsDialog dialog(nullptr, look, host, TextureFolder() + "-missing");
    EXPECT_EQ(dialog.ImageList()->count(), 0);
    // Qt's index for no selection, although the look still names quarvel.bmp.
    EXPECT_EQ(dialog.ImageList()->currentIndex(), -1);
}

// Escape ends with the same result as Cancel, and the close box with the same result as OK.
TEST_F(OptionsDialogTest, EscapeEndsWithTwoAndTheCloseBoxWithOne) {
    {
        OptionsDialog dialog(nullptr, look, host, TextureFolder());
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 2);
    }
    {
        OptionsDialog dialog(nullptr, look, host, TextureFolder());
        dialog.show();
        EXPECT_TRUE(dialog.close());
        EXPECT_EQ(dialog.result(), 1);
    }
}

TEST_F(OptionsDialogTest, CustomColoursLastForTheRunAndAreNeverSaved) {
    // Custom colours a Qt program left behind must not show up here, and the
    // file must not be touched.
    const QString saved = TestConfigFolder() + "/QtProject.conf";
    {
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The two numbers are 0xFFFF0000 and 0xFF00FF00, neither of them black, so colours taken
        // from this file would fail the all-black check below.
        file.write("[Qt]\ncustomColors\\0=4294901760\ncustomColors\\5=4278255360\n");
    }
    const QByteArray before = [&] {
        QFile file(saved);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    OptionsDialog dialog(nullptr, look, host, TextureFolder());
    dialog.show();
    OnNextModal([](QWidget* modal) {
        auto* chooser = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(chooser, nullptr);
        // Qt's custom row has 16 entries. They are black only as long as nothing earlier in the
        // same run has set one through the dialog.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::black)) << i;
        }
        QColorDialog::setCustomColor(3, QColor(0, 128, 0));
        chooser->reject();
    });
    dialog.EditButton(0)->click();
    // The custom colour is kept even though the chooser itself was rejected.
    EXPECT_EQ(RunCustomColour(3), qRgb(0, 128, 0));

    // Someone else's use of Qt's shared row does not leak into the next Edit.
    QColorDialog::setCustomColor(4, Qt::yellow);
    OnNextModal([](QWidget* modal) {
        auto* chooser = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(QColorDialog::customColor(3), QColor(0, 128, 0));
        EXPECT_EQ(QColorDialog::customColor(4), QColor(Qt::black));
        // Puts the run's row back to black, since it outlives this dialog and would reach later
        // tests in the process.
        QColorDialog::setCustomColor(3, Qt::black);
        chooser->reject();
    });
    dialog.EditButton(2)->click();
    EXPECT_EQ(RunCustomColour(3), qRgb(0, 0, 0));

    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // The folder must hold the original file and nothing else, so settings written under another
    // name would show up too.
    EXPECT_EQ(QDir(TestConfigFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"QtProject.conf"});
}

}  // namespace
