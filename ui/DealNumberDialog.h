#pragma once

#include <QDialog>

class Game;
class QLabel;
class QLineEdit;

// Shows the number of the deal in play, to be copied, and deals the game of a
// number typed in; a number that is none for this board is refused in the
// dialog, which stays open.
class DealNumberDialog : public QDialog {
  public:
    DealNumberDialog(QWidget* owner, Game& game);

    QLineEdit* CurrentField() const { return current; }
    QLineEdit* NumberField() const { return typed; }
    QLabel* Refusal() const { return refusal; }

    void accept() override;

  private:
    Game& game;
    QLineEdit* current = nullptr;
    QLineEdit* typed = nullptr;
    QLabel* refusal = nullptr;
};
