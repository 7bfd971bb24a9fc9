#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Deal.h"

struct BestTimeTable;
class Game;
class QComboBox;
class QPushButton;
class QTreeWidget;

// Browses the stored best times of every board, subdivision, level and set
// of rules (classic, safe start, no guessing: each keeps lists of its own), and
// resets the list of the game in progress. It starts from the current board,
// subdivision and level and shows the Game's list; choosing another
// combination reads that one from the store. OK, Escape and the close box
// end it.
class BestTimesDialog : public QDialog {
  public:
    // The board names in library order; currentBoard is the index of the
    // board in play (-1 for none).
    BestTimesDialog(QWidget* owner, Game& game, std::vector<std::u16string> boardNames,
                    int currentBoard);

    QComboBox* BoardList() const { return boardList; }
    QComboBox* SubdivisionList() const { return subdivisionList; }
    QComboBox* LevelList() const { return levelList; }
    QComboBox* RulesList() const { return rulesList; }
    QTreeWidget* Rows() const { return rows; }
    QPushButton* ResetButton() const { return resetButton; }
    QPushButton* OkButton() const { return okButton; }

    void reject() override { done(1); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowTable(const BestTimeTable& table);
    void ShowGameList();
    void Refresh();
    void ResetScores();
    const char16_t* SelectedBoardName() const;
    bool ShowsGameList() const;

    Game& game;
    std::vector<std::u16string> boardNames;
    int board = -1;
    std::uint32_t division = 0;
    std::uint32_t level = 0;
    DealRules rules = DealRules::Classic;

    QComboBox* boardList = nullptr;
    QComboBox* subdivisionList = nullptr;
    QComboBox* levelList = nullptr;
    QComboBox* rulesList = nullptr;
    QTreeWidget* rows = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* okButton = nullptr;
};
