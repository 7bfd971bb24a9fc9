#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "DialogTestSupport.h"
#include "base/TextBuffer.h"
#include "lang/LanguageCatalog.h"
#include "ui/BestTimesDialog.h"

namespace {

class BestTimesDialogTest : public DialogTest {
  protected:
    static QStringList Column(const BestTimesDialog& dialog, int column) {
        QStringList texts;
        for (int row = 0; row < dialog.Rows()->topLevelItemCount(); ++row) {
            texts.append(dialog.Rows()->topLevelItem(row)->text(column));
        }
        return texts;
    }
    static QStringList Repeated(const QString& text) {
        QStringList texts;
        for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
            texts.append(text);
        }
        return texts;
    }
    static QStringList Listed(const QString& prefix, int first) {
        QStringList texts;
        for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
            texts.append(prefix.isEmpty() ? QString::number(first + static_cast<int>(n))
                                          : prefix + QString::number(n));
        }
        return texts;
    }
    const QString noName = QString::fromUtf16(LookupText(u"NONAME"));
    // Places are counted from 1, as players count them.
    const QStringList positions = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
};

TEST_F(BestTimesDialogTest, AFreshStoreShowsTenUnwonRowsUnderFixedHeadings) {
    BestTimesDialog dialog(nullptr, *game, {u"Cube", u"Torus"}, 0);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf16(LookupText(u"GAME_TABLE")));
    QTreeWidgetItem* header = dialog.Rows()->headerItem();
    EXPECT_EQ(header->text(0), "Pos.");
    EXPECT_EQ(header->text(1), "Name");
    EXPECT_EQ(header->text(2), "Time");
    EXPECT_EQ(dialog.Rows()->columnWidth(0), 40);
    EXPECT_EQ(dialog.Rows()->columnWidth(1), 160);
    EXPECT_EQ(dialog.Rows()->columnWidth(2), 40);
    EXPECT_FALSE(dialog.Rows()->header()->sectionsClickable());
    EXPECT_EQ(Column(dialog, 0), positions);
    EXPECT_EQ(Column(dialog, 1), Repeated(noName));
    EXPECT_EQ(Column(dialog, 2), Repeated("999"));

    EXPECT_EQ(dialog.BoardList()->currentText(), "Cube");
    EXPECT_EQ(dialog.SubdivisionList()->count(), 4);
    EXPECT_EQ(dialog.SubdivisionList()->itemText(3),
              QString::fromUtf16(LookupText(u"GAME_SUBDIVISION_4")));
    EXPECT_EQ(dialog.LevelList()->count(), 3);
    EXPECT_EQ(dialog.LevelList()->itemText(2), QString::fromUtf16(LookupText(u"GAME_EXPERT")));
    EXPECT_EQ(dialog.ResetButton()->text(), "&Reset scores");
    EXPECT_EQ(dialog.OkButton()->text(), "&OK");
}

TEST_F(BestTimesDialogTest, StartsFromTheGameListAndBrowsesOtherCombinationsFromTheStore) {
    game->division = 2;
    game->level = 1;
    CopyText(game->boardName, u"Torus");
    CopyText(game->bestNames[0], u"Winner");
    game->bestTimes[0] = 7;
    StoreList(2, 2, u"Torus", u"E", 200);
    StoreList(1, 3, u"Torus", u"S", 300);
    StoreList(1, 3, u"Cube", u"C", 400);

    BestTimesDialog dialog(nullptr, *game, {u"Cube", u"Torus"}, 1);
    dialog.show();
    EXPECT_EQ(dialog.SubdivisionList()->currentIndex(), 2);
    EXPECT_EQ(dialog.LevelList()->currentIndex(), 1);
    EXPECT_EQ(Column(dialog, 1)[0], "Winner");
    EXPECT_EQ(Column(dialog, 2)[0], "7");

    QTest::keyClick(dialog.LevelList(), Qt::Key_Down);  // Expert
    EXPECT_EQ(Column(dialog, 1), Listed("E", 0));
    EXPECT_EQ(Column(dialog, 2), Listed("", 200));

    QTest::keyClick(dialog.LevelList(), Qt::Key_Up);
    QTest::keyClick(dialog.SubdivisionList(), Qt::Key_Down);  // Subdivision 4
    EXPECT_EQ(Column(dialog, 1), Listed("S", 0));
    EXPECT_EQ(Column(dialog, 2), Listed("", 300));

    QTest::keyClick(dialog.BoardList(), Qt::Key_Up);  // Cube
    EXPECT_EQ(Column(dialog, 0), positions);
    EXPECT_EQ(Column(dialog, 1), Listed("C", 0));
    EXPECT_EQ(Column(dialog, 2), Listed("", 400));

    // Browsing reads; the list of the game in progress stays as it was.
    EXPECT_EQ(std::u16string(game->bestNames[0]), u"Winner");
    EXPECT_EQ(game->bestTimes[0], 7u);
    EXPECT_EQ(StoredName(1, 2, u"Torus", 0), u"<missing>");
}

