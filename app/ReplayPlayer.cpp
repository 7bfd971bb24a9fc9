#include "app/ReplayPlayer.h"

#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "app/GameView.h"
#include "app/MainWindow.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/Utf8.h"
#include "board/ObjectLibrary.h"
#include "core/ReplayFile.h"
#include "core/ReplayFolder.h"
#include "game/Game.h"
#include "menu/Commands.h"
#include "ui/ReplayFileDialog.h"

namespace {

// About one step of the screen: the steps of a replay come no closer than
// its frames could show them.
constexpr int STEP_PERIOD_MS = 15;
constexpr int PRESS_SHOWN_MS = 150;
constexpr int NOTE_SHOWN_MS = 6000;

std::uint64_t UnixMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void LogNoBoard(const std::u16string& board) {
    const std::string name = LoggableText(Utf8FromUtf16(board));
    std::vector<char> line(std::strlen(LOG_REPLAY_NO_BOARD) + name.size() + 1);
    std::snprintf(line.data(), line.size(), LOG_REPLAY_NO_BOARD, name.c_str());
    LogLine(line.data());
}

std::int32_t ObjectNamed(const std::u16string& name) {
    if (theLibrary == nullptr) {
        return -1;
    }
    for (std::uint32_t i = 0; i < theLibrary->objectCount; ++i) {
        if (theLibrary->objects[i] != nullptr && theLibrary->objects[i]->name == name) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

}  // namespace

ReplayPlayer::ReplayPlayer(MainWindow& owner, Game& played)
    : QObject(&owner), window(owner), game(played) {
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(STEP_PERIOD_MS);
    connect(&timer, &QTimer::timeout, this, &ReplayPlayer::Advance);
    view = window.View();
    if (view != nullptr) {
        view->installEventFilter(this);
    }
}

ReplayPlayer::~ReplayPlayer() = default;

std::uint32_t ReplayPlayer::Speed() const {
    return schedule != nullptr ? schedule->Speed() : 1;
}

void ReplayPlayer::Command(std::uint32_t command) {
    switch (command) {
        case COMMAND_WATCH_LAST:
            WatchLast();
            break;
        case COMMAND_STOP_WATCHING:
            if (Playing()) {
                Finish();
            }
            break;
        case COMMAND_REPLAY_SPEED:
            if (Playing()) {
                schedule->NextSpeed();
                Say(u"REPLAY_WATCHING", NumberText(schedule->Speed()));
            }
            break;
        case COMMAND_SAVE_REPLAY:
            SaveLast();
            break;
        case COMMAND_OPEN_REPLAY: {
            const std::string path = AskReplayToOpen(&window, ReplayFolder());
            if (!path.empty()) {
                OpenFile(path);
            }
            break;
        }
        default:
            break;
    }
}

void ReplayPlayer::Keep(const Replay& replay, bool best) {
    last = replay;
    keeper.Keep(ReplayFolder(), replay, best, UnixMilliseconds());
}

std::optional<Replay> ReplayPlayer::LastGame() {
    if (last) {
        return last;
    }
    // The last game of an earlier run is the newest one kept (a game of
    // this run is in last already, written or not).
    Replay read;
    if (LoadNewestKeptReplay(ReplayFolder(), read)) {
        last = std::move(read);
    }
    return last;
}

void ReplayPlayer::WatchLast() {
    if (std::optional<Replay> replay = LastGame()) {
        Watch(*replay);
    } else {
        SayForAWhile(u"REPLAY_NONE");
    }
}

void ReplayPlayer::SaveLast() {
    std::optional<Replay> replay = LastGame();
    if (!replay) {
        SayForAWhile(u"REPLAY_NONE");
        return;
    }
    const std::string folder = ReplayFolder();
    // The board's name and the day, which a slash cannot lead out of the folder.
    std::string offered = Utf8FromUtf16(replay->board);
    std::replace(offered.begin(), offered.end(), '/', '-');
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    offered += "-" + day.toStdString() + REPLAY_FILE_ENDING;
    const std::string path = AskReplayToSave(&window, folder, offered);
    if (!path.empty() && SaveReplayFile(path, *replay)) {
        const std::size_t slash = path.find_last_of('/');
        SayForAWhile(u"REPLAY_SAVED",
                     Utf16FromUtf8(slash == std::string::npos ? path : path.substr(slash + 1)));
    }
}

void ReplayPlayer::OpenFile(const std::string& path) {
    Replay read;
    if (LoadReplayFile(path, read)) {
        Watch(read);
    }
}

void ReplayPlayer::OpenAtStart(const std::string& path) {
    QMetaObject::invokeMethod(
        this, [this, path] { OpenFile(path); }, Qt::QueuedConnection);
}

// The board, division and level of the replay become the game's, as their
// menu items would make them, and its deal is made again from its number.
bool ReplayPlayer::DealReplay(const Replay& replay) {
    // A board that is missing or has other cells now is found out before
    // anything is built: the game in play stays as it is.
    const std::int32_t object = ObjectNamed(replay.board);
    if (object < 0 || replay.deal.division >= DIVISION_COUNT ||
        theLibrary->objects[static_cast<std::size_t>(object)]->CellCount(replay.deal.division) !=
            replay.cellCount) {
        LogNoBoard(replay.board);
        return false;
    }
    if (theLibrary->current != object || game.division != replay.deal.division ||
        game.board == nullptr) {
        theLibrary->Build(object, replay.deal.division);
    }
    if (game.board == nullptr || !game.board->IsReady() ||
        game.board->cellCount != replay.cellCount) {
        LogNoBoard(replay.board);
        return false;
    }
    return DealByNumber(game, replay.deal, false) != 0;
}

void ReplayPlayer::Watch(const Replay& replay) {
    const bool wasPlaying = Playing();
    if (!DealReplay(replay)) {
        // The replay that was playing stops where it is.
        if (wasPlaying) {
            Finish();
        }
        return;
    }
    schedule.reset();
    timer.stop();
    watched = replay;
    game.StartWatching();
    game.ClearHover();
    game.CursorOff();
    game.dragging = 0;
    game.mouseButtons = 0;
    schedule = std::make_unique<ReplaySchedule>(watched);
    pressShown = false;
    Say(u"REPLAY_WATCHING", NumberText(schedule->Speed()));
    sinceStep.start();
    timer.start();
    Advance();
}

void ReplayPlayer::Advance() {
    // A new game, a board or a deal chosen meanwhile ends the replay.
    if (!game.watching || schedule == nullptr) {
        timer.stop();
        schedule.reset();
        return;
    }
    schedule->Advance(static_cast<std::uint32_t>(sinceStep.restart()));
    if (pressShown && sincePress.elapsed() >= PRESS_SHOWN_MS) {
        pressShown = false;
        game.ReleaseCells();
    }
    std::size_t index = 0;
    while (schedule != nullptr && schedule->NextDue(index)) {
        Apply(watched.steps[index]);
    }
    if (schedule == nullptr) {
        return;
    }
    const std::uint32_t clock = schedule->ClockSeconds();
    if (clock != game.clock && game.state != 0 && !schedule->Finished()) {
        game.clock = clock;
        game.host->RedrawClock();
    }
    if (schedule->Finished()) {
        Finish();
    }
}

void ReplayPlayer::Apply(const ReplayStep& step) {
    if (pressShown) {
        pressShown = false;
        game.ReleaseCells();
    }
    game.PlayReplayStep(step, watched.marks);
    // A chord that opened nothing shows its pressed cells a moment, as the
    // held buttons did.
    if (step.kind == ReplayStepKind::Chord) {
        pressShown = true;
        sincePress.start();
    }
    if (window.View() != nullptr) {
        window.View()->RequestFrame();
    }
}

// The last picture stays; the game stays the replay's until the player
// starts another.
void ReplayPlayer::Finish() {
    timer.stop();
    // At its end the clock shows what it showed when the game ended.
    if (schedule != nullptr && schedule->Finished()) {
        game.clock = watched.clock;
        game.host->RedrawClock();
    }
    schedule.reset();
    if (pressShown) {
        pressShown = false;
        game.ReleaseCells();
    }
    game.mouseButtons = 0;
    Say(u"REPLAY_ENDED");
}

void ReplayPlayer::Say(const char16_t* key, std::u16string value) {
    game.message.Clear();
    if (value.empty()) {
        game.message.Add(key);
    } else {
        game.message.Add(key, {std::move(value)});
    }
    game.host->ShowMessage();
}

// A note beside the game in play goes after a while, unless something else
// has been said meanwhile.
void ReplayPlayer::SayForAWhile(const char16_t* key, std::u16string value) {
    Say(key, std::move(value));
    const GameMessage said = game.message;
    QTimer::singleShot(NOTE_SHOWN_MS, this, [this, said] {
        if (game.message.parts.size() == said.parts.size() &&
            std::equal(said.parts.begin(), said.parts.end(), game.message.parts.begin(),
                       [](const GameMessage::Part& a, const GameMessage::Part& b) {
                           return a.key == b.key && a.values == b.values;
                       })) {
            game.message.Clear();
            game.host->ShowMessage();
        }
    });
}

bool ReplayPlayer::HandleKey(const QKeyEvent& event) {
    if (!game.watching || (!Playing() && game.state == 0)) {
        return false;
    }
    const int key = event.key();
    if (key == Qt::Key_Escape) {
        if (Playing()) {
            Finish();
            return true;
        }
        return false;
    }
    // New game, the menu bar, and what Ctrl or Alt give stay the player's.
    if (key == Qt::Key_F2 || key == Qt::Key_F10 ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return false;
    }
    return true;
}

// The player's hands are off the board while the replay plays, and after it
// while its game is still in play (a replay stopped midway). A replay that
// ended with its game can be turned and looked at: no cell takes an action
// then.
bool ReplayPlayer::eventFilter(QObject* watchedObject, QEvent* event) {
    const bool handsOff = game.watching && (Playing() || game.state != 0);
    if (handsOff && view != nullptr && watchedObject == view.data()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
                return true;
            default:
                break;
        }
    }
    return QObject::eventFilter(watchedObject, event);
}
