#include "app/WindowHost.h"

#include <QMetaObject>
#include <QOpenGLContext>
#include <QTimer>
#include <chrono>
#include <string>

#include "app/GameView.h"
#include "app/MainWindow.h"
#include "app/ReplayPlayer.h"
#include "board/ObjectLibrary.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "menu/Commands.h"
#include "platform/HelpViewer.h"
#include "platform/MenuBar.h"
#include "platform/Sound.h"
#include "render/FrameRules.h"
#include "render/TextureAtlas.h"
#include "ui/Dialogs.h"
#include "ui/StatusPanel.h"

std::uint32_t MillisecondsNow() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void WindowHost::RedrawCounter() {
    if (window.Panel() != nullptr)
        window.Panel()->RedrawCounter();
}

void WindowHost::RedrawFace() {
    if (window.Panel() != nullptr)
        window.Panel()->RedrawFace();
}

void WindowHost::RedrawClock() {
    if (window.Panel() != nullptr)
        window.Panel()->RedrawClock();
}

void WindowHost::StartClockTimer() {
    window.StartClockTimer();
}

void WindowHost::StopClockTimer() {
    window.StopClockTimer();
}

void WindowHost::SamplePlay(std::uint32_t sample) {
    SoundSamplePlay(sample);
}

void WindowHost::SamplePlayEx(std::uint32_t sample, std::uint32_t start, std::int32_t rate,
                              std::int32_t volume, std::int32_t pan, std::int32_t loop) {
    SoundSamplePlayEx(sample, start, rate, volume, pan, loop);
}

void WindowHost::SampleStop(std::uint32_t sample) {
    SoundSampleStop(sample);
}

// A new game may come from a menu command, outside any paint: the atlas
// upload needs the view's context current, and must leave a context that was
// already current (inside the creation handler) as it was.
void WindowHost::RebuildAtlas() {
    GameView* view = window.View();
    if (theAtlas == nullptr || view == nullptr || !view->Ready()) {
        return;
    }
    bool wasCurrent = QOpenGLContext::currentContext() == view->context();
    if (!wasCurrent)
        view->makeCurrent();
    theAtlas->Rebuild();
    if (!wasCurrent)
        view->doneCurrent();
    // New colours or a new background show at once, also behind the options
    // dialog that chose them.
    view->RequestFrame();
}

std::int32_t WindowHost::PickCell() {
    return game.PickCell();
}

// What changed behind the dialog is drawn once it closes; what it only
// covered, the window system's exposure draws again.
void WindowHost::ShowWinnerDialog() {
    ::ShowWinnerDialog(&window, game);
    RequestFrame();
}

void WindowHost::PostCommand(std::uint32_t command) {
    QMetaObject::invokeMethod(
        &window, [this, command] { ExecuteCommand(game, command); }, Qt::QueuedConnection);
}

std::uint32_t WindowHost::MillisecondClock() {
    return MillisecondsNow();
}

void WindowHost::MoveBoardCheck(std::int32_t previous, std::int32_t current) {
    SetMenuCheck(window.menuBar(), COMMAND_BOARD_FIRST + static_cast<std::uint32_t>(previous),
                 false);
    SetMenuCheck(window.menuBar(), COMMAND_BOARD_FIRST + static_cast<std::uint32_t>(current), true);
}

// A menu bar in another language may change the window's layout.
void WindowHost::InstallMenuBar() {
    window.InstallMenuBar();
    RequestFrame();
}

void WindowHost::CheckMenuItem(std::uint32_t command, bool checked) {
    SetMenuCheck(window.menuBar(), command, checked);
}

void WindowHost::ShowDialog(std::uint32_t dialog) {
    // The panel clock does not count behind a dialog; nor does the true time.
    Rules::HoldTime(game, true);
    ShowModalDialog(dialog);
    Rules::HoldTime(game, false);
}

void WindowHost::ShowModalDialog(std::uint32_t dialog) {
    switch (dialog) {
        case DIALOG_BEST_TIMES:
            ShowBestTimesDialog(&window, game);
            break;
        case DIALOG_ABOUT:
            ShowAboutDialog(&window);
            break;
        case DIALOG_OPTIONS:
            ShowOptionsDialog(&window, *this, game);
            break;
        case DIALOG_DEAL_NUMBER:
            ShowDealNumberDialog(&window, game);
            break;
        case DIALOG_STATISTICS:
            WriteStatistics();
            ShowStatisticsDialog(&window, statistics);
            break;
        default:
            return;
    }
    RequestFrame();
}

void WindowHost::ShowHelpTopic(const char16_t* helpFile) {
    ::ShowHelpTopic(std::u16string(helpFile != nullptr ? helpFile : u""), "/about.html",
                    QString::fromUtf16(LookupText(u"HELP_TITLE")), window.frameGeometry());
}

void WindowHost::DestroyMainWindow() {
    window.AskToExit();
}

void WindowHost::RequestFrame() {
    if (window.View() != nullptr)
        window.View()->RequestFrame();
}

void WindowHost::ShowMessage() {
    window.ShowMessage();
}

void WindowHost::ReloadBestTimes() {
    game.LoadBestTimes();
}

void WindowHost::GameRecorded(const Replay& replay, bool best) {
    if (window.Replays() != nullptr)
        window.Replays()->Keep(replay, best);
}

void WindowHost::ReplayCommand(std::uint32_t command) {
    if (window.Replays() != nullptr)
        window.Replays()->Command(command);
}

void WindowHost::RecordGame(const GameRecord& record) {
    unwritten.push_back(record);
    const int rest = record.won ? 0 : static_cast<int>(EXPLOSION_MILLISECONDS) + 200;
    QTimer::singleShot(rest, &window, [this] { WriteStatistics(); });
}

// Games the file could not take yet (its lock or the disk refused) wait for
// the next write rather than being dropped, and then go in together.
void WindowHost::WriteStatistics() {
    if (statistics.Record(unwritten)) {
        unwritten.clear();
    }
}
