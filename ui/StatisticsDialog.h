#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "settings/Statistics.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class StatisticsFile;

// The statistics of every board, subdivision, level and set of rules, one
// row each: games played and won, the win share, the streaks, the best time,
// the best 3BV/s and the average time of a win. A click on a column's header
// sorts by it (numbers as numbers, a missing value last); the list above
// shows one board or all of them. Reset forgets the records shown, after
// asking. Close, Escape and the close box end it.
class StatisticsDialog : public QDialog {
  public:
    // Without a file there is nothing to reset, and no Reset button.
    StatisticsDialog(QWidget* owner, StatisticsTable shown, StatisticsFile* file = nullptr);

    QComboBox* BoardFilter() const { return boardFilter; }
    QTreeWidget* Rows() const { return rows; }
    QLabel* EmptyNote() const { return emptyNote; }
    QPushButton* CloseButton() const { return closeButton; }
    QPushButton* ResetButton() const { return resetButton; }

    // The columns, in order.
    enum Column {
        BoardColumn,
        SubdivisionColumn,
        LevelColumn,
        RulesColumn,
        PlayedColumn,
        WonColumn,
        WinShareColumn,
        StreakColumn,
        LongestStreakColumn,
        BestTimeColumn,
        BestRateColumn,
        AverageTimeColumn,
        ColumnCount
    };

  private:
    void FillFilter();
    void Fill();
    void ShowBoard(int filterIndex);
    void Reset();

    StatisticsTable table;
    StatisticsFile* file = nullptr;
    std::vector<std::u16string> boardNames;  // the filter's boards, after "All boards"
    QComboBox* boardFilter = nullptr;
    QTreeWidget* rows = nullptr;
    QLabel* emptyNote = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* resetButton = nullptr;
};
