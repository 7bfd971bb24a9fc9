/*
 * Checks how game statistics are shown, sorted, filtered and reset, and how numbers follow the
 * language in use. Tables are built in memory with Entry, handed to the dialog and read back as
 * the text of its visible rows; the reset test also goes through a real file. Displayed text
 * depends on the global catalogue, which the fixture points at built-in English. A test that
 * switches it to a local catalogue must switch it back before that catalogue is destroyed.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "DialogTestSupport.h"
#include "lang/LanguageCatalog.h"
#include "lang/MessageText.h"
#include "settings/StatisticsFile.h"
#include "support/TemporaryFolder.h"
#include "ui/StatisticsDialog.h"
#include "ui/WinnerDialog.h"

namespace {

// Builds a record whose parts agree: a streak of 1 once there is a win, and a win total as if each
// win took the best time. Nine games with three wins at 61000 ms give a total of 183000 ms. A best
// time of 0 stands for no record.
StatisticsEntry Entry(const char16_t* board, std::uint32_t played, std::uint32_t won,
                      std::uint64_t best, std::uint32_t level = 0) {
    StatisticsEntry entry;
    entry.key = {board, 0, level, DealRules::Classic};
    entry.played = played;
    entry.won = won;
    entry.streak = won > 0 ? 1 : 0;
    entry.longestStreak = entry.streak;
    entry.bestMilliseconds = best;
    entry.bestRate = best > 0 ? 1500 : 0;
    entry.winMilliseconds = best * won;
    return entry;
}

// Returns one column from top to bottom in the current sort order. Hidden rows are left out, so
// the result reflects the filter as well.
QStringList Column(const StatisticsDialog& dialog, int column) {
    QStringList texts;
    for (int row = 0; row < dialog.Rows()->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = dialog.Rows()->topLevelItem(row);
        if (!item->isHidden()) {
            texts.append(item->text(column));
        }
    }
    return texts;
}

// Aims at the middle of the column heading, since a press near its edge could start a resize
// instead of a sort. The position is in viewport coordinates, so the click goes to the viewport.
// Call it once the dialog is shown and laid out.
void ClickHeader(StatisticsDialog& dialog, int column) {
    QHeaderView* header = dialog.Rows()->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The built-in English texts, in place of the keys a test shows without a
// catalogue.
class StatisticsDialogTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        theCatalog = &builtIn;
    }
    // Clears the global while builtIn still exists, so it never points at a destroyed catalogue.
    void TearDown() override {
        theCatalog = nullptr;
        DialogTest::TearDown();
    }
    LanguageCatalog builtIn{LanguageCatalog::BuiltInOnly{}};
};

// Numbers sort as numbers, a record nobody has set yet sorts last either
// way, and names as a person reads them.
TEST_F(StatisticsDialogTest, AClickOnAColumnSortsByItsValues) {
    StatisticsTable table;
    table.entries = {Entry(u"cube", 9, 3, 61000), Entry(u"Ball", 100, 0, 0),
                     Entry(u"Antiprism", 10, 2, 9500)};
    StatisticsDialog dialog(nullptr, table);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(Column(dialog, StatisticsDialog::BoardColumn),
              QStringList({"Antiprism", "Ball", "cube"}));

    ClickHeader(dialog, StatisticsDialog::PlayedColumn);
    // The direction of the first click is left open: a descending result is reversed before the
    // comparison.
    const Qt::SortOrder first = dialog.Rows()->header()->sortIndicatorOrder();
    QStringList played = Column(dialog, StatisticsDialog::PlayedColumn);
    if (first == Qt::DescendingOrder) {
        std::reverse(played.begin(), played.end());
    }
    // Sorted as text this would be 10, 100, 9.
    EXPECT_EQ(played, QStringList({"9", "10", "100"}));

    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        dialog.Rows()->sortByColumn(StatisticsDialog::BestTimeColumn, order);
        const QStringList best = Column(dialog, StatisticsDialog::BestTimeColumn);
        // Ball has never been won and shows a dash. Merely reversing the ascending order would put
        // it first when descending, so the comparison has to take the direction into account.
        EXPECT_EQ(best.last(), QString::fromUtf16(u"\u2013")) << "order " << order;
        // As text, 61.000 s would come before 9.500 s; the order has to come from the
        // milliseconds.
        EXPECT_EQ(best.first(), order == Qt::AscendingOrder ? "9.500 s" : "61.000 s");
    }
    EXPECT_EQ(Column(dialog, StatisticsDialog::WinShareColumn).size(), 3);
}

TEST_F(StatisticsDialogTest, TheFilterShowsOneBoardOrAllAndCloseEndsIt) {
    StatisticsTable table;
    table.entries = {Entry(u"Cube", 4, 1, 5000), Entry(u"Torus", 2, 2, 7000),
                     Entry(u"Cube", 3, 0, 0, 2)};
    StatisticsDialog dialog(nullptr, table);
    // Three entries but only two boards: the entry for all boards, then Cube and Torus, with Cube
    // listed once despite its two levels.
    ASSERT_EQ(dialog.BoardFilter()->count(), 3);
    EXPECT_EQ(dialog.BoardFilter()->itemText(0),
              QString::fromUtf16(LookupText(u"STATS_ALL_BOARDS")));
    // The dialog is not shown yet, so isVisible would be false for any child; isVisibleTo asks
    // whether the note would appear with it.
    EXPECT_FALSE(dialog.EmptyNote()->isVisibleTo(&dialog));
    dialog.BoardFilter()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the user's choice is signalled by hand.
    Q_EMIT dialog.BoardFilter()->activated(1);
    EXPECT_EQ(Column(dialog, StatisticsDialog::BoardColumn), QStringList({"Cube", "Cube"}));
    dialog.BoardFilter()->setCurrentIndex(0);
    Q_EMIT dialog.BoardFilter()->activated(0);
    EXPECT_EQ(Column(dialog, StatisticsDialog::BoardColumn).size(), 3);
    const QStringList share = Column(dialog, StatisticsDialog::WinShareColumn);
    // The shares are 1 of 4, 2 of 2 and 0 of 3. They are looked up without regard to row order.
    EXPECT_TRUE(share.contains("25.0 %") && share.contains("100.0 %") && share.contains("0.0 %"))
        << share.join(", ").toStdString();

    dialog.show();
    QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    StatisticsDialog empty(nullptr, StatisticsTable{});
    EXPECT_TRUE(empty.EmptyNote()->isVisibleTo(&empty));
}

// Reset asks first, then forgets the board shown (or every board) in the
// file; the lines the file could not read stay.
TEST_F(StatisticsDialogTest, ResetForgetsTheBoardShownAfterAsking) {
    TemporaryFolder kept;
    const std::string path = kept.File("statistics");
    StatisticsFile file(path);
    StatisticsTable table;
    table.entries = {Entry(u"Cube", 4, 1, 5000), Entry(u"Torus", 2, 2, 7000),
                     Entry(u"Cube", 3, 0, 0, 2)};
    table.keptLines = {"a line of someone's own"};
    WriteWholeFile(path, FormatStatistics(table));
    // The dialog shows what was read back from the file and gets the file itself for Reset to work
    // on.
    StatisticsDialog dialog(nullptr, file.Read(), &file);
    ASSERT_NE(dialog.ResetButton(), nullptr);
    // Queues the answer to the next question and finds the button by its text in the current
    // language. It must be called before the Reset click, which blocks until the question is
    // answered. The captured pointer stays valid because the keys are string literals.
    auto answer = [](const char16_t* key) {
        OnNextModal([key](QWidget* modal) {
            auto* question = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(question, nullptr);
            for (QAbstractButton* button : question->buttons()) {
                if (button->text() == QString::fromUtf16(LookupText(key))) {
                    button->click();
                }
            }
        });
    };
    dialog.BoardFilter()->setCurrentIndex(1);
    Q_EMIT dialog.BoardFilter()->activated(1);
    answer(u"BUTTON_CANCEL");
    dialog.ResetButton()->click();
    EXPECT_EQ(file.Read().entries.size(), 3u) << "cancelled";

    answer(u"BUTTON_FORGET");
    dialog.ResetButton()->click();
    const StatisticsTable left = file.Read();
    // Both Cube entries, levels 0 and 2, are gone, and Torus is untouched.
    ASSERT_EQ(left.entries.size(), 1u);
    EXPECT_EQ(left.entries[0].key.boardName, u"Torus");
    EXPECT_EQ(left.keptLines, table.keptLines);
    EXPECT_EQ(Column(dialog, StatisticsDialog::BoardColumn), QStringList({"Torus"}));
    // Cube has left the filter too, leaving the entry for all boards and Torus.
    EXPECT_EQ(dialog.BoardFilter()->count(), 2);

    answer(u"BUTTON_FORGET");
    dialog.ResetButton()->click();
    EXPECT_TRUE(file.Read().entries.empty());
    EXPECT_TRUE(dialog.EmptyNote()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.Rows()->topLevelItemCount(), 0);
    // Without a file there is nothing to reset, so the dialog has no such button.
    EXPECT_EQ(StatisticsDialog(nullptr, StatisticsTable{}).ResetButton(), nullptr);
}

// The winner sees the game's scores beside its time, with the decimal mark
// of the language in use.
TEST_F(StatisticsDialogTest, TheWinnerDialogShowsTheScoresInTheLanguagesNumbers) {
    game->score.boardValue = 20;
    game->score.clicks = 25;
    // Together with the values above this gives 12.345 s, 20 / 12.345 = 1.620 3BV/s and 20 / 25 =
    // 80 % efficiency.
    game->score.bankedMilliseconds = 12345;
    // Builds a new dialog on each call, so it picks up the game and catalogue as they are at that
    // moment.
    auto shown = [this] {
        WinnerDialog dialog(nullptr, *game);
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        return texts;
    };
    game->clock = 1;
    const QStringList english = shown();
    for (const char* text : {"12.345 s", "20", "1.620", "25", "80 %", "3BV/s:", "Efficiency:"}) {
        EXPECT_TRUE(english.contains(text)) << text << " in " << english.join(" | ").toStdString();
    }
    const QString board = QString::fromUtf16(game->boardName);
    EXPECT_TRUE(english.contains("1 second on " + board)) << english.join(" | ").toStdString();
    // One second took the singular text; two must take the plural.
    game->clock = 2;
    EXPECT_TRUE(shown().contains("2 seconds on " + board));

    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
    auto german = std::make_unique<LanguageTable>();
    german->SetDefaults();
    // The language's own mark, where Qt's locale of the language has
    // another: the language file decides.
    german->Set(u"LANG_LOCALE", u"en");
    german->Set(u"DECIMAL_MARK", u",");
    catalog.slots[1] = std::move(german);
    catalog.count = 2;
    // Taken from the slot because german is empty after the move.
    catalog.current = catalog.slots[1].get();
    theCatalog = &catalog;
    const QStringList inGerman = shown();
    EXPECT_TRUE(inGerman.contains("12,345 s")) << inGerman.join(" | ").toStdString();
    EXPECT_TRUE(inGerman.contains("1,620"));
    // The statistics dialog's times and shares, too.
    StatisticsTable table;
    table.entries = {Entry(u"Cube", 4, 1, 61500)};
    StatisticsDialog statistics(nullptr, table);
    EXPECT_EQ(Column(statistics, StatisticsDialog::BestTimeColumn), QStringList({"61,500 s"}));
    EXPECT_EQ(Column(statistics, StatisticsDialog::WinShareColumn), QStringList({"25,0 %"}));
    // Back to English for the message below; catalog is a local object and must not stay the
    // global one.
    theCatalog = &builtIn;

    // The message line, too; only the parts that carry decimals.
    GameMessage message;
    // The second list runs parallel to the values: an empty key leaves a value bare, while a count
    // key adds its noun, so 3 with COUNT_CLICKS becomes "3 clicks". In the next call, 1 gives the
    // singular "flag" and 2 the plural "closed cells".
    message.AddCounted(u"MESSAGE_WON",
                       {DecimalText(1005, 3), u"2", DecimalText(1990, 3), u"3", u"67"},
                       {u"", u"", u"", u"COUNT_CLICKS"}, true);
    message.AddCounted(u"HINT_FULL", {u"3.", u"1", u"2"},
                       {u"", u"COUNT_FLAGS", u"COUNT_CLOSED_CELLS"});
    EXPECT_EQ(MessageText(message),
              u"Won in 1.005 s: 3BV 2, 1.990 3BV/s, 3 clicks, efficiency 67 %. This 3. touches 1 "
              u"flag and only 2 closed cells, so those are all mines.");
    theCatalog = &catalog;
    // The same message object gives the other decimal mark, so the mark is chosen when the text is
    // made, not when the message is filled.
    EXPECT_EQ(MessageText(message).substr(0, 40), u"Won in 1,005 s: 3BV 2, 1,990 3BV/s, 3 cl");
    theCatalog = &builtIn;
}

}  // namespace
