#include "ui/ExitQuestion.h"

#include <QPushButton>

#include "ui/DialogSupport.h"

ExitQuestion::ExitQuestion(QWidget* owner) : QMessageBox(owner) {
    setIcon(QMessageBox::Question);
    setWindowTitle(QStringLiteral("Quarvel"));
    setTextFormat(Qt::PlainText);
    setText(Text(u"ASK_EXIT"));
    exitButton = addButton(Text(u"BUTTON_EXIT"), QMessageBox::AcceptRole);
    playOnButton = addButton(Text(u"BUTTON_PLAY_ON"), QMessageBox::RejectRole);
    setDefaultButton(playOnButton);
    setEscapeButton(playOnButton);
}

bool AskToLeaveGame(QWidget* owner) {
    ExitQuestion question(owner);
    question.exec();
    return question.clickedButton() == question.ExitButton();
}
