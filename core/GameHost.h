#pragma once

#include <cstdint>

struct Replay;
struct GameRecord;

// Everything the rules and the board builder ask of the window side. The main
// window implements it; tests use a recorder. Every call returns at once.
class GameHost {
  public:
    virtual ~GameHost() = default;

    // Invalidate one display of the status panel without erasing it.
    virtual void RedrawCounter() {}
    virtual void RedrawFace() {}
    virtual void RedrawClock() {}

    // The one clock timer of the main window (one tick a second). Starting
    // it again restarts its period.
    virtual void StartClockTimer() {}
    virtual void StopClockTimer() {}

    // Sample calls in the shape of the sound library's; a handle of 0 is
    // ignored by the sound layer.
    virtual void SamplePlay(std::uint32_t /*sample*/) {}
    virtual void SamplePlayEx(std::uint32_t /*sample*/, std::uint32_t /*start*/,
                              std::int32_t /*rate*/, std::int32_t /*volume*/, std::int32_t /*pan*/,
                              std::int32_t /*loop*/) {}
    virtual void SampleStop(std::uint32_t /*sample*/) {}

    // Rebuild and upload the texture atlas (needs the GL context).
    virtual void RebuildAtlas() {}

    // What the view shows has changed (cells, the turn, the animation, the
    // art): draw it again. The view is drawn only when asked; requests made
    // before the next frame merge into it, and frames come no faster than the
    // screen shows them. Anything that changes the picture calls this.
    virtual void RequestFrame() {}

    // The message line's text (Game::message) has changed.
    virtual void ShowMessage() {}

    // The cell under Game::mouseX/mouseY, also stored in Game::selectedCell.
    virtual std::int32_t PickCell() { return -1; }

    // Read the Game's best-times list again: its board, division, level or
    // rules (Game::bestRules) changed.
    virtual void ReloadBestTimes() {}

    // Modal winner dialog, then the best-times command posted to the window.
    virtual void ShowWinnerDialog() {}
    virtual void PostCommand(std::uint32_t /*command*/) {}

    // The system's millisecond counter; the renderer reads the same clock.
    virtual std::uint32_t MillisecondClock() { return 0; }

    // Move the Board menu's check mark; ignored while no main window exists.
    virtual void MoveBoardCheck(std::int32_t /*previous*/, std::int32_t /*current*/) {}

    // Build the whole menu bar from the current language and install it.
    virtual void InstallMenuBar() {}

    // Set or clear the check mark of a menu item by its command.
    virtual void CheckMenuItem(std::uint32_t /*command*/, bool /*checked*/) {}

    // Modal dialogs of the main window: DIALOG_BEST_TIMES, DIALOG_ABOUT,
    // DIALOG_OPTIONS, DIALOG_DEAL_NUMBER. Each returns when the dialog has
    // closed.
    virtual void ShowDialog(std::uint32_t /*dialog*/) {}

    // Show the start topic of the compiled help file of that name in the
    // locale folder; a failure has no further effect.
    virtual void ShowHelpTopic(const char16_t* /*helpFile*/) {}

    // Destroy the main window, which ends the program.
    virtual void DestroyMainWindow() {}

    // A game has ended, and this is its replay to keep; best: the game is
    // now the first of its best-times list.
    virtual void GameRecorded(const Replay& /*replay*/, bool /*best*/) {}
    // The replay commands of the menu: watch, stop, speed, save and open.
    virtual void ReplayCommand(std::uint32_t /*command*/) {}
    // A game that counts for the statistics has ended: won, lost, or let go
    // while in play.
    virtual void RecordGame(const GameRecord& /*record*/) {}
};

inline constexpr std::uint32_t DIALOG_BEST_TIMES = 105;
inline constexpr std::uint32_t DIALOG_ABOUT = 107;
inline constexpr std::uint32_t DIALOG_OPTIONS = 113;
// Shows the deal number of the game in play and deals a typed one.
inline constexpr std::uint32_t DIALOG_DEAL_NUMBER = 121;
// The games played, won and the records of every board.
inline constexpr std::uint32_t DIALOG_STATISTICS = 127;

// A host for code running without any window (tools, tests, start-up).
GameHost& NullGameHost();

// The three sound sample handles, 0 until loaded.
extern std::uint32_t gameSample;
extern std::uint32_t victorySample;
extern std::uint32_t destroySample;

// Command identifiers that the rules post.
inline constexpr std::uint32_t COMMAND_HIGH_SCORES = 40013;
