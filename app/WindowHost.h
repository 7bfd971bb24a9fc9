#pragma once

#include <vector>

#include "core/GameHost.h"
#include "core/Score.h"
#include "settings/StatisticsFile.h"

class Game;
class MainWindow;

// What the rules ask of the window side, carried out on the main window.
class WindowHost : public GameHost {
  public:
    WindowHost(MainWindow& owner, Game& played) : window(owner), game(played) {}

    void RedrawCounter() override;
    void RedrawFace() override;
    void RedrawClock() override;
    void StartClockTimer() override;
    void StopClockTimer() override;
    void SamplePlay(std::uint32_t sample) override;
    void SamplePlayEx(std::uint32_t sample, std::uint32_t start, std::int32_t rate,
                      std::int32_t volume, std::int32_t pan, std::int32_t loop) override;
    void SampleStop(std::uint32_t sample) override;
    void RebuildAtlas() override;
    std::int32_t PickCell() override;
    void ShowWinnerDialog() override;
    void PostCommand(std::uint32_t command) override;
    std::uint32_t MillisecondClock() override;
    void MoveBoardCheck(std::int32_t previous, std::int32_t current) override;
    void InstallMenuBar() override;
    void CheckMenuItem(std::uint32_t command, bool checked) override;
    void ShowDialog(std::uint32_t dialog) override;
    void ShowMessage() override;
    void ReloadBestTimes() override;
    void ShowHelpTopic(const char16_t* helpFile) override;
    void DestroyMainWindow() override;
    void RequestFrame() override;
    void GameRecorded(const Replay& replay, bool best) override;
    void ReplayCommand(std::uint32_t command) override;
    // Ended games are written to the statistics file once the picture is at
    // rest (after a loss's explosion), so that no frame waits for the disk;
    // the statistics dialog and the window's closing write them at once.
    void RecordGame(const GameRecord& record) override;
    void WriteStatistics();

  private:
    void ShowModalDialog(std::uint32_t dialog);

    MainWindow& window;
    Game& game;
    StatisticsFile statistics{StatisticsFile::DefaultPath()};
    std::vector<GameRecord> unwritten;
};

// The system's millisecond counter, wrapping at 2^32 like the one the rules
// were written against.
std::uint32_t MillisecondsNow();
