#include "ui/WinnerDialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/GameBestTimes.h"
#include "settings/Settings.h"
#include "ui/DialogSupport.h"
#include "ui/Dialogs.h"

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
    QLabel* result = PlainLabel(
        Text(u"DLG_WINNER_RESULT").arg(game.clock).arg(QString::fromUtf16(game.boardName)), panel);
    result->setAlignment(Qt::AlignCenter);
    result->setWordWrap(true);
    QFont bold = result->font();
    bold.setBold(true);
    result->setFont(bold);
    layout->addWidget(result);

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
