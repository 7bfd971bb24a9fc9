#include "app/GameView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>

#include "app/FramePacing.h"
#include "app/MouseInput.h"
#include "game/Game.h"
#include "lang/LanguageCatalog.h"
#include "platform/PixelFormat.h"
#include "render/PixelOverlay.h"
#include "render/Scene.h"
#include "render/TextureAtlas.h"
#include "render/ViewSize.h"

std::uint32_t KeyStateWord(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    std::uint32_t word = 0;
    word |= (buttons & Qt::LeftButton) ? MOUSE_LEFT : 0;
    word |= (buttons & Qt::RightButton) ? MOUSE_RIGHT : 0;
    word |= (modifiers & Qt::ShiftModifier) ? MOUSE_SHIFT : 0;
    word |= (modifiers & Qt::ControlModifier) ? MOUSE_CONTROL : 0;
    word |= (buttons & Qt::MiddleButton) ? MOUSE_MIDDLE : 0;
    return word;
}

// The frame buffer keeps what was drawn: a paint that Qt asks for with
// nothing changed (a menu over the view, a relayout) draws no frame.
GameView::GameView(Game& shown, QWidget* parent)
    : QOpenGLWindow(QOpenGLWindow::PartialUpdateBlit), game(shown) {
    setFormat(RequestedPixelFormat());
    holder = QWidget::createWindowContainer(this, parent);
    holder->setFocusPolicy(Qt::StrongFocus);
    frameTimer.setSingleShot(true);
    frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer, &QTimer::timeout, this, &GameView::PaintSoon);
}

double GameView::FramePeriod() const {
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    return FramePeriodMs(shown != nullptr ? shown->refreshRate() : 0.0);
}

void GameView::RequestFrame() {
    if (frameTimer.isActive()) {
        return;
    }
    const double since =
        sinceFrame.isValid() ? static_cast<double>(sinceFrame.nsecsElapsed()) / 1e6 : 1e9;
    const int wait = FrameWaitMs(since, FramePeriod());
    if (wait == 0) {
        PaintSoon();
    } else {
        frameTimer.start(wait);
    }
}

// A window's own update waits for the platform's next update time, a few
// milliseconds that the frame's pacing has already waited: the paint is
// asked for as the widgets ask for theirs, once the events queued are done.
// The update the platform sends later finds nothing left to paint.
void GameView::PaintSoon() {
    update();
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

GameView::~GameView() {
    // The context outlives this part of the view: what it holds goes now,
    // while the view can still make it current.
    ReleaseGl();
    if (context() != nullptr) {
        disconnect(context(), nullptr, this, nullptr);
    }
}

QImage GameView::DrawAndGrab() {
    update();
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &paint);
    return grabFramebuffer();
}

void GameView::ReleaseGl() {
    const bool atlasHeld = theAtlas != nullptr && theAtlas->texture != 0;
    if ((!atlasHeld && boardPicture == nullptr) || context() == nullptr) {
        return;
    }
    makeCurrent();
    if (atlasHeld) {
        theAtlas->ReleaseTexture();
    }
    boardPicture.reset();
    pictureKey = {};
    bufferHolds = false;
    doneCurrent();
}

void GameView::DropBoardPicture() {
    pictureKey = {};
    bufferHolds = false;
}

// Runs for every context the view is given. The first one comes up with the
// window and the first deal follows (sceneReady); a later one takes over a
// game in progress: only the scene and the atlas are set up in it again.
void GameView::initializeGL() {
    if (!SetupPixelFormat(context(), context()->surface())) {
        failed = true;
        Q_EMIT sceneReady(false);
        return;
    }
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GameView::ReleaseGl,
            Qt::UniqueConnection);
    bufferHolds = false;
    game.SetupScene(static_cast<std::uint32_t>(width()),
                    static_cast<std::uint32_t>(PictureHeight()));
    if (ready) {
        if (theAtlas != nullptr) {
            theAtlas->Upload();
        }
        return;
    }
    ready = true;
    Q_EMIT sceneReady(true);
}

void GameView::SetPictureArea(int top, int height) {
    if (top == pictureTop && height == pictureHeight) {
        return;
    }
    pictureTop = top;
    pictureHeight = height;
    DropBoardPicture();
    viewWidth = width();
    viewHeight = PictureHeight();
    if (ready && viewHeight > 0) {
        game.FollowView();
    }
}

