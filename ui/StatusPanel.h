#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <optional>

class Game;

// Control numbers of the three displays, kept so that the window and the
// tests can tell them apart the way the rest of the program names them.
inline constexpr int STATUS_COUNTER_CONTROL = 1000;
inline constexpr int STATUS_FACE_CONTROL = 1001;
inline constexpr int STATUS_CLOCK_CONTROL = 1002;

inline constexpr int STATUS_PANEL_HEIGHT = 32;
inline constexpr int STATUS_PANEL_MINIMUM_WIDTH = 200;

// The panel bitmap, relative to the program's folder (the current directory).
inline constexpr const char* STATUS_PANEL_BITMAP = "resources/panel.bmp";

// One display of the panel. It keeps nothing of the game: every paint reads
// the value from the Game and the tiles from the panel bitmap.
class StatusButton : public QAbstractButton {
    Q_OBJECT
  public:
    StatusButton(int controlId, const Game* game, QWidget* parent);

    int ControlId() const { return controlId; }

    // Repaints the display unless it already shows what it would paint now:
    // the rules ask again for values that have not changed (every drag step
    // asks for the face), and each paint costs a composition of the window.
    void Refresh();

    // The width the display needs now: the counter grows with the board's
    // mines and a minus sign.
    int NeededWidth() const { return sizeHint().width(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

  private:
    // The face tile or the number the display would show now; nothing when
    // there is no game to show.
    std::optional<std::uint32_t> Showing() const;
    // Digit places the display needs now.
    int Places() const;

    int controlId;
    // Null for a panel with no game to show.
    const Game* game;
    // What the last paint put on the screen; nothing before the first paint
    // and after one that could not paint.
    std::optional<std::uint32_t> painted;
};

// The strip across the top of the main window: mine counter, face button and
// clock. The window lays it over the top of the view at full width and wires
// newGameRequested to Game::NewGame.
class StatusPanel : public QWidget {
    Q_OBJECT
  public:
    // With no game given, the displays stay empty.
    explicit StatusPanel(QWidget* parent = nullptr, const Game* game = nullptr);

    // Repaint one display from the current Game fields.
    void RedrawCounter();
    void RedrawFace();
    void RedrawClock();

    StatusButton* CounterButton() const { return counter; }
    StatusButton* FaceButton() const { return face; }
    StatusButton* ClockButton() const { return clock; }

    QSize sizeHint() const override;

  Q_SIGNALS:
    // The face button was pressed and released over it.
    void newGameRequested();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void LayOut();

    StatusButton* counter;
    StatusButton* face;
    StatusButton* clock;
};

// Creates the visible panel as a child of the main window. A panel needs a
// window to live in: without one nothing is created, the failure is logged
// ("ERROR 0001: cannot create toolbar") and null is returned, so that the
// window can report it and run without a panel.
StatusPanel* CreateStatusPanel(QWidget* parent, const Game* game = nullptr);
