/*
 * Checks the dialog that asks a winner for a name: how it looks when opened, which ways of leaving
 * it are refused, and what confirming stores. The tests set the game's clock, enter a name,
 * confirm with Enter or OK, then compare the game's best lists with the stored ones.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DialogTestSupport.h"
#include "lang/LanguageCatalog.h"
#include "ui/Dialogs.h"
#include "ui/WinnerDialog.h"

namespace {

using WinnerDialogTest = DialogTest;

TEST_F(WinnerDialogTest, ShowsThePromptWithoutCaptionAndAnEmptyField) {
    WinnerDialog dialog(nullptr, *game);
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.NameField()->text().isEmpty());
    EXPECT_EQ(dialog.OkButton()->text(), QString::fromUtf16(LookupText(u"BUTTON_OK")));
    EXPECT_TRUE(dialog.OkButton()->isDefault());
    bool promptShown = false;
    // Every label is checked, not just the prompt: plain text keeps markup in a shown name from
    // being interpreted.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        promptShown = promptShown || label->text() == QString::fromUtf16(LookupText(u"DLG_WINNER"));
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_TRUE(promptShown);
}

TEST_F(WinnerDialogTest, EscapeAndTheCloseRequestDoNothingAndEnterStoresTheName) {
    // An existing time of 30 lets the new 12 take first place and push it down to second.
    game->bestTimes[0] = 30;
    game->clock = 12;
    WinnerDialog dialog(nullptr, *game);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.NameField()->hasFocus());
    // Markup and a format specifier, which must be stored exactly as typed.
    QTest::keyClicks(dialog.NameField(), "<b>Ann</b> %s");

    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    // The refused Escape and close must not have saved the half-finished entry either.
    EXPECT_EQ(StoredName(0, 0, u"Cube", 0), u"<missing>");

    QTest::keyClick(dialog.NameField(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(std::u16string(game->bestNames[0]), u"<b>Ann</b> %s");
    EXPECT_EQ(game->bestTimes[0], 12u);
    EXPECT_EQ(StoredName(0, 0, u"Cube", 0), u"<b>Ann</b> %s");
    EXPECT_EQ(StoredTime(0, 0, u"Cube", 0), 12u);
    EXPECT_EQ(StoredTime(0, 0, u"Cube", 1), 30u);
}

TEST_F(WinnerDialogTest, ModalDialogEndsThroughOk) {
    game->clock = 77;
    // Queued before ShowWinnerDialog, which does not return until the dialog has been answered.
    OnNextModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<WinnerDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->NameField()->setText("Bo");
        dialog->OkButton()->click();
    });
    ShowWinnerDialog(nullptr, *game);
    EXPECT_EQ(std::u16string(game->bestNames[0]), u"Bo");
    EXPECT_EQ(StoredTime(0, 0, u"Cube", 0), 77u);
}

}  // namespace