int GameView::PictureHeight() const {
    return pictureHeight > 0 ? pictureHeight : height();
}

std::int16_t GameView::PictureRow(double windowY) const {
    return static_cast<std::int16_t>(static_cast<int>(windowY) + pictureTop);
}

// Qt sets the viewport to the window at the start of every paint.
void GameView::ApplyPictureViewport() {
    const int high = PictureHeight();
    const int lowest = pictureTop + height() - high;
    SetViewProjection(game, static_cast<std::uint32_t>(width()), static_cast<std::uint32_t>(high),
                      lowest);
}

void GameView::resizeGL(int width, int height) {
    // The frame buffer is made anew, its content undefined.
    bufferHolds = false;
    viewWidth = width;
    viewHeight = PictureHeight();
    // A fitted solid stays whole in the new shape.
    if (ready && height > 0) {
        game.FollowView();
    }
}

// Whatever asked for it, this frame answers every request made so far; one
// made while drawing (the explosion's next step) is timed from its start.
void GameView::paintGL() {
    frameTimer.stop();
    sinceFrame.start();
    game.RecordView();
    if (ready) {
        ApplyPictureViewport();
        if (theAtlas != nullptr) {
            theAtlas->Bind();
        }
        const int drew = DrawFrame();
        if (drew > 0) {
            frames.FramePresented();
        }
        ResetFace(game);
    }
}

int GameView::DrawFrame() {
    const Render::FrameLook look{game.paused, game.dimFinished != 0};
    const Hint* hint = game.hintShown ? &game.hint : nullptr;
    const qreal ratio = devicePixelRatio();
    const int wide = static_cast<int>(width() * ratio + 0.5);
    const int high = static_cast<int>(height() * ratio + 0.5);
    const std::uint32_t texture = theAtlas != nullptr ? theAtlas->texture : 0;
    const std::uint32_t uploads = theAtlas != nullptr ? theAtlas->uploads : 0;
    Render::BoardPictureKey key =
        Render::PictureKeyNow(game.board, game, look, texture, uploads, wide, high);
    if (key.Reusable() && bufferHolds && ShownNow(key) == onScreen) {
        return -1;
    }
    // The pause note is blended over the picture: one shown is never drawn
    // over again, or it would darken with each frame.
    const bool sameBoardShown = bufferHolds && onScreen.board == key &&
                                onScreen.pauseNote.isEmpty() &&
                                onScreen.buffer == defaultFramebufferObject();
    bufferHolds = false;
    if (key.Reusable() && key == pictureKey && ShowBoardPicture(sameBoardShown)) {
        Render::DrawMarks(*game.board, game, look, hint);
        DrawPauseNote();
        onScreen = ShownNow(key);
        marksOnScreen = Render::MarkBoxes(*game.board, game, look, hint, key.width, key.height);
        bufferHolds = true;
        return 1;
    }
    if (Render::DrawBoardPicture(game.board, game, *game.host, look) == 0) {
        return 0;
    }
    ++boardDraws;
    // The first frame of a deal changes the cells it draws; the key is
    // taken again from what was drawn.
    key = Render::PictureKeyNow(game.board, game, look, texture, uploads, wide, high);
    if (!key.Reusable() || !PictureCopyPrepared() || !KeepBoardPicture(key)) {
        pictureKey = {};
    }
    Render::DrawMarks(*game.board, game, look, hint);
    DrawPauseNote();
    if (key.Reusable()) {
        onScreen = ShownNow(key);
        marksOnScreen = Render::MarkBoxes(*game.board, game, look, hint, key.width, key.height);
        bufferHolds = true;
    }
    return 1;
}

GameView::ShownFrame GameView::ShownNow(const Render::BoardPictureKey& key) const {
    ShownFrame now;
    now.board = key;
    now.hoverCell = game.hoverCell;
    now.cursorCell = game.cursorCell;
    now.hintShown = game.hintShown;
    now.pauseNote = PauseNoteText();
    if (game.hintShown) {
        now.hintCells = game.hint.cells;
        now.hintNumbers = game.hint.proof.numbers;
    }
    now.buffer = defaultFramebufferObject();
    return now;
}

