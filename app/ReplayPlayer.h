#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>

#include "core/Replay.h"
#include "core/ReplayKeeper.h"
#include "core/ReplaySchedule.h"

class Game;
class MainWindow;
class QKeyEvent;

// The replays of the main window: keeps every game that ends, plays one back
// in the view at its own pace (the schedule says what is due when; a timer
// here carries it out through the Game's own operations), and saves and
// opens replay files. While a replay is watched the player's hands are off
// the board: clicks, turns and the keys of play are ignored; once it has
// ended with its game, the board can be turned and zoomed again.
class ReplayPlayer : public QObject {
    Q_OBJECT
  public:
    ReplayPlayer(MainWindow& window, Game& game);
    ~ReplayPlayer() override;

    // The menu's replay commands.
    void Command(std::uint32_t command);
    // A game ended: it becomes the last game and is kept in the folder,
    // written off the window's thread. The player is destroyed with the
    // window once the event loop is over, and waits there for the games
    // still being written: Exit closes the window at once, and loses none.
    void Keep(const Replay& replay, bool best);
    // Keys while a replay is watched: Esc stops it, the keys of play are
    // swallowed; true when the key was taken.
    bool HandleKey(const QKeyEvent& event);
    // Opens a replay file once the event loop runs (the command line's).
    void OpenAtStart(const std::string& path);
    // A replay is being played now (not only shown at its end).
    bool Playing() const { return schedule != nullptr; }
    std::uint32_t Speed() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(const Replay& replay);
    void WatchLast();
    void OpenFile(const std::string& path);
    void SaveLast();
    bool DealReplay(const Replay& replay);
    void Advance();
    void Apply(const ReplayStep& step);
    void Finish();
    void Say(const char16_t* key, std::u16string value = {});
    void SayForAWhile(const char16_t* key, std::u16string value = {});
    std::optional<Replay> LastGame();

    MainWindow& window;
    Game& game;
    // The view whose input is held off; kept apart from the window, which
    // may be half destroyed when the view's last events come.
    QPointer<QObject> view;
    std::optional<Replay> last;
    ReplayKeeper keeper;
    Replay watched;
    std::unique_ptr<ReplaySchedule> schedule;
    QTimer timer;
    QElapsedTimer sinceStep;
    // A chord that opened nothing shows its pressed cells this long.
    QElapsedTimer sincePress;
    bool pressShown = false;
};
