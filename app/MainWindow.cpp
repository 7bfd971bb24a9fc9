#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>

#include "app/Application.h"
#include "app/GameView.h"
#include "app/KeyboardPlay.h"
#include "app/ReplayPlayer.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "board/ObjectLibrary.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "lang/MessageText.h"
#include "menu/Commands.h"
#include "menu/MenuModel.h"
#include "platform/HelpViewer.h"
#include "platform/ImageFile.h"
#include "platform/MenuBar.h"
#include "platform/QtTranslations.h"
#include "render/ViewSize.h"
#include "settings/Settings.h"
#include "ui/ExitQuestion.h"
#include "ui/StatusPanel.h"

namespace {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QString path = QString("resources/icons/hicolor/%1x%1/apps/quarvel.png").arg(size);
        QImage picture = ReadImageFile(QFile::encodeName(path).constData());
        if (!picture.isNull()) {
            icon.addPixmap(QPixmap::fromImage(picture));
        }
    }
    return icon;
}

std::vector<std::u16string> BoardNames() {
    std::vector<std::u16string> names;
    if (theLibrary != nullptr) {
        for (std::uint32_t i = 0; i < theLibrary->objectCount; ++i) {
            names.push_back(theLibrary->objects[i] ? theLibrary->objects[i]->name
                                                   : std::u16string());
        }
    }
    return names;
}

}  // namespace

// The smallest view that still shows the status panel whole and a board.
constexpr int LEAST_VIEW_WIDTH = STATUS_PANEL_MINIMUM_WIDTH + 40;
constexpr int LEAST_VIEW_HEIGHT = STATUS_PANEL_HEIGHT + 160;

MainWindow::MainWindow(Game& played) : game(played), host(*this, played) {
    setWindowTitle("Quarvel");
    // The client area holds the panel along its top, the view and, while
    // there is one, the message along its bottom, side by side rather than
    // over each other: a repaint of the panel (the clock's every second) is
    // the widgets' own, and does not wake the view's window. The view's
    // picture is still drawn for the whole area, its top under the panel.
    // The first run opens it at the classic size.
    clientArea = new QWidget(this);
    clientArea->setMinimumSize(LEAST_VIEW_WIDTH, LEAST_VIEW_HEIGHT);
    startSize = QSize(viewWidth, viewHeight + STATUS_PANEL_HEIGHT);
    clientArea->resize(startSize);
    viewTopCovered = STATUS_PANEL_HEIGHT;
    setCentralWidget(clientArea);
    view = new GameView(game, clientArea);
    panel = CreateStatusPanel(clientArea, &game);
    if (panel == nullptr) {
        LogLine(LOG_NO_REBAR);
    } else {
        connect(panel, &StatusPanel::newGameRequested, this, [this] { game.NewGame(); });
    }
    if (theApplication != nullptr) {
        theApplication->rebarWindow = panel;
    }
    // The message line: a status bar along the view's bottom edge, as the
    // panel lies along its top, shown only while the game has something to
    // say. Two lines hold the longest reason at the view's width; the window
    // never changes its size for a message.
    messageLine = new QLabel(clientArea);
    messageLine->setTextFormat(Qt::PlainText);
    messageLine->setWordWrap(true);
    messageLine->setContentsMargins(4, 0, 4, 0);
    messageLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    messageLine->setAutoFillBackground(true);
    messageLine->setBackgroundRole(QPalette::Window);
    messageLine->setFocusPolicy(Qt::NoFocus);
    messageLine->hide();
    LayOutClientArea();
    connect(view, &GameView::sceneReady, this, &MainWindow::Created);
    replays = new ReplayPlayer(*this, game);
    game.host = &host;
    qApp->installEventFilter(this);
    FitToClientArea();
    // The size and state the window was last left in; a size no screen
    // could show is not taken, and one left on a larger screen is cut to
    // this one.
    const std::uint32_t width = ReadSetting(Setting::WindowWidth);
    const std::uint32_t height = ReadSetting(Setting::WindowHeight);
    if (width >= 100 && height >= 100 && width <= 20000 && height <= 20000) {
        storedSize = QSize(static_cast<int>(width), static_cast<int>(height));
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            storedSize = storedSize.boundedTo(screen->availableSize());
        }
        resize(storedSize);
        normalSize = storedSize;
    }
    if (ReadSetting(Setting::WindowMaximised) != 0) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus left on the menu bar with none of its menus marked (a window
        // that closed over it) goes back to the board, where the keys play.
        auto* bar = qobject_cast<QMenuBar*>(now);
        if (bar != nullptr && bar == menuWidget() && bar->activeAction() == nullptr) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    auto* stillBar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
                    if (stillBar != nullptr && stillBar->activeAction() == nullptr &&
                        QApplication::activePopupWidget() == nullptr) {
                        view->Holder()->setFocus(Qt::OtherFocusReason);
                    }
                },
                Qt::QueuedConnection);
        }
    });
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    if (game.host == &host) {
        game.host = &NullGameHost();
    }
}

