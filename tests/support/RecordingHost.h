#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/GameHost.h"
#include "core/Score.h"

// Records every request the rules make of the window side, in order, as short
// words ("counter", "face", "play 3", "loop 1", "timer start", ...). Frame
// requests, which merge, are counted apart.
class RecordingHost : public GameHost {
  public:
    void RedrawCounter() override { calls.push_back("counter"); }
    void RedrawFace() override { calls.push_back("face"); }
    void RedrawClock() override { calls.push_back("clock"); }
    void StartClockTimer() override { calls.push_back("timer start"); }
    void StopClockTimer() override { calls.push_back("timer stop"); }
    void SamplePlay(std::uint32_t sample) override {
        calls.push_back("play " + std::to_string(sample));
    }
    void SamplePlayEx(std::uint32_t sample, std::uint32_t, std::int32_t, std::int32_t, std::int32_t,
                      std::int32_t loop) override {
        calls.push_back((loop ? "loop " : "play ") + std::to_string(sample));
    }
    void SampleStop(std::uint32_t sample) override {
        calls.push_back("stop " + std::to_string(sample));
    }
    void RebuildAtlas() override { calls.push_back("atlas"); }
    std::int32_t PickCell() override {
        calls.push_back("pick");
        return pick ? pick() : pickResult;
    }
    void ShowWinnerDialog() override { calls.push_back("winner"); }
    void PostCommand(std::uint32_t command) override {
        calls.push_back("post " + std::to_string(command));
    }
    std::uint32_t MillisecondClock() override { return now; }
    void MoveBoardCheck(std::int32_t previous, std::int32_t current) override {
        calls.push_back("check " + std::to_string(previous) + " " + std::to_string(current));
    }
    void InstallMenuBar() override { calls.push_back("menu"); }
    void CheckMenuItem(std::uint32_t command, bool checked) override {
        calls.push_back("item " + std::to_string(command) + (checked ? " on" : " off"));
    }
    void ShowDialog(std::uint32_t dialog) override {
        calls.push_back("dialog " + std::to_string(dialog));
    }
    void ShowHelpTopic(const char16_t* helpFile) override {
        std::string name;
        for (const char16_t* unit = helpFile; unit != nullptr && *unit != 0; ++unit) {
            name += static_cast<char>(*unit);
        }
        calls.push_back("help " + name);
    }
    void DestroyMainWindow() override { calls.push_back("destroy"); }
    void RequestFrame() override { ++frameRequests; }
    void ShowMessage() override { calls.push_back("message"); }
    void ReloadBestTimes() override { calls.push_back("best times"); }
    void ReplayCommand(std::uint32_t command) override {
        calls.push_back("replay " + std::to_string(command));
    }
    // Kept apart from the calls, as the frames are: every ended game.
    void RecordGame(const GameRecord& record) override { records.push_back(record); }

    int Count(const std::string& call) const;
    bool Has(const std::string& call) const { return Count(call) > 0; }

    std::vector<std::string> calls;
    std::int32_t pickResult = -1;
    std::function<std::int32_t()> pick;
    std::uint32_t now = 0;
    int frameRequests = 0;
    std::vector<GameRecord> records;
};
