#pragma once

#include <QBasicTimer>
#include <QMainWindow>

#include "app/WindowHost.h"
#include "menu/MenuCommands.h"

class Game;
class GameView;
class QLabel;
class ReplayPlayer;
class StatusPanel;

inline constexpr int CLOCK_PERIOD_MS = 1000;

// The main window: the menu bar, the status panel along the top 32 pixels of
// the client area, the OpenGL view under it and the message line along the
// bottom while it shows.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(Game& played);
    ~MainWindow() override;

    GameView* View() const { return view; }
    StatusPanel* Panel() const { return panel; }
    ReplayPlayer* Replays() const { return replays; }

    void StartClockTimer();
    void StopClockTimer();

    // Reading the icons wakes every picture format Qt has: start-up sets
    // them once the first frame is drawn.
    void ShowProgramIcon();

    // Replaces the menu bar and keeps the client area at its size.
    void InstallMenuBar();
    // Until the bar in the chosen language is built, a blank one of its
    // height holds its place: the view is laid out once, at its final size,
    // and its first frame is not drawn again at another.
    void HoldMenuBarPlace();

    // The message line along the view's bottom shows the Game's message in
    // the current language, and hides while there is none.
    void ShowMessage();
    QLabel* MessageLine() const { return messageLine; }

    // Set once the window has been closed or destroyed: the event loop then
    // ends, or is never entered when that happened during start-up.
    bool QuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }

    // Keys go to the main window whatever has the focus, as long as no modal
    // dialog, open menu or menu bar under keyboard control takes them.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Escape and Exit: the program ends at once when no game is in play, and
    // only after the player says so when one is.
    void AskToExit();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Created(bool succeeded);
    bool HandleKey(const QKeyEvent& key);
    void FitToClientArea();
    void LayOutClientArea();
    // F10: the first menu open, under keyboard control.
    void OpenFirstMenu();
    // Whether the clock may count this second: not behind a modal dialog or
    // the help window.
    bool ClockMayCount() const;
    void StoreWindowSize();
    // Whether a close may go on at once; the close box asks as Exit does,
    // once its close is over.
    bool CloseBoxMayClose(const QCloseEvent& event) const;
    bool GameAtStake() const;
    // A menu command, once the menu has closed.
    void RunMenuCommand(std::uint32_t command);
    // What greys the menu items now, and the bar's items greyed by it.
    MenuState CurrentMenuState() const;
    void RefreshMenuAvailability();

    Game& game;
    QWidget* clientArea = nullptr;
    GameView* view = nullptr;
    StatusPanel* panel = nullptr;
    QLabel* messageLine = nullptr;
    ReplayPlayer* replays = nullptr;
    WindowHost host;
    QBasicTimer clockTimer;
    QSize startSize;
    QSize storedSize;
    // The size of the window when last neither maximised nor full screen,
    // and the one before it: a window manager may send the maximised size
    // before it says the window is maximised.
    QSize normalSize;
    QSize normalSizeBefore;
    bool sizeSettled = false;
    bool quitRequested = false;
};

// Creates the main window centred on the screen, shows it and runs its
// creation handler (context, scene, first board, first deal). Null when the
// window could not be made.
MainWindow* CreateMainWindow(Game& game);