// The rest of the creation handler, run once the view's context exists.
void MainWindow::Created(bool succeeded) {
    if (!succeeded) {
        RequestQuit();
        return;
    }
    if (theLibrary != nullptr) {
        theLibrary->BuildByName(game.boardName, game.division);
    }
    game.FitView();
    game.NewGame();
    StartClockTimer();
}

void MainWindow::ShowProgramIcon() {
    setWindowIcon(ProgramIcon());
}

void MainWindow::StartClockTimer() {
    clockTimer.start(CLOCK_PERIOD_MS, this);
}

void MainWindow::StopClockTimer() {
    clockTimer.stop();
}

void MainWindow::InstallMenuBar() {
    if (theCatalog == nullptr) {
        return;
    }
    // The bar is rebuilt whenever the language changes; Qt's own dialogs
    // change with it.
    UseQtTranslations(theCatalog->Lookup(u"LANG_LOCALE"));
    MenuBarModel model =
        BuildMenuModel(*theCatalog, BoardNames(), theLibrary != nullptr ? theLibrary->current : 0,
                       game, CurrentMenuState());
    // A command runs after the menu has closed, as a posted message would:
    // a language change replaces the very bar whose item was chosen.
    QMenuBar* bar = MakeMenuBar(
        model,
        [this](std::uint32_t command) {
            QMetaObject::invokeMethod(
                this, [this, command] { RunMenuCommand(command); }, Qt::QueuedConnection);
        },
        [this] { return CurrentMenuState(); });
    setMenuBar(bar);
    // Shown now rather than by the layout's queued call, so that the window
    // is laid out once, with the new bar: the view does not grow for a
    // moment and draw a frame at a size it is about to leave.
    bar->show();
    FitToClientArea();
    sizeSettled = true;
    // The message line speaks the new language too.
    messageLine->clear();
    ShowMessage();
}

void MainWindow::RunMenuCommand(std::uint32_t command) {
    // Greyed since it was chosen (a replay that ended meanwhile).
    if (!IsCommandAvailable(command, CurrentMenuState())) {
        return;
    }
    const std::int32_t board = theLibrary != nullptr ? theLibrary->current : -1;
    const std::uint32_t division = game.division;
    ExecuteCommand(game, command);
    // Another board may need another distance to be seen whole, and puts
    // other cells under a resting pointer; the cursor starts again from the
    // middle of it.
    game.FollowView();
    game.RefreshHover();
    if (board != (theLibrary != nullptr ? theLibrary->current : -1) || division != game.division) {
        game.CursorOff();
    }
    view->RequestFrame();
    RefreshMenuAvailability();
}

MenuState MainWindow::CurrentMenuState() const {
    MenuState state;
    state.replayPlaying = replays != nullptr && replays->Playing();
    return state;
}

void MainWindow::RefreshMenuAvailability() {
    SetMenuAvailability(qobject_cast<QMenuBar*>(menuWidget()), CurrentMenuState());
}

void MainWindow::HoldMenuBarPlace() {
    if (menuWidget() != nullptr) {
        return;
    }
    auto* placeholder = new QMenuBar;
    placeholder->addMenu(QStringLiteral("\u00a0"));
    setMenuBar(placeholder);
    placeholder->show();
    FitToClientArea();
}

void MainWindow::ShowMessage() {
    const QString text = QString::fromStdU16String(MessageText(game.message));
    if (text != messageLine->text()) {
        messageLine->setText(text);
    }
    // A paused game hides the board, and with it what the line says about it.
    const bool shown = !text.isEmpty() && !game.paused;
    if (shown == messageLine->isHidden()) {
        messageLine->setVisible(shown);
        LayOutClientArea();
    }
}

