/*
 * Shows a table of game statistics in a sortable tree with a filter by board, and can forget
 * records through the statistics file. The constructor builds the widgets and fills filter and
 * rows from its own copy of the table; after a reset, that copy is read again and both are
 * rebuilt. Each cell holds a text to show and, apart from missing values, a number under the sort
 * role, which the row's comparison reads. Sorting stays off while rows are being filled. The
 * filter only hides rows, so it must be applied again after a rebuild.
 */
#include "ui/StatisticsDialog.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "settings/StatisticsFile.h"
#include "ui/DialogSupport.h"
#include "ui/Dialogs.h"
#include "ui/ScoreText.h"

namespace {

// Indexed by the level number, 0 to 2; Fill checks the range before it looks a name up.
constexpr const char16_t* LEVEL_KEYS[] = {u"GAME_BEGINNER", u"GAME_INTERMEDIATE", u"GAME_EXPERT"};
constexpr const char16_t* RULES_KEYS[DEAL_RULES_COUNT] = {u"RULES_CLASSIC", u"RULES_SAFE_START",
                                                          u"RULES_NO_GUESS"};
// The order must match the Column enum, as the constructor appends these texts as headers by
// position.
constexpr const char16_t* COLUMN_KEYS[StatisticsDialog::ColumnCount] = {
    u"STATS_BOARD",          u"STATS_SUBDIVISION", u"STATS_LEVEL",     u"STATS_RULES",
    u"STATS_PLAYED",         u"STATS_WON",         u"STATS_WIN_SHARE", u"STATS_STREAK",
    u"STATS_LONGEST_STREAK", u"STATS_BEST_TIME",   u"STATS_BEST_RATE", u"STATS_AVERAGE_TIME"};

// Every column sorts by the number behind its text, kept in the item's
// sort role; the board's name sorts as a person reads it. A missing best
// sorts after every value, whichever way the column is turned, being the
// worst there is.
constexpr int SORT_ROLE = Qt::UserRole;

class StatisticsRow : public QTreeWidgetItem {
  public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // The tree calls this for its current sort column. A row outside a tree compares by column 0,
    // the board.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        if (column == StatisticsDialog::BoardColumn) {
            const int order = QString::localeAwareCompare(text(column), other.text(column));
            if (order != 0) {
                return order < 0;
            }
        } else {
            const QVariant mine = data(column, SORT_ROLE);
            const QVariant theirs = other.data(column, SORT_ROLE);
            const bool missing = !mine.isValid();
            const bool otherMissing = !theirs.isValid();
            if (missing != otherMissing) {
                // Missing values go to the end in either direction.
                const bool ascending =
                    treeWidget() == nullptr ||
                    treeWidget()->header()->sortIndicatorOrder() == Qt::AscendingOrder;
                // The tree swaps the operands for a descending sort, so the answer for a missing
                // value must flip too. Ascending, a missing value is never less than a present one
                // and goes last; descending, it counts as less than every present one and again
                // goes last.
                return ascending ? otherMissing : missing;
            }
            // Two missing values, or two equal ones, fall through to the row's ordinal below.
            if (!missing && mine.toULongLong() != theirs.toULongLong()) {
                return mine.toULongLong() < theirs.toULongLong();
            }
        }
        // Rows equal in the column keep the table's own order.
        return data(0, SORT_ROLE).toULongLong() < other.data(0, SORT_ROLE).toULongLong();
    }
};

// A level as the menu names it, without the share of mines the menu adds in
// brackets: the table is wide enough without it.
QString LevelName(std::uint32_t level) {
    QString name = MenuText(LEVEL_KEYS[level]).trimmed();
    const qsizetype open = name.lastIndexOf(QLatin1Char('('));
    // A bracket at position 0 is left alone, since cutting there would leave an empty name. A text
    // such as "Expert (20%)" becomes "Expert".
    if (open > 0 && name.endsWith(QLatin1Char(')'))) {
        name = name.left(open).trimmed();
    }
    return name;
}

// The number is stored apart from the text because texts would sort wrongly: "10" comes before "9"
// as a string.
void SetNumber(QTreeWidgetItem* item, int column, const QString& text, qulonglong value) {
    item->setText(column, text);
    item->setData(column, SORT_ROLE, value);
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

// A best or an average that may not exist yet.
void SetOptional(QTreeWidgetItem* item, int column, std::uint64_t value, const QString& text) {
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    // Zero stands for no value. No sort number is stored then, and the invalid QVariant that
    // results is what the comparison takes as missing.
    if (value == 0) {
        item->setText(column, NoValueText());
        return;
    }
    item->setText(column, text);
    item->setData(column, SORT_ROLE, static_cast<qulonglong>(value));
}

}  // namespace

