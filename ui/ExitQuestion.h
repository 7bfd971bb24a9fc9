#pragma once

#include <QMessageBox>

class QPushButton;

// Asks, in the current language, whether to end the program and lose the
// game in play. Playing on is the default, and what Escape and the close box
// answer.
class ExitQuestion : public QMessageBox {
  public:
    explicit ExitQuestion(QWidget* owner);

    QPushButton* ExitButton() const { return exitButton; }
    QPushButton* PlayOnButton() const { return playOnButton; }

  private:
    QPushButton* exitButton = nullptr;
    QPushButton* playOnButton = nullptr;
};

// Shows the question modally; true when the player chose to exit.
bool AskToLeaveGame(QWidget* owner);