void MainWindow::LayOutClientArea() {
    const int wide = clientArea->width();
    const int high = clientArea->height();
    const int top = panel != nullptr ? STATUS_PANEL_HEIGHT : 0;
    const int lineHeight = 2 * messageLine->fontMetrics().lineSpacing() + 4;
    // Hidden says what was asked for, also while the window is not shown.
    const int bottom = messageLine->isHidden() ? 0 : lineHeight;
    if (panel != nullptr) {
        panel->setGeometry(0, 0, wide, STATUS_PANEL_HEIGHT);
    }
    messageLine->setGeometry(0, high - lineHeight, wide, lineHeight);
    view->SetPictureArea(top, high);
    view->Holder()->setGeometry(0, top, wide, std::max(high - top - bottom, 0));
}

void MainWindow::FitToClientArea() {
    // The window is sized until its first menu bar is in, in the language
    // chosen: after that the player's size holds, whatever bar a language
    // brings. A maximised window keeps what the window manager gave it.
    if (sizeSettled || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        return;
    }
    if (storedSize.isValid()) {
        resize(storedSize);
        return;
    }
    QSize size = startSize;
    QWidget* bar = menuWidget();
    if (bar != nullptr) {
        const int barHeight = bar->heightForWidth(size.width());
        size.rheight() += barHeight >= 0 ? barHeight : bar->sizeHint().height();
    }
    resize(size);
}

bool MainWindow::HandleKey(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (replays->HandleKey(event)) {
        return true;
    }
    if (key == Qt::Key_Escape) {
        AskToExit();
        return true;
    }
    if (key == Qt::Key_F10 && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
        OpenFirstMenu();
        return true;
    }
    if (key == Qt::Key_F2) {
        game.NewGame();
        return true;
    }
    if (key == Qt::Key_H) {
        ExecuteCommand(game, COMMAND_HINT);
        view->RequestFrame();
        return true;
    }
    if (key == Qt::Key_Home) {
        ExecuteCommand(game, COMMAND_RESET_VIEW);
        view->RequestFrame();
        return true;
    }
    // The keys of play are plain keys: with Ctrl or Alt they belong to the
    // menus and shortcuts.
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return false;
    }
    PlayKey play;
    switch (key) {
        case Qt::Key_Left:
            play = PlayKey::Left;
            break;
        case Qt::Key_Right:
            play = PlayKey::Right;
            break;
        case Qt::Key_Up:
            play = PlayKey::Up;
            break;
        case Qt::Key_Down:
            play = PlayKey::Down;
            break;
        case Qt::Key_C:
            play = PlayKey::Cursor;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            play = PlayKey::Open;
            break;
        case Qt::Key_F:
            play = PlayKey::Flag;
            break;
        case Qt::Key_D:
            play = PlayKey::Chord;
            break;
        case Qt::Key_N:
        case Qt::Key_Tab:
            play = PlayKey::Next;
            break;
        default:
            return false;
    }
    // A paused game shows nothing to walk on.
    if (!game.paused && PressPlayKey(game, play, (modifiers & Qt::ShiftModifier) != 0)) {
        view->RequestFrame();
    }
    return true;
}

void MainWindow::OpenFirstMenu() {
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (bar == nullptr || bar->actions().isEmpty()) {
        return;
    }
    // F10 opens the first menu with its first item marked, as GNOME and KDE
    // programs do; the arrow keys go on from there.
    QAction* first = bar->actions().first();
    bar->setActiveAction(first);
    if (QMenu* menu = first->menu()) {
        for (QAction* item : menu->actions()) {
            if (!item->isSeparator() && item->isEnabled() && item->isVisible()) {
                menu->setActiveAction(item);
                break;
            }
        }
    }
}

