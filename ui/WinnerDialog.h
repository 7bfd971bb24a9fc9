#pragma once

#include <QDialog>

class Game;
class QLineEdit;
class QPushButton;

// Asks the winner of a game with a qualifying time for a name. It has no
// caption bar and ends only through OK or the Enter key, which enter the
// Game's clock under the typed name into the best times and store them.
class WinnerDialog : public QDialog {
  public:
    WinnerDialog(QWidget* owner, Game& winner);

    QLineEdit* NameField() const { return nameField; }
    QPushButton* OkButton() const { return okButton; }

    void accept() override;
    // Escape and the window manager's close request do nothing.
    void reject() override {}

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    Game& game;
    QLineEdit* nameField = nullptr;
    QPushButton* okButton = nullptr;
    bool entered = false;
};
