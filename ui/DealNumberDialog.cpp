#include "ui/DealNumberDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Deal.h"
#include "game/Game.h"
#include "menu/Commands.h"
#include "ui/DialogSupport.h"
#include "ui/Dialogs.h"

DealNumberDialog::DealNumberDialog(QWidget* owner, Game& shown) : QDialog(owner), game(shown) {
    setModal(true);
    setWindowTitle(MenuDialogTitle(u"GAME_DEAL_NUMBER"));
    auto* layout = new QVBoxLayout(this);

    // Each field is reached from the keyboard through its label, the number
    // shown too, to be copied.
    QLabel* currentLabel = PlainLabel(Text(u"DLG_DEAL_CURRENT"), this);
    layout->addWidget(currentLabel);
    current = new QLineEdit(QString::fromStdU16String(DealNumberText(game.deal)), this);
    current->setReadOnly(true);
    currentLabel->setBuddy(current);
    layout->addWidget(current);

    QLabel* typedLabel = PlainLabel(Text(u"DLG_DEAL_TYPE"), this);
    layout->addWidget(typedLabel);
    typed = new QLineEdit(this);
    typed->setMaxLength(40);
    typedLabel->setBuddy(typed);
    layout->addWidget(typed);

    refusal = PlainLabel(Text(u"DLG_DEAL_REFUSED"), this);
    refusal->setWordWrap(true);
    // The dialog keeps its size: the refusal's place is kept while hidden.
    QSizePolicy keep = refusal->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    refusal->setSizePolicy(keep);
    refusal->hide();
    layout->addWidget(refusal);

    QLabel* note = PlainLabel(Text(u"DLG_DEAL_NO_BEST_TIME"), this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Text(u"BUTTON_OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Text(u"BUTTON_CANCEL"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &DealNumberDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DealNumberDialog::reject);
    layout->addWidget(buttons);
    connect(typed, &QLineEdit::textEdited, refusal, &QLabel::hide);

    FixDialogSize(this, sizeHint().expandedTo(DialogUnits(this, 200, 90)));
    typed->setFocus();
}

void DealNumberDialog::accept() {
    Deal deal;
    if (!ParseDealNumber(typed->text().toStdU16String(), deal) || DealByNumber(game, deal) == 0) {
        refusal->show();
        typed->selectAll();
        typed->setFocus();
        return;
    }
    QDialog::accept();
}

void ShowDealNumberDialog(QWidget* owner, Game& game) {
    DealNumberDialog dialog(owner, game);
    dialog.exec();
}