void MainWindow::AskToExit() {
    if (!GameAtStake()) {
        close();
        return;
    }
    if (AskToLeaveGame(this)) {
        close();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The panel and the view span the client area, whatever size it is given.
    if (watched == clientArea && event->type() == QEvent::Resize) {
        LayOutClientArea();
    }
    // A replay may have started or ended since the items were last greyed:
    // a key asks before its shortcut is looked for.
    if (event->type() == QEvent::ShortcutOverride) {
        RefreshMenuAvailability();
    }
    // A modal dialog, an open menu or the menu bar under keyboard control (after
    // Alt or F10, one of its menus marked) keeps its keys, as the system's own
    // menu loop would. Focus left on the bar without a mark is the board's.
    if (event->type() == QEvent::KeyPress && QApplication::activeModalWidget() == nullptr &&
        QApplication::activePopupWidget() == nullptr) {
        auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
        auto* widget = qobject_cast<QWidget*>(watched);
        if ((bar == nullptr || bar->activeAction() == nullptr) && widget != nullptr &&
            widget->window() == this) {
            if (bar != nullptr) {
                view->Holder()->setFocus(Qt::OtherFocusReason);
            }
            return HandleKey(*static_cast<QKeyEvent*>(event));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Closing ends the program, whatever other windows (the help viewer) are
// still open; a modal dialog's own loop ends with it. Escape, Exit and the
// window's close box ask first while a game is in play; a signal or the
// session's end does not.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!CloseBoxMayClose(*event)) {
        // Asked after this close is over, as Exit asks: a close that comes
        // meanwhile (a signal, the session's end) is then a close of its own
        // and takes the whole way out.
        event->ignore();
        QMetaObject::invokeMethod(this, &MainWindow::AskToExit, Qt::QueuedConnection);
        return;
    }
    game.LetGo();
    host.WriteStatistics();
    StoreWindowSize();
    StopClockTimer();
    RequestQuit();
    event->accept();
    QCoreApplication::exit(0);
}

// The window manager's close (the close box, Alt+F4) is the player's own
// Exit: it asks the same question, once the close is over. Closes the program
// makes itself (after the question, or for a signal) come without the window
// system.
bool MainWindow::CloseBoxMayClose(const QCloseEvent& event) const {
    return !event.spontaneous() || quitRequested || !GameAtStake();
}

// A replay being watched is no game of the player's to lose.
bool MainWindow::GameAtStake() const {
    return game.InPlay() && (replays == nullptr || !replays->Playing());
}

void MainWindow::StoreWindowSize() {
    const bool maximised = (windowState() & Qt::WindowMaximized) != 0;
    // A maximised window keeps the size it had before, for when it is
    // restored.
    QSize size = this->size();
    if (maximised) {
        size = normalSize.isValid() ? normalSize
                                    : (normalGeometry().isValid() ? normalGeometry().size() : size);
    }
    WriteSetting(Setting::WindowWidth, static_cast<std::uint32_t>(size.width()));
    WriteSetting(Setting::WindowHeight, static_cast<std::uint32_t>(size.height()));
    WriteSetting(Setting::WindowMaximised, maximised ? 1u : 0u);
}

bool MainWindow::ClockMayCount() const {
    if (QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    const QWidget* help = HelpViewerBrowser() != nullptr ? HelpViewerBrowser()->window() : nullptr;
    return help == nullptr || !help->isActiveWindow();
}

void MainWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == clockTimer.timerId()) {
        if (ClockMayCount())
            game.Tick();
        return;
    }
    QMainWindow::timerEvent(event);
}

// A minimised game is a paused one: the clock must not count what the player
// cannot see.
void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        game.SetPaused(true);
    }
    // The resize to the maximised size came before the state that explains
    // it: the size kept for a restore is the one before.
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && normalSize == size() &&
        normalSizeBefore.isValid()) {
        normalSize = normalSizeBefore;
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) == 0) {
        normalSizeBefore = normalSize.isValid() ? normalSize : event->oldSize();
        normalSize = event->size();
    }
    QMainWindow::resizeEvent(event);
}

MainWindow* CreateMainWindow(Game& game) {
    auto* window = new MainWindow(game);
    if (theApplication != nullptr) {
        theApplication->mainWindow = window;
    }
    // The menu bar is built later, in the chosen language; the window is
    // centred with room for its one line already.
    window->HoldMenuBarPlace();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect area = screen->geometry();
        QSize size = window->frameGeometry().size();
        // Signed: a window larger than the screen stays centred at a negative position.
        window->move(area.x() + (area.width() - size.width()) / 2,
                     area.y() + (area.height() - size.height()) / 2);
    }
    window->show();
    // The view's context comes up with its first exposure; wait for it so
    // that the board is built and dealt before the loop starts. The wait
    // ends as soon as it is there, a batch of events at a time: the frames
    // come after the menu bar is in, and a key pressed at the first frame
    // finds the menus. The timer wakes the wait to look at the clock.
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    wake.start(50);
    while (!window->View()->Ready() && !window->View()->Failed() && !window->QuitRequested() &&
           waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // A window closed while it came up (a signal during start-up) is no
    // failure of the context.
    if (!window->View()->Ready() && !window->View()->Failed() && !window->QuitRequested()) {
        LogLine(LOG_CHOOSE_PIXEL_FORMAT);
        window->RequestQuit();
    }
    return window;
}
