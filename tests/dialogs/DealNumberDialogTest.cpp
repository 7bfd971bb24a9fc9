#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "DialogTestSupport.h"
#include "core/Deal.h"
#include "support/TestBoards.h"
#include "ui/DealNumberDialog.h"

namespace {

class DealNumberDialogTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        board = QuadTorusBoard(8, 8);
        game->board = &board;
        game->safeStart = 1;
        game->random.state = 4321;
        game->NewGame();
        game->OpenCell(20);
    }
    std::vector<int> Mines() const {
        std::vector<int> mines;
        for (std::size_t i = 0; i < board.cells.size(); ++i) {
            if (board.cells[i].IsMine()) {
                mines.push_back(static_cast<int>(i));
            }
        }
        return mines;
    }
    Board board;
};

// The dialog shows the number of the game in play; that number typed in deals
// the same game again, opened at its first cell; anything else is refused in
// the dialog, which stays open and deals nothing.
TEST_F(DealNumberDialogTest, ShowsTheNumberDealsItAgainAndRefusesOthers) {
    const std::vector<int> layout = Mines();
    const QString number = QString::fromStdU16String(DealNumberText(game->deal));
    struct Case {
        QString typed;
        bool dealt;
    };
    const Case cases[] = {
        {"", false},
        {"12ab", false},
        {"99999999999999999999", false},
        // the first cell beyond the board's 64 cells
        {QString::fromStdU16String(DealNumberText(Deal{5, DealRules::SafeStart, 200, 0, 0})),
         false},
        {" " + number + " ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        DealNumberDialog dialog(nullptr, *game);
        EXPECT_EQ(dialog.CurrentField()->text(), number);
        EXPECT_TRUE(dialog.CurrentField()->isReadOnly());
        dialog.show();
        QTest::keyClicks(dialog.NumberField(), c.typed);
        for (Cell& cell : board.cells) {
            cell.flags = 0;  // anything dealt shows
        }
        dialog.accept();
        EXPECT_EQ(dialog.Refusal()->isVisible(), !c.dealt);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.dealt);
        EXPECT_EQ(Mines() == layout, c.dealt);
        if (c.dealt) {
            EXPECT_TRUE(board.cells[20].IsOpened());
            EXPECT_TRUE(game->dealTyped);
        }
    }
}

}  // namespace
