#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTimerEvent>
#include <QWindow>

#include "app/Application.h"
#include "app/GameView.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "board/ObjectLibrary.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "lang/MessageText.h"
#include "menu/Commands.h"
#include "menu/MenuModel.h"
#include "platform/ImageFile.h"
#include "platform/MenuBar.h"
#include "platform/QtTranslations.h"
#include "render/ViewSize.h"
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

MainWindow::MainWindow(Game& played) : game(played), host(*this, played) {
    setWindowTitle("Quarvel");
    setWindowIcon(ProgramIcon());
    // A caption, a system menu and a minimise box: no sizing border, no
    // maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    view = new GameView(game, this);
    // The window is fixed to fit the view; only a compositor that maximises
    // it makes it larger, and the view then fills it (FollowImposedSizes).
    view->setMinimumSize(viewWidth, viewHeight + STATUS_PANEL_HEIGHT);
    setCentralWidget(view);
    panel = CreateStatusPanel(view, &game);
    if (panel == nullptr) {
        LogLine(LOG_NO_REBAR);
    } else {
        panel->setGeometry(0, 0, view->width(), STATUS_PANEL_HEIGHT);
        connect(panel, &StatusPanel::newGameRequested, this, [this] { game.NewGame(); });
    }
    if (theApplication != nullptr) {
        theApplication->rebarWindow = panel;
    }
    // The message line: a status bar along the view's bottom edge, as the
    // panel lies along its top, shown only while the game has something to
    // say. Two lines hold the longest reason at the view's width; the window
    // never changes its size for a message.
    messageLine = new QLabel(view);
    messageLine->setTextFormat(Qt::PlainText);
    messageLine->setWordWrap(true);
    messageLine->setContentsMargins(4, 0, 4, 0);
    messageLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    messageLine->setAutoFillBackground(true);
    messageLine->setBackgroundRole(QPalette::Window);
    messageLine->setFocusPolicy(Qt::NoFocus);
    messageLine->hide();
    PlaceMessageLine();
    connect(view, &GameView::sceneReady, this, &MainWindow::Created);
    game.host = &host;
    qApp->installEventFilter(this);
    FitToClientArea();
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
    game.NewGame();
    StartClockTimer();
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
    MenuBarModel model = BuildMenuModel(*theCatalog, BoardNames(),
                                        theLibrary != nullptr ? theLibrary->current : 0, game);
    // A command runs after the menu has closed, as a posted message would:
    // a language change replaces the very bar whose item was chosen.
    QMenuBar* bar = MakeMenuBar(model, [this](std::uint32_t command) {
        QMetaObject::invokeMethod(
            this,
            [this, command] {
                ExecuteCommand(game, command);
                // Another board or division puts other cells under a
                // resting pointer.
                game.RefreshHover();
                view->RequestFrame();
            },
            Qt::QueuedConnection);
    });
    setMenuBar(bar);
    FitToClientArea();
    // The message line speaks the new language too.
    messageLine->clear();
    ShowMessage();
}

void MainWindow::ShowMessage() {
    const QString text = QString::fromStdU16String(MessageText(game.message));
    if (text == messageLine->text()) {
        return;
    }
    messageLine->setText(text);
    messageLine->setVisible(!text.isEmpty());
}

void MainWindow::PlaceMessageLine() {
    const int height = 2 * messageLine->fontMetrics().lineSpacing() + 4;
    messageLine->setGeometry(0, view->height() - height, view->width(), height);
}

void MainWindow::FitToClientArea() {
    // A maximised window keeps the size the compositor gave it.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return;
    }
    adjustSize();
    QSize size = sizeHint();
    // Until the window is first shown its menu bar counts as hidden, and the
    // size hint leaves it out; the layout counts it from the show on, as a
    // minimum, so a fixed size without it would be a maximum below that.
    QWidget* bar = menuWidget();
    if (bar != nullptr && bar->isHidden() && !bar->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        const int barHeight = bar->heightForWidth(size.width());
        size.rheight() += barHeight >= 0 ? barHeight : bar->sizeHint().height();
    }
    setFixedSize(size);
}

bool MainWindow::HandleKey(int key) {
    if (key == Qt::Key_Escape) {
        close();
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
    // The arrow keys turn the board by a fixed step about the screen's axes,
    // the facing side moving the way the arrow points.
    constexpr double TURN_STEP_DEGREES = 10.0;
    double right = 0.0, up = 0.0;
    switch (key) {
        case Qt::Key_Left:
            right = -TURN_STEP_DEGREES;
            break;
        case Qt::Key_Right:
            right = TURN_STEP_DEGREES;
            break;
        case Qt::Key_Up:
            up = TURN_STEP_DEGREES;
            break;
        case Qt::Key_Down:
            up = -TURN_STEP_DEGREES;
            break;
        default:
            return false;
    }
    if (game.TurnView(right, up)) {
        view->RequestFrame();
    }
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The panel spans the view, whatever size the view is given.
    if (watched == view && event->type() == QEvent::Resize) {
        if (panel != nullptr) {
            panel->setGeometry(0, 0, view->width(), STATUS_PANEL_HEIGHT);
        }
        PlaceMessageLine();
    }
    // A modal dialog, an open menu or the menu bar under keyboard control (after
    // Alt) keeps its keys, as the system's own menu loop would.
    if (event->type() == QEvent::KeyPress && QApplication::activeModalWidget() == nullptr &&
        QApplication::activePopupWidget() == nullptr &&
        qobject_cast<QMenuBar*>(QApplication::focusWidget()) == nullptr) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) {
            return HandleKey(static_cast<QKeyEvent*>(event)->key());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// No confirmation: closing ends the program, whatever other windows (the
// help viewer) are still open; a modal dialog's own loop ends with it.
void MainWindow::closeEvent(QCloseEvent* event) {
    StopClockTimer();
    RequestQuit();
    event->accept();
    QCoreApplication::exit(0);
}

void MainWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == clockTimer.timerId()) {
        game.Tick();
        return;
    }
    QMainWindow::timerEvent(event);
}

MainWindow* CreateMainWindow(Game& game) {
    auto* window = new MainWindow(game);
    if (theApplication != nullptr) {
        theApplication->mainWindow = window;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect area = screen->geometry();
        QSize size = window->frameGeometry().size();
        // The menu bar is built later, in the chosen language; the window is
        // centred with room for its one line already.
        if (window->menuWidget() == nullptr) {
            QMenuBar line;
            line.addMenu("&Game");
            size.rheight() += line.sizeHint().height();
        }
        // Signed: a window larger than the screen stays centred at a negative position.
        window->move(area.x() + (area.width() - size.width()) / 2,
                     area.y() + (area.height() - size.height()) / 2);
    }
    window->show();
    // The view's context comes up with its first exposure; wait for it so
    // that the board is built and dealt before the loop starts.
    QElapsedTimer waited;
    waited.start();
    while (!window->View()->Ready() && !window->View()->Failed() && !window->QuitRequested() &&
           waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // A window closed while it came up (a signal during start-up) is no
    // failure of the context.
    if (!window->View()->Ready() && !window->View()->Failed() && !window->QuitRequested()) {
        LogLine(LOG_CHOOSE_PIXEL_FORMAT);
        window->RequestQuit();
    }
    return window;
}
