#include "ui/WinnerDialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/GameBestTimes.h"
#include "lang/CountedText.h"
#include "settings/Settings.h"
#include "ui/DialogSupport.h"
#include "ui/Dialogs.h"
#include "ui/ScoreText.h"

namespace {

// The scores of the game won, a label and a value a line: its true time, its
// 3BV, the 3BV a second, the clicks made and the efficiency.
QGridLayout* ScoreGrid(const Game& game, QWidget* parent) {
    const GameScore& score = game.score;
    const std::uint64_t time = ScoreMilliseconds(score, 0);
    const std::uint32_t rate = BoardValueRate(score.boardValue, time);
    const QString values[] = {
        SecondsText(time),
        QString::number(score.boardValue),
        time > 0 ? RateText(rate) : NoValueText(),
        QString::number(score.clicks),
        score.clicks > 0 ? PercentText(Efficiency(score.boardValue, score.clicks)) : NoValueText(),
    };
    const char16_t* labels[] = {u"SCORE_TIME", u"SCORE_BOARD_VALUE", u"SCORE_RATE", u"SCORE_CLICKS",
                                u"SCORE_EFFICIENCY"};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    for (int row = 0; row < 5; ++row) {
        QLabel* label = PlainLabel(Text(labels[row]), parent);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel* value = PlainLabel(values[row], parent);
        value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(label, row, 1);
        grid->addWidget(value, row, 2);
    }
    return grid;
}

}  // namespace

WinnerDialog::WinnerDialog(QWidget* owner, Game& winner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), game(winner) {
    setModal(true);

    // Without a caption bar the window manager draws no border either, so
    // the dialog draws its own raised panel.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    outer->addWidget(panel);

    auto* layout = new QVBoxLayout(panel);
    QLabel* prompt = PlainLabel(Text(u"DLG_WINNER"), panel);
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);
    layout->addWidget(prompt, 1);

    // What was won: the time and the board.
    QLabel* result =
        PlainLabel(Text(u"DLG_WINNER_RESULT")
                       .arg(QString::fromStdU16String(CountedText(u"COUNT_SECONDS", game.clock)),
                            QString::fromUtf16(game.boardName)),
                   panel);
    result->setAlignment(Qt::AlignCenter);
    result->setWordWrap(true);
    QFont bold = result->font();
    bold.setBold(true);
    result->setFont(bold);
    layout->addWidget(result);
    layout->addLayout(ScoreGrid(game, panel));

    nameField = new QLineEdit(panel);
    layout->addWidget(nameField);
    prompt->setBuddy(nameField);
    // The name entered last time is offered again, ready to be typed over.
    char16_t last[NAME_CAPACITY] = {};
    ReadSetting(Setting::WinnerName, last);
    nameField->setText(QString::fromUtf16(last));
    nameField->selectAll();
    connect(nameField, &QLineEdit::returnPressed, this, &WinnerDialog::accept);

    okButton = new QPushButton(Text(u"BUTTON_OK"), panel);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &WinnerDialog::accept);

    resize(sizeHint().expandedTo(DialogUnits(this, 133, 82)));
}

void WinnerDialog::accept() {
    // Return in the field and the default button are one entry.
    if (entered) {
        return;
    }
    entered = true;
    const std::u16string name = nameField->text().toStdU16String();
    InsertBestTime(game, name);
    WriteSetting(Setting::WinnerName, name.substr(0, NAME_CAPACITY - 1).c_str());
    QDialog::accept();
}

void WinnerDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void WinnerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Some window managers do not focus a window without decorations by
    // themselves; the player must be able to type at once.
    activateWindow();
    nameField->setFocus(Qt::ActiveWindowFocusReason);
}

void ShowWinnerDialog(QWidget* owner, Game& game) {
    WinnerDialog dialog(owner, game);
    dialog.exec();
}