void GameView::BlitFrame(std::uint32_t from, std::uint32_t to, int wide, int high) {
    QOpenGLExtraFunctions* gl = context()->extraFunctions();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Depth too: the marks are hidden where the solid stands in front.
    gl->glBlitFramebuffer(0, 0, wide, high, 0, 0, wide, high,
                          GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

// The first copy between frame buffers costs a software renderer the
// compilation of its copy programs, tens of milliseconds: the first picture
// is shown without being kept, and the copy is prepared right after it.
bool GameView::PictureCopyPrepared() {
    if (copyPrepared || boardDraws > 1) {
        return true;
    }
    QTimer::singleShot(0, this, &GameView::PrepareBoardCopy);
    return false;
}

// What the view shows is kept, and taken as the board's picture when no mark
// lies over it (as at the start, before the pointer comes in).
void GameView::PrepareBoardCopy() {
    if (copyPrepared || !ready || context() == nullptr || !bufferHolds) {
        return;
    }
    makeCurrent();
    const Render::BoardPictureKey key = onScreen.board;
    const bool bare = onScreen.hoverCell < 0 && onScreen.cursorCell < 0 && !onScreen.hintShown &&
                      onScreen.pauseNote.isEmpty() && onScreen.buffer == defaultFramebufferObject();
    if (KeepBoardPicture(key) && !bare) {
        pictureKey = {};
    }
    doneCurrent();
}

// Where the last marks were, the board comes back as it was under them; the
// rest of the buffer holds it already.
void GameView::BlitBoxes(std::uint32_t from, std::uint32_t to,
                         const std::vector<Render::PixelBox>& boxes) {
    QOpenGLExtraFunctions* gl = context()->extraFunctions();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    for (const Render::PixelBox& box : boxes) {
        gl->glBlitFramebuffer(box.left, box.bottom, box.right, box.top, box.left, box.bottom,
                              box.right, box.top, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

// A copy in the GPU's memory of what was just drawn; without the blit (an
// old driver) every frame draws the board whole, as before.
bool GameView::KeepBoardPicture(const Render::BoardPictureKey& key) {
    if (!QOpenGLFramebufferObject::hasOpenGLFramebufferBlit()) {
        return false;
    }
    const QSize size(key.width, key.height);
    if (boardPicture == nullptr || boardPicture->size() != size) {
        boardPicture = std::make_unique<QOpenGLFramebufferObject>(
            size, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!boardPicture->isValid()) {
            boardPicture.reset();
            return false;
        }
    }
    BlitFrame(defaultFramebufferObject(), boardPicture->handle(), key.width, key.height);
    pictureKey = key;
    copyPrepared = true;
    return true;
}

bool GameView::ShowBoardPicture(bool underMarksOnly) {
    if (boardPicture == nullptr) {
        return false;
    }
    if (underMarksOnly) {
        BlitBoxes(boardPicture->handle(), defaultFramebufferObject(), marksOnScreen);
        return true;
    }
    BlitFrame(boardPicture->handle(), defaultFramebufferObject(), pictureKey.width,
              pictureKey.height);
    return true;
}

namespace {

std::int16_t Coordinate(double value) {
    return static_cast<std::int16_t>(static_cast<int>(value));
}

}  // namespace

// Over the panel and the message line too, as when they lay over the view:
// a drag goes on across them, and a button let go there counts.
bool GameView::InPicture(const QMouseEvent& event) const {
    return QRect(0, -pictureTop, width(), PictureHeight()).contains(event.position().toPoint());
}

void GameView::mousePressEvent(QMouseEvent* event) {
    std::int16_t x = Coordinate(event->position().x());
    std::int16_t y = PictureRow(event->position().y());
    std::uint32_t keys = KeyStateWord(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) {
        LeftButtonDown(game, x, y, keys);
    } else if (event->button() == Qt::RightButton) {
        RightButtonDown(game, x, y, keys);
    }
    ResetFace(game);
    RequestFrame();
}

// The window does not capture the mouse: what happens outside the view is not
// seen, so a drag released outside stays a drag until the next press.
void GameView::mouseReleaseEvent(QMouseEvent* event) {
    if (!InPicture(*event)) {
        return;
    }
    std::int16_t x = Coordinate(event->position().x());
    std::int16_t y = PictureRow(event->position().y());
    std::uint32_t keys = KeyStateWord(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) {
        LeftButtonUp(game, x, y, keys);
    } else if (event->button() == Qt::RightButton) {
        RightButtonUp(game, x, y, keys);
    }
    ResetFace(game);
    RequestFrame();
}

void GameView::mouseMoveEvent(QMouseEvent* event) {
    if (!InPicture(*event)) {
        return;
    }
    const std::int32_t marked = game.hoverCell;
    MouseMove(game, Coordinate(event->position().x()), PictureRow(event->position().y()),
              KeyStateWord(event->buttons(), event->modifiers()));
    // A resting pointer asks for a frame only when its mark moves to another
    // cell; with a button held the board may turn or a press may move.
    if (game.hoverCell != marked || event->buttons() != Qt::NoButton) {
        RequestFrame();
    }
    ResetFace(game);
}

// A double click is a second press as far as the game is concerned.
void GameView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

// One notch forwards brings the board nearer.
void GameView::wheelEvent(QWheelEvent* event) {
    constexpr int NOTCH = 120;
    wheelRemainder += event->angleDelta().y();
    const int steps = wheelRemainder / NOTCH;
    wheelRemainder -= steps * NOTCH;
    const QPointF at = event->position();
    if (game.ZoomViewAt(steps, Coordinate(at.x()), PictureRow(at.y()))) {
        RequestFrame();
    }
    event->accept();
}

QString GameView::PauseNoteText() const {
    return game.paused ? QString::fromUtf16(LookupText(u"GAME_PAUSED_NOTE")) : QString();
}

// The note is laid out and painted as a label would be, and laid over the
// frame: nothing lies over the view's window, which some window systems
// would not show the view under.
void GameView::DrawPauseNote() {
    if (!game.paused) {
        return;
    }
    if (pauseNote == nullptr) {
        pauseNote = std::make_unique<QLabel>();
        pauseNote->setTextFormat(Qt::PlainText);
        pauseNote->setAlignment(Qt::AlignCenter);
        pauseNote->setWordWrap(true);
        pauseNote->setStyleSheet(QStringLiteral(
            "QLabel { color: white; background: rgba(0, 0, 0, 150); padding: 12px; }"));
        QFont font = pauseNote->font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        pauseNote->setFont(font);
    }
    pauseNote->setText(PauseNoteText());
    pauseNote->adjustSize();
    const int wide = std::min(width() - 20, std::max(pauseNote->sizeHint().width(), 200));
    pauseNote->setFixedWidth(std::max(wide, 50));
    pauseNote->adjustSize();
    // Centred below the panel, in the picture's rows.
    const int left = (width() - pauseNote->width()) / 2;
    const int top =
        viewTopCovered + (PictureHeight() - viewTopCovered - pauseNote->height()) / 2 - pictureTop;

    const qreal ratio = devicePixelRatio();
    QImage note(pauseNote->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    note.setDevicePixelRatio(ratio);
    note.fill(Qt::transparent);
    pauseNote->render(&note, QPoint(), QRegion(), QWidget::RenderFlags());
    const QImage rows = note.convertToFormat(QImage::Format_RGBA8888_Premultiplied).mirrored();
    const int windowHigh = static_cast<int>(height() * ratio + 0.5);
    const int noteLeft = static_cast<int>(left * ratio);
    const int noteBottom = windowHigh - static_cast<int>(top * ratio) - rows.height();
    Render::DrawPixelsOver(rows.constBits(), rows.width(), rows.height(), noteLeft, noteBottom,
                           static_cast<int>(width() * ratio + 0.5), windowHigh);
}

bool GameView::event(QEvent* event) {
    if (event->type() == QEvent::Leave && game.ClearHover()) {
        RequestFrame();
    }
    return QOpenGLWindow::event(event);
}

// The keys belong to the main window, whatever has the focus: they go on to
// the holder, and from there up the widgets as any widget's keys do.
void GameView::keyPressEvent(QKeyEvent* event) {
    QCoreApplication::sendEvent(holder, event);
}

void GameView::keyReleaseEvent(QKeyEvent* event) {
    QCoreApplication::sendEvent(holder, event);
}
