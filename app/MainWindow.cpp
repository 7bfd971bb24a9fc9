#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimerEvent>

#include "app/Application.h"
#include "app/Commands.h"
#include "app/GameView.h"
#include "app/Log.h"
#include "board/ObjectLibrary.h"
#include "core/Game.h"
#include "lang/LanguageCatalog.h"
#include "lang/MenuModel.h"
#include "platform/MenuBar.h"
#include "render/ViewSize.h"
#include "ui/StatusPanel.h"

namespace {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QString path = QString("resources/icons/hicolor/%1x%1/apps/quarvel.png").arg(size);
        if (QFile::exists(path)) {
            icon.addFile(path, QSize(size, size));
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

MainWindow::MainWindow() : host(*this) {
    setWindowTitle("Quarvel");
    setWindowIcon(ProgramIcon());
    // A caption, a system menu and a minimise box: no sizing border, no
    // maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    view = new GameView(this);
    view->setFixedSize(viewWidth, viewHeight + STATUS_PANEL_HEIGHT);
    setCentralWidget(view);
    panel = CreateStatusPanel(view, nullptr);
    if (panel == nullptr) {
        LogLine("ERROR 0017: Could not create rebar");
    } else {
        panel->setGeometry(0, 0, view->width(), STATUS_PANEL_HEIGHT);
        connect(panel, &StatusPanel::newGameRequested, this, [] {
            if (theGame != nullptr)
                theGame->NewGame();
        });
    }
    if (theApplication != nullptr) {
        theApplication->rebarWindow = panel;
    }
    connect(view, &GameView::sceneReady, this, &MainWindow::Created);
    if (theGame != nullptr) {
        theGame->host = &host;
    }
    qApp->installEventFilter(this);
    FitToClientArea();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    if (theGame != nullptr && theGame->host == &host) {
        theGame->host = &NullGameHost();
    }
}

// The rest of the creation handler, run once the view's context exists.
void MainWindow::Created(bool succeeded) {
    if (!succeeded) {
        RequestQuit();
        return;
    }
    if (theLibrary != nullptr && theGame != nullptr) {
        theLibrary->BuildByName(theGame->boardName, theGame->division);
    }
    if (theGame != nullptr) {
        theGame->NewGame();
    }
    StartClockTimer();
}

void MainWindow::StartClockTimer() {
    clockTimer.start(CLOCK_PERIOD_MS, this);
}

void MainWindow::StopClockTimer() {
    clockTimer.stop();
}

void MainWindow::InstallMenuBar() {
    if (theCatalog == nullptr || theGame == nullptr) {
        return;
    }
    MenuBarModel model = BuildMenuModel(*theCatalog, BoardNames(),
                                        theLibrary != nullptr ? theLibrary->current : 0, *theGame);
    // A command runs after the menu has closed, as a posted message would:
    // a language change replaces the very bar whose item was chosen.
    QMenuBar* bar = MakeMenuBar(model, [this](std::uint32_t command) {
        QMetaObject::invokeMethod(
            this,
            [command] {
                if (theGame != nullptr)
                    ExecuteCommand(*theGame, command);
            },
            Qt::QueuedConnection);
    });
    setMenuBar(bar);
    FitToClientArea();
}

void MainWindow::FitToClientArea() {
    adjustSize();
    setFixedSize(sizeHint());
}

bool MainWindow::HandleKey(int key) {
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key == Qt::Key_F2) {
        if (theGame != nullptr)
            theGame->NewGame();
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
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

// No confirmation: closing ends the program.
void MainWindow::closeEvent(QCloseEvent* event) {
    StopClockTimer();
    RequestQuit();
    event->accept();
}

void MainWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == clockTimer.timerId()) {
        if (theGame != nullptr)
            theGame->Tick();
        return;
    }
    QMainWindow::timerEvent(event);
}

MainWindow* CreateMainWindow() {
    auto* window = new MainWindow;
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
    if (!window->View()->Ready() && !window->View()->Failed()) {
        LogLine("ERROR 0018: ChoosePixelFormat failed");
        window->RequestQuit();
    }
    return window;
}
