#include "ui/BestTimesDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/TextBuffer.h"
#include "board/ObjectLibrary.h"
#include "game/GameBestTimes.h"
#include "settings/BestTimeList.h"
#include "ui/DialogSupport.h"
#include "ui/Dialogs.h"

namespace {
constexpr const char16_t* SUBDIVISION_KEYS[] = {u"GAME_SUBDIVISION_1", u"GAME_SUBDIVISION_2",
                                                u"GAME_SUBDIVISION_3", u"GAME_SUBDIVISION_4"};
constexpr const char16_t* LEVEL_KEYS[] = {u"GAME_BEGINNER", u"GAME_INTERMEDIATE", u"GAME_EXPERT"};
// In DealRules order.
constexpr const char16_t* RULES_KEYS[DEAL_RULES_COUNT] = {u"RULES_CLASSIC", u"RULES_SAFE_START",
                                                          u"RULES_NO_GUESS"};

int IndexOrNone(std::uint32_t value, int count) {
    return value < static_cast<std::uint32_t>(count) ? static_cast<int>(value) : -1;
}
}  // namespace

BestTimesDialog::BestTimesDialog(QWidget* owner, Game& shown, std::vector<std::u16string> names,
                                 int currentBoard)
    : QDialog(owner),
      game(shown),
      boardNames(std::move(names)),
      board(currentBoard),
      division(shown.division),
      level(shown.level),
      rules(shown.bestRules) {
    setModal(true);
    setWindowTitle(MenuDialogTitle(u"GAME_TABLE"));

    boardList = new QComboBox(this);
    for (const std::u16string& name : boardNames) {
        boardList->addItem(QString::fromStdU16String(name));
    }
    boardList->setCurrentIndex(board >= 0 && board < boardList->count() ? board : -1);
    subdivisionList = new QComboBox(this);
    for (const char16_t* key : SUBDIVISION_KEYS) {
        subdivisionList->addItem(MenuText(key));
    }
    subdivisionList->setCurrentIndex(IndexOrNone(division, subdivisionList->count()));
    levelList = new QComboBox(this);
    for (const char16_t* key : LEVEL_KEYS) {
        levelList->addItem(MenuText(key));
    }
    levelList->setCurrentIndex(IndexOrNone(level, levelList->count()));
    rulesList = new QComboBox(this);
    for (const char16_t* key : RULES_KEYS) {
        rulesList->addItem(Text(key));
    }
    rulesList->setCurrentIndex(static_cast<int>(rules));

    // Only a choice the player makes counts, never the selection set above.
    connect(boardList, &QComboBox::activated, this, [this](int index) {
        board = index;
        Refresh();
    });
    connect(subdivisionList, &QComboBox::activated, this, [this](int index) {
        division = static_cast<std::uint32_t>(index);
        Refresh();
    });
    connect(levelList, &QComboBox::activated, this, [this](int index) {
        level = static_cast<std::uint32_t>(index);
        Refresh();
    });
    connect(rulesList, &QComboBox::activated, this, [this](int index) {
        rules = static_cast<DealRules>(index);
        Refresh();
    });

    rows = new QTreeWidget(this);
    rows->setColumnCount(3);
    rows->setHeaderLabels({QStringLiteral("Pos."), QStringLiteral("Name"), QStringLiteral("Time")});
    rows->setRootIsDecorated(false);
    rows->setItemsExpandable(false);
    rows->setSortingEnabled(false);
    rows->setSelectionMode(QAbstractItemView::SingleSelection);
    rows->header()->setSectionsClickable(false);
    rows->header()->setSectionsMovable(false);
    rows->header()->setStretchLastSection(false);
    rows->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->setColumnWidth(0, 40);
    rows->setColumnWidth(1, 160);
    rows->setColumnWidth(2, 40);
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        auto* item = new QTreeWidgetItem(rows);
        item->setText(0, QString::number(n + 1));
    }

    resetButton = new QPushButton(QStringLiteral("&Reset scores"), this);
    resetButton->setAutoDefault(false);
    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setDefault(true);
    connect(resetButton, &QPushButton::clicked, this, [this] { ResetScores(); });
    connect(okButton, &QPushButton::clicked, this, [this] { done(1); });

    auto* choices = new QGridLayout;
    // Each list can be reached from the keyboard through its label.
    auto labelFor = [this](const QString& text, QWidget* list) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(list);
        return label;
    };
    choices->addWidget(labelFor(QStringLiteral("&Board"), boardList), 0, 0);
    choices->addWidget(boardList, 1, 0);
    choices->addWidget(labelFor(QStringLiteral("&Subdivision"), subdivisionList), 0, 1);
    choices->addWidget(subdivisionList, 1, 1);
    choices->addWidget(labelFor(QStringLiteral("&Level"), levelList), 0, 2);
    choices->addWidget(levelList, 1, 2);
    choices->addWidget(labelFor(Text(u"BEST_RULES"), rulesList), 0, 3);
    choices->addWidget(rulesList, 1, 3);
    for (int column = 0; column < 4; ++column) {
        choices->setColumnStretch(column, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetButton);
    buttons->addStretch(1);
    buttons->addWidget(okButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(rows, 1);
    layout->addLayout(buttons);

    ShowGameList();
    FixDialogSize(this, sizeHint().expandedTo(DialogUnits(this, 238, 195)));
}

void BestTimesDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    done(1);
}

void BestTimesDialog::ShowTable(const BestTimeTable& table) {
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        QTreeWidgetItem* item = rows->topLevelItem(static_cast<int>(n));
        item->setText(0, QString::number(n + 1));
        item->setText(1, QString::fromUtf16(ShownBestName(table.names[n], table.times[n])));
        item->setText(2, QString::number(table.times[n]));
    }
}

void BestTimesDialog::ShowGameList() {
    BestTimeTable table;
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        CopyText(table.names[n], game.bestNames[n]);
        table.times[n] = game.bestTimes[n];
    }
    ShowTable(table);
}

void BestTimesDialog::Refresh() {
    ShowTable(ReadBestTimes(level, division, SelectedBoardName(), rules));
}

const char16_t* BestTimesDialog::SelectedBoardName() const {
    if (board >= 0 && static_cast<std::size_t>(board) < boardNames.size()) {
        return boardNames[static_cast<std::size_t>(board)].c_str();
    }
    return game.boardName;
}

bool BestTimesDialog::ShowsGameList() const {
    // Lists are stored under the board's name, so two boards of one name
    // share a list.
    return level == game.level && division == game.division && rules == game.bestRules &&
           SameText(SelectedBoardName(), game.boardName);
}

void BestTimesDialog::ResetScores() {
    // The reset always concerns the game in progress; a list of another
    // combination on screen was not changed and stays as it is.
    ResetBestTimes(game);
    if (ShowsGameList()) {
        ShowGameList();
    }
}

void ShowBestTimesDialog(QWidget* owner, Game& game) {
    std::vector<std::u16string> names;
    int current = -1;
    if (theLibrary != nullptr) {
        for (std::uint32_t i = 0; i < theLibrary->objectCount && i < MAX_OBJECTS; ++i) {
            const auto& object = theLibrary->objects[i];
            names.push_back(object != nullptr ? object->name : std::u16string());
        }
        current = theLibrary->current;
    }
    BestTimesDialog dialog(owner, game, std::move(names), current);
    dialog.exec();
}
