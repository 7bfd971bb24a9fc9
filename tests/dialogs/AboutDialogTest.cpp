/*
 * Builds the about dialog without a parent and checks its texts, the result code left by each way
 * of closing it, and the icon it loads. The expected texts come from the same language table and
 * version data that the program uses, so a new version number needs no change here. The icon test
 * depends on the working directory while the dialog is being constructed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "DialogTestSupport.h"
#include "ui/Version.h"
#include "lang/LanguageCatalog.h"
#include "support/TemporaryFolder.h"
#include "ui/AboutDialog.h"

namespace {

using AboutDialogTest = DialogTest;

TEST_F(AboutDialogTest, ShowsTitleVersionAndNotice) {
    AboutDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf16(LookupText(u"DLG_ABOUT")));
    EXPECT_EQ(dialog.VersionLine()->text().toStdU16String(),
              VersionText(theVersion.productVersionMS, theVersion.productVersionLS));
    EXPECT_EQ(dialog.LegalNotice()->text(), QString::fromLatin1(theVersion.legalNotice));
    EXPECT_TRUE(dialog.LegalNotice()->text().contains(QChar(0xA9)));
    EXPECT_EQ(dialog.OkButton()->text(), "&OK");
    EXPECT_TRUE(dialog.OkButton()->isDefault());
}

TEST_F(AboutDialogTest, OkEndsWithOneEscapeAndCloseWithTwo) {
    {
        AboutDialog dialog(nullptr);
        dialog.show();
        dialog.OkButton()->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 1);
    }
    {
        AboutDialog dialog(nullptr);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        // Escape must give 2, not the 0 that a plain QDialog reports when rejected.
        EXPECT_EQ(dialog.result(), 2);
    }
    {
        AboutDialog dialog(nullptr);
        dialog.show();
        EXPECT_TRUE(dialog.close());
        EXPECT_EQ(dialog.result(), 2);
    }
}

TEST_F(AboutDialogTest, ShowsTheIconFromTheProgramFolder) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The dialog finds its icon from the working directory, so this must come before its
    // construction.
    std::filesystem::current_path(folder.Path());
    const std::filesystem::path iconPath = folder.Path() / PROGRAM_ICON_PATH;
    std::filesystem::create_directories(iconPath.parent_path());
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save(QString::fromStdString(iconPath.string())));

    AboutDialog dialog(nullptr);
    // Restored before the icon is checked, so the picture must have been loaded by the
    // constructor.
    std::filesystem::current_path(previous);
    const QPixmap shown = dialog.Icon()->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(48, 48));
    // The picture is one solid colour, so its middle pixel is enough to recognise it.
    EXPECT_EQ(shown.toImage().pixelColor(24, 24), QColor(10, 200, 30));
}

}  // namespace