// The file is kept as a plain pointer and not owned, so it must outlive the dialog; null is
// allowed.
StatisticsDialog::StatisticsDialog(QWidget* owner, StatisticsTable shown, StatisticsFile* kept)
    : QDialog(owner), table(std::move(shown)), file(kept) {
    setModal(true);
    setWindowTitle(MenuDialogTitle(u"GAME_STATISTICS"));

    boardFilter = new QComboBox(this);
    FillFilter();
    QLabel* filterLabel = PlainLabel(Text(u"STATS_FILTER"), this);
    filterLabel->setBuddy(boardFilter);
    // The activated signal comes only from the player's choice, not from setCurrentIndex, so code
    // that changes the index must call ShowBoard itself.
    connect(boardFilter, &QComboBox::activated, this, [this](int index) { ShowBoard(index); });

    rows = new QTreeWidget(this);
    rows->setColumnCount(ColumnCount);
    QStringList headers;
    for (const char16_t* key : COLUMN_KEYS) {
        headers.append(Text(key));
    }
    rows->setHeaderLabels(headers);
    rows->setRootIsDecorated(false);
    rows->setItemsExpandable(false);
    rows->setUniformRowHeights(true);
    rows->setSelectionMode(QAbstractItemView::SingleSelection);
    rows->header()->setSectionsMovable(false);
    rows->header()->setStretchLastSection(false);
    // Relies on the enum placing all the numeric columns from PlayedColumn to the end.
    for (int column = PlayedColumn; column < ColumnCount; ++column) {
        rows->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    rows->headerItem()->setTextAlignment(SubdivisionColumn, Qt::AlignCenter);

    emptyNote = PlainLabel(Text(u"STATS_NONE"), this);
    emptyNote->setAlignment(Qt::AlignCenter);
    emptyNote->setVisible(table.entries.empty());

    closeButton = new QPushButton(Text(u"BUTTON_CLOSE"), this);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    if (file != nullptr) {
        resetButton = new QPushButton(Text(u"BUTTON_RESET_STATISTICS"), this);
        // Without this, the button would become the default while it has the focus, and Enter
        // would start a reset.
        resetButton->setAutoDefault(false);
        connect(resetButton, &QPushButton::clicked, this, [this] { Reset(); });
    }

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(boardFilter, 1);
    filterRow->addStretch(2);
    auto* buttons = new QHBoxLayout;
    if (resetButton != nullptr) {
        buttons->addWidget(resetButton);
    }
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(rows, 1);
    layout->addWidget(emptyNote);
    layout->addLayout(buttons);

    // Rows are filled before sorting is switched on, so that none moves while its cells are still
    // being set.
    Fill();
    rows->setSortingEnabled(true);
    rows->sortByColumn(BoardColumn, Qt::AscendingOrder);

    // Wide enough for every column whole, as far as the screen allows.
    int width = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        rows->resizeColumnToContents(column);
        width += rows->columnWidth(column);
    }
    // Adds the tree's frame on both sides, the layout's margins and 24 pixels to spare.
    width += rows->frameWidth() * 2 + layout->contentsMargins().left() +
             layout->contentsMargins().right() + 24;
    QSize size = sizeHint().expandedTo(QSize(width, DialogUnits(this, 238, 195).height()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Leaves some of the screen free: with 1024 by 768 available, the dialog gets at most 992
        // by 704.
        size = size.boundedTo(screen->availableSize() - QSize(32, 64));
    }
    resize(size);
}

// Collects each board name once. Entry 0 of the list means all boards, so boardNames[i] belongs to
// entry i + 1; ShowBoard and Reset both count on that shift.
void StatisticsDialog::FillFilter() {
    boardNames.clear();
    for (const StatisticsEntry& entry : table.entries) {
        if (std::find(boardNames.begin(), boardNames.end(), entry.key.boardName) ==
            boardNames.end()) {
            boardNames.push_back(entry.key.boardName);
        }
    }
    std::sort(boardNames.begin(), boardNames.end(),
              [](const std::u16string& a, const std::u16string& b) {
                  return QString::localeAwareCompare(QString::fromStdU16String(a),
                                                     QString::fromStdU16String(b)) < 0;
              });
    boardFilter->clear();
    boardFilter->addItem(Text(u"STATS_ALL_BOARDS"));
    for (const std::u16string& name : boardNames) {
        boardFilter->addItem(QString::fromStdU16String(name));
    }
}

// Appends one row for each entry without removing old ones, so the tree must be empty beforehand.
// The tree owns the rows it is given.
void StatisticsDialog::Fill() {
    quint64 order = 0;
    for (const StatisticsEntry& entry : table.entries) {
        auto* item = new StatisticsRow(rows);
        const StatisticsKey& key = entry.key;
        item->setText(BoardColumn, QString::fromStdU16String(key.boardName));
        // The board column sorts by its text, which leaves its sort role free for the entry's
        // position in the table, the tie-breaker for every column.
        item->setData(BoardColumn, SORT_ROLE, order++);
        // Divisions count from 0 but are shown from 1: division 0 reads "1".
        SetNumber(item, SubdivisionColumn, QString::number(key.division + 1), key.division);
        // Must follow SetNumber, which aligns the cell to the right.
        item->setTextAlignment(SubdivisionColumn, Qt::AlignCenter);
        // A level outside the three named ones gets a blank cell but still sorts by its number.
        item->setText(LevelColumn, key.level < 3 ? LevelName(key.level) : QString());
        item->setData(LevelColumn, SORT_ROLE, key.level);
        // The remainder keeps the index inside RULES_KEYS whatever value the key holds.
        const auto rules = static_cast<std::size_t>(key.rules) % DEAL_RULES_COUNT;
        item->setText(RulesColumn, Text(RULES_KEYS[rules]));
        item->setData(RulesColumn, SORT_ROLE, static_cast<qulonglong>(rules));
        SetNumber(item, PlayedColumn, QString::number(entry.played), entry.played);
        SetNumber(item, WonColumn, QString::number(entry.won), entry.won);
        // The share is in tenths of a percent: 333 is shown as 33.3 and sorts as 333.
        SetNumber(item, WinShareColumn, TenthsPercentText(entry.WinShare()), entry.WinShare());
        SetNumber(item, StreakColumn, QString::number(entry.streak), entry.streak);
        SetNumber(item, LongestStreakColumn, QString::number(entry.longestStreak),
                  entry.longestStreak);
        SetOptional(item, BestTimeColumn, entry.bestMilliseconds,
                    SecondsText(entry.bestMilliseconds));
        SetOptional(item, BestRateColumn, entry.bestRate, RateText(entry.bestRate));
        SetOptional(item, AverageTimeColumn, entry.AverageWinMilliseconds(),
                    SecondsText(entry.AverageWinMilliseconds()));
        // With at least one win, an average of 0 is a real result, so the mark for no value is
        // replaced by a time of zero.
        if (entry.won > 0 && entry.AverageWinMilliseconds() == 0) {
            item->setText(AverageTimeColumn, SecondsText(0));
        }
    }
}

// Entry 0, or a negative index, shows every row. Rows are matched by board text, so the current
// sort order does not matter.
void StatisticsDialog::ShowBoard(int filterIndex) {
    const QString board =
        filterIndex > 0 && static_cast<std::size_t>(filterIndex) <= boardNames.size()
            ? QString::fromStdU16String(boardNames[static_cast<std::size_t>(filterIndex - 1)])
            : QString();
    for (int i = 0; i < rows->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = rows->topLevelItem(i);
        item->setHidden(filterIndex > 0 && item->text(BoardColumn) != board);
    }
}

// Forgets the records of the board shown, or of every board, once the player
// has said so; the table then shows what the file holds.
void StatisticsDialog::Reset() {
    const int shown = boardFilter->currentIndex();
    const bool one = shown > 0 && static_cast<std::size_t>(shown) <= boardNames.size();
    // A copy is needed, because FillFilter clears boardNames before the name is looked up again.
    const std::u16string board = one ? boardNames[static_cast<std::size_t>(shown - 1)] : u"";
    QMessageBox question(this);
    question.setIcon(QMessageBox::Question);
    question.setWindowTitle(windowTitle());
    // Plain text keeps a board name that contains markup from being rendered as such.
    question.setTextFormat(Qt::PlainText);
    question.setText(one ? Text(u"STATS_RESET_ASK").arg(QString::fromStdU16String(board))
                         : Text(u"STATS_RESET_ASK_ALL"));
    QPushButton* forget = question.addButton(Text(u"BUTTON_FORGET"), QMessageBox::AcceptRole);
    QPushButton* keep = question.addButton(Text(u"BUTTON_CANCEL"), QMessageBox::RejectRole);
    // Enter and Escape both lead to keeping the records; only a click on the other button, or
    // choosing it by keyboard, goes on.
    question.setDefaultButton(keep);
    question.setEscapeButton(keep);
    question.exec();
    if (question.clickedButton() != forget) {
        return;
    }
    // The test picks the keys to forget: every key when all boards are shown, otherwise those with
    // the chosen name.
    file->Forget(
        [one, &board](const StatisticsKey& key) { return !one || key.boardName == board; });
    table = file->Read();
    rows->setSortingEnabled(false);
    rows->clear();
    Fill();
    // Sorts the new rows by the column and direction the header still shows.
    rows->setSortingEnabled(true);
    FillFilter();
    const auto still = std::find(boardNames.begin(), boardNames.end(), board);
    // Selects the same board if it is still listed, with position 0 giving entry 1; otherwise
    // falls back to all boards.
    const int index =
        one && still != boardNames.end() ? static_cast<int>(still - boardNames.begin()) + 1 : 0;
    boardFilter->setCurrentIndex(index);
    // The new rows all start visible, and setting the index did not trigger the filter.
    ShowBoard(index);
    emptyNote->setVisible(table.entries.empty());
}

// Blocks until the dialog is closed, so the file reference stays valid for as long as the dialog
// uses it.
void ShowStatisticsDialog(QWidget* owner, StatisticsFile& statistics) {
    StatisticsDialog dialog(owner, statistics.Read(), &statistics);
    dialog.exec();
}
