// The dialogs as the main window opens them, on the program's own texture
// atlas and object library. Built once those are part of the tree.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "DialogTestSupport.h"
#include "board/ObjectLibrary.h"
#include "render/TextureAtlas.h"
#include "settings/Settings.h"
#include "store/Registry.h"
#include "ui/BestTimesDialog.h"
#include "ui/Dialogs.h"
#include "ui/OptionsDialog.h"

namespace {

// Runs the dialogs through the functions that open them, with the texture folder below the
// process's current directory, as no folder is passed to ShowOptionsDialog. The current directory
// is shared by the whole process, so each test changes it and puts it back.
class ProgramDialogsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        std::filesystem::create_directory(folder.Path() / "texture");
        WriteWholeFile((folder.Path() / "texture" / "quarvel.bmp").string(), "BM");
        WriteWholeFile((folder.Path() / "texture" / "stone.bmp").string(), "BM");
    }
    // Leaves the test folder before the base class tears down, so that later tests start in the
    // directory they expect.
    void TearDown() override {
        std::filesystem::current_path(previous);
        DialogTest::TearDown();
    }
    // Set in SetUp before the directory changes; TearDown depends on it.
    std::filesystem::path previous;
};

TEST_F(ProgramDialogsTest, OptionsDialogEditsTheAtlasColoursAndBackground) {
    TextureAtlas atlas;
    // The global points at a local object, so it has to be cleared before the atlas goes out of
    // scope.
    theAtlas = &atlas;
    const std::uint8_t alpha = atlas.colours[2].alpha;
    // Queued first because ShowOptionsDialog returns only after the dialog has closed. The colour
    // chooser is a second modal inside the first, so its answer is queued from within this
    // handler, just before the Edit click.
    OnNextModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<OptionsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->ImageList()->currentText(), "quarvel");
        OnNextModal([](QWidget* chooser) {
            static_cast<QColorDialog*>(chooser)->setCurrentColor(QColor(1, 2, 3));
            static_cast<QColorDialog*>(chooser)->accept();
        });
        dialog->EditButton(2)->click();
        const int stone = dialog->ImageList()->findText("stone");
        dialog->ImageList()->setCurrentIndex(stone);
        Q_EMIT dialog->ImageList()->activated(stone);
        dialog->OkButton()->click();
    });
    ShowOptionsDialog(nullptr, host, *game);
    theAtlas = nullptr;

    EXPECT_EQ(atlas.colours[2].red, 1);
    EXPECT_EQ(atlas.colours[2].green, 2);
    EXPECT_EQ(atlas.colours[2].blue, 3);
    // The chosen colour has only three channels to give, so the atlas must keep its own alpha.
    EXPECT_EQ(atlas.colours[2].alpha, alpha);
    EXPECT_EQ(std::u16string(atlas.backgroundName), u"stone.bmp");
    // One rebuild for the colour and one for the background.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"atlas", "atlas"}));
    std::uint32_t stored = 0;
    ASSERT_TRUE(theRegistry->ReadDword(u"Opened", &stored));
    // Blue 3, green 2 and red 1, with red in the lowest byte.
    EXPECT_EQ(stored, 0x030201u);
    // A fresh atlas reads back what the dialog stored.
    TextureAtlas again;
    ReadSettings(again);
    EXPECT_EQ(again.colours[2].red, 1);
    EXPECT_EQ(again.colours[2].blue, 3);
    EXPECT_EQ(std::u16string(again.backgroundName), u"stone.bmp");
}

TEST_F(ProgramDialogsTest, BestTimesDialogListsTheLibraryBoardsAndSelectsTheOneInPlay) {
    ObjectLibrary library;
    for (const char16_t* name : {u"Cube", u"Torus", u"Ball"}) {
        auto object = std::make_unique<BoardObject>();
        object->name = name;
        // The old count is the index, so Cube lands at 0, Torus at 1 and Ball at 2, and the count
        // ends at 3.
        library.objects[library.objectCount++] = std::move(object);
    }
    // Selects Ball, the last entry, so a list that simply starts at its first entry would fail.
    // The expected order is the library's, not the alphabet's.
    library.current = 2;
    theLibrary = &library;
    OnNextModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<BestTimesDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->BoardList()->count(), 3);
        EXPECT_EQ(dialog->BoardList()->itemText(0), "Cube");
        EXPECT_EQ(dialog->BoardList()->itemText(1), "Torus");
        EXPECT_EQ(dialog->BoardList()->currentText(), "Ball");
        dialog->OkButton()->click();
    });
    ShowBestTimesDialog(nullptr, *game);
    theLibrary = nullptr;
}

}  // namespace