TEST_F(BestTimesDialogTest, ResetScoresClearsTheCurrentListInMemoryStoreAndOnScreen) {
    StoreList(0, 0, u"Cube", u"P", 10);
    game->LoadBestTimes();
    BestTimesDialog dialog(nullptr, *game, {u"Cube", u"Torus"}, 0);
    dialog.show();
    EXPECT_EQ(Column(dialog, 1), Listed("P", 0));

    dialog.ResetButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Column(dialog, 0), positions);
    EXPECT_EQ(Column(dialog, 1), Repeated(noName));
    EXPECT_EQ(Column(dialog, 2), Repeated("999"));
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        EXPECT_EQ(QString::fromUtf16(game->bestNames[n]), noName);
        EXPECT_EQ(game->bestTimes[n], 999u);
        EXPECT_EQ(QString::fromStdU16String(StoredName(0, 0, u"Cube", n)), noName);
        EXPECT_EQ(StoredTime(0, 0, u"Cube", n), 999u);
    }
}

TEST_F(BestTimesDialogTest, ResetWhileBrowsingAnotherListClearsOnlyTheGameList) {
    StoreList(0, 0, u"Cube", u"P", 10);
    StoreList(0, 0, u"Torus", u"T", 50);
    game->LoadBestTimes();
    BestTimesDialog dialog(nullptr, *game, {u"Cube", u"Torus"}, 0);
    dialog.show();
    QTest::keyClick(dialog.BoardList(), Qt::Key_Down);  // Torus
    dialog.ResetButton()->click();

    EXPECT_EQ(Column(dialog, 1), Listed("T", 0));
    EXPECT_EQ(Column(dialog, 2), Listed("", 50));
    EXPECT_EQ(StoredTime(0, 0, u"Torus", 0), 50u);
    EXPECT_EQ(StoredTime(0, 0, u"Cube", 0), 999u);
    EXPECT_EQ(game->bestTimes[0], 999u);
}

TEST_F(BestTimesDialogTest, EndsThroughOkEscapeOrTheCloseBox) {
    {
        BestTimesDialog dialog(nullptr, *game, {u"Cube"}, 0);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 1);
    }
    {
        BestTimesDialog dialog(nullptr, *game, {u"Cube"}, 0);
        dialog.show();
        dialog.OkButton()->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 1);
    }
    {
        BestTimesDialog dialog(nullptr, *game, {u"Cube"}, 0);
        dialog.show();
        EXPECT_TRUE(dialog.close());
        EXPECT_EQ(dialog.result(), 1);
    }
}

TEST_F(BestTimesDialogTest, WithoutBoardsTheGameBoardNameIsRead) {
    StoreList(1, 0, u"Cube", u"N", 60);
    BestTimesDialog dialog(nullptr, *game, {}, -1);
    dialog.show();
    EXPECT_EQ(dialog.BoardList()->currentIndex(), -1);
    QTest::keyClick(dialog.LevelList(), Qt::Key_Down);
    EXPECT_EQ(Column(dialog, 1), Listed("N", 0));
}

}  // namespace
