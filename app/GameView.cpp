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
#include <utility>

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

// Frames are drawn straight into the window's back buffer: a copy of the
// whole frame on every paint, as a frame buffer object of Qt's would cost,
// is what a moving mark on a big board cannot afford. After a swap the back
// buffer is undefined, so a paint draws the frame whole; a frame in which
// only the marks move is shown without one (ShowMarksAlone) where it can be.
// The marks are painted by the program in both, so the two show the same.
GameView::GameView(Game& shown, QWidget* parent)
    : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), game(shown) {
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
    // Never at once, even when the time is up: a frame is often asked for
    // just before the change it is to show (the game's actions ask first),
    // and the event loop, a modal dialog's too, draws it after.
    frameTimer.start(FrameWaitMs(since, FramePeriod()));
}

// A window's own update waits for the platform's next update time, a few
// milliseconds that the frame's pacing has already waited: the paint is
// asked for as the widgets ask for theirs, once the events queued are done.
// The update the platform sends later finds nothing left to paint.
void GameView::PaintSoon() {
    if (ShowMarksAlone() != MarksFrame::NeedsPaint) {
        return;
    }
    paintAsked = true;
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
    paintAsked = true;
    update();
    grabInPaint = true;
    grabbed = QImage();
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &paint);
    grabInPaint = false;
    return std::exchange(grabbed, QImage());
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
    DropPictureBuffers();
    pictureKey = {};
    keptPixelsKey = {};
    keptPixels.Begin(0, 0);
    doneCurrent();
}

void GameView::DropBoardPicture() {
    pictureKey = {};
    keptPixelsKey = {};
    // Nor is what the window shows taken as known: the next request draws.
    onScreen = {};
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
    onScreen = {};
    probedWindow = 0;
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

// Qt sets the viewport to the window at the start of every paint. It is
// counted in the buffer's pixels, which a scaled screen makes more than the
// window's.
void GameView::ApplyPictureViewport() {
    const qreal ratio = devicePixelRatio();
    const int high = PictureHeight();
    const int lowest = pictureTop + height() - high;
    auto pixels = [ratio](int length) { return static_cast<int>(length * ratio + 0.5); };
    SetViewProjection(game, static_cast<std::uint32_t>(pixels(width())),
                      static_cast<std::uint32_t>(pixels(high)), -pixels(-lowest));
}

void GameView::resizeGL(int width, int height) {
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
    paintAsked = false;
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
    if (grabInPaint) {
        grabbed = grabFramebuffer();
    }
}

int GameView::DrawFrame() {
    const Render::FrameLook look{game.paused, game.dimFinished != 0};
    const qreal ratio = devicePixelRatio();
    const int wide = static_cast<int>(width() * ratio + 0.5);
    const int high = static_cast<int>(height() * ratio + 0.5);
    const std::uint32_t texture = theAtlas != nullptr ? theAtlas->texture : 0;
    const std::uint32_t uploads = theAtlas != nullptr ? theAtlas->uploads : 0;
    Render::BoardPictureKey key =
        Render::PictureKeyNow(game.board, game, look, texture, uploads, wide, high);
    // Drawn again after a swap, the same picture is no new frame.
    const bool shownAlready = key.Reusable() && ShownNow(key) == onScreen;
    bool kept = key.Reusable() && key == pictureKey && ShowBoardPicture();
    if (!kept) {
        onScreen = {};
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
    }
    const std::vector<Render::MarkRun> runs = MarkRunsNow(look);
    Render::DrawMarkRuns(runs, wide, high);
    DrawPauseNote();
    if (key.Reusable()) {
        onScreen = ShownNow(key);
        marksOnScreen = Render::PaintedBoxes(runs, wide, high);
    }
    return shownAlready ? -1 : 1;
}

std::vector<Render::MarkRun> GameView::MarkRunsNow(const Render::FrameLook& look) const {
    const Hint* hint = game.hintShown ? &game.hint : nullptr;
    return Render::MarkRuns(*game.board, game, Render::MarkOutlines(*game.board, game, look, hint),
                            Render::CurrentMarkProjection());
}

GameView::MarksFrame GameView::ShowMarksAlone() {
    if (!ready || !isExposed() || context() == nullptr) {
        return MarksFrame::NeedsPaint;
    }
    makeCurrent();
    ApplyPictureViewport();
    const Render::FrameLook look{game.paused, game.dimFinished != 0};
    const qreal ratio = devicePixelRatio();
    const int wide = static_cast<int>(width() * ratio + 0.5);
    const int high = static_cast<int>(height() * ratio + 0.5);
    const Render::BoardPictureKey key =
        Render::PictureKeyNow(game.board, game, look, theAtlas != nullptr ? theAtlas->texture : 0,
                              theAtlas != nullptr ? theAtlas->uploads : 0, wide, high);
    const ShownFrame now = ShownNow(key);
    if (key.Reusable() && now == onScreen) {
        return MarksFrame::Unchanged;
    }
    // The window must show this very board already, with nothing over it
    // but the marks: only what they cover changes.
    if (boardPicture == nullptr || game.paused || !key.Reusable() || !(key == pictureKey) ||
        !(onScreen.board == key) || !onScreen.pauseNote.isEmpty()) {
        return MarksFrame::NeedsPaint;
    }
    if (probedWindow != winId()) {
        windowPixels.Probe(*context(), *this);
        probedWindow = winId();
    }
    // Where the old marks lie on the window, the board comes back; where
    // the new ones lie, they are painted over it.
    const std::vector<Render::MarkRun> runs = MarkRunsNow(look);
    std::vector<Render::PixelBox> marksNow = Render::PaintedBoxes(runs, wide, high);
    std::vector<Render::PixelBox> changed = marksOnScreen;
    changed.insert(changed.end(), marksNow.begin(), marksNow.end());
    Render::MergeTouching(changed);
    if (!windowPixels.Available() || !KeptPixelsRead(key, changed)) {
        return MarksFrame::NeedsPaint;
    }
    frameTimer.stop();
    sinceFrame.start();
    game.RecordView();
    marksOnScreen = std::move(marksNow);
    std::vector<std::uint32_t> patch;
    std::vector<float> depths;
    for (const Render::PixelBox& box : changed) {
        const auto boxWide = static_cast<std::size_t>(box.Width());
        patch.resize(boxWide * static_cast<std::size_t>(box.Height()));
        depths.resize(patch.size());
        keptPixels.Copy(box, patch.data(), depths.data());
        Render::PaintMarkRuns(runs, box, patch.data(), boxWide, depths.data(), boxWide);
        windowPixels.Put(box.left, box.bottom, box.Width(), box.Height(), patch.data(), boxWide,
                         high);
    }
    windowPixels.Flush();
    onScreen = now;
    ++markFrames;
    frames.FramePresented();
    // The context stays current, as a paint leaves it.
    ResetFace(game);
    return MarksFrame::Shown;
}

bool GameView::KeptPixelsRead(const Render::BoardPictureKey& key,
                              const std::vector<Render::PixelBox>& boxes) {
    if (boardPicture == nullptr || key.width <= 0 || key.height <= 0) {
        return false;
    }
    if (!(keptPixelsKey == key)) {
        keptPixels.Begin(key.width, key.height);
        keptPixelsKey = key;
    }
    if (!keptPixels.Missing(boxes)) {
        return true;
    }
    QOpenGLExtraFunctions* gl = context()->extraFunctions();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, boardPicture->handle());
    const bool read = keptPixels.Read(boxes);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    return read;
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

// The board is drawn once more into the back buffer, which the swap left
// undefined, and kept; nothing is shown. The window still shows the first
// frame, which the back buffer no longer holds.
void GameView::PrepareBoardCopy() {
    if (copyPrepared || !ready || context() == nullptr || !isExposed()) {
        return;
    }
    makeCurrent();
    ApplyPictureViewport();
    if (theAtlas != nullptr) {
        theAtlas->Bind();
    }
    const Render::FrameLook look{game.paused, game.dimFinished != 0};
    const Render::BoardPictureKey key = onScreen.board;
    if (key.Reusable() && Render::DrawBoardPicture(game.board, game, *game.host, look) != 0) {
        ++boardDraws;
        const qreal ratio = devicePixelRatio();
        const Render::BoardPictureKey drawn = Render::PictureKeyNow(
            game.board, game, look, theAtlas != nullptr ? theAtlas->texture : 0,
            theAtlas != nullptr ? theAtlas->uploads : 0, static_cast<int>(width() * ratio + 0.5),
            static_cast<int>(height() * ratio + 0.5));
        if (!(drawn == key) || !KeepBoardPicture(drawn)) {
            pictureKey = {};
        }
    }
    doneCurrent();
}

void GameView::DropPictureBuffers() {
    boardPicture.reset();
    if (pictureDepth != 0 && context() != nullptr) {
        context()->functions()->glDeleteRenderbuffers(1, &pictureDepth);
    }
    pictureDepth = 0;
}

// A copy of depth between frame buffers needs the very same depth format on
// both sides: the kept picture's depth is made in the window's.
bool GameView::MakePictureBuffers(const QSize& size) {
    DropPictureBuffers();
    QOpenGLFunctions* gl = context()->functions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    GLint depthBits = 0, stencilBits = 0;
    gl->glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    gl->glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    GLenum depthFormat = GL_DEPTH_COMPONENT16;
    GLenum attachment = GL_DEPTH_ATTACHMENT;
    if (stencilBits > 0) {
        depthFormat = GL_DEPTH24_STENCIL8;
        attachment = GL_DEPTH_STENCIL_ATTACHMENT;
    } else if (depthBits >= 32) {
        depthFormat = GL_DEPTH_COMPONENT32;
    } else if (depthBits >= 24) {
        depthFormat = GL_DEPTH_COMPONENT24;
    }
    boardPicture =
        std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::NoAttachment);
    if (!boardPicture->isValid()) {
        DropPictureBuffers();
        return false;
    }
    gl->glGenRenderbuffers(1, &pictureDepth);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, pictureDepth);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, size.width(), size.height());
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, boardPicture->handle());
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, pictureDepth);
    const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    if (!complete) {
        DropPictureBuffers();
    }
    return complete;
}

// A copy in the GPU's memory of what was just drawn; without the blit (an
// old driver), or where the driver refuses the copy, every frame draws the
// board whole, as before.
bool GameView::KeepBoardPicture(const Render::BoardPictureKey& key) {
    if (!QOpenGLFramebufferObject::hasOpenGLFramebufferBlit()) {
        return false;
    }
    const QSize size(key.width, key.height);
    if ((boardPicture == nullptr || boardPicture->size() != size) && !MakePictureBuffers(size)) {
        return false;
    }
    QOpenGLFunctions* gl = context()->functions();
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    BlitFrame(defaultFramebufferObject(), boardPicture->handle(), key.width, key.height);
    if (gl->glGetError() != GL_NO_ERROR) {
        DropPictureBuffers();
        pictureKey = {};
        return false;
    }
    pictureKey = key;
    copyPrepared = true;
    return true;
}

bool GameView::ShowBoardPicture() {
    if (boardPicture == nullptr) {
        return false;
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

// The platform's own request for the paint of an update() comes a few
// milliseconds after the one the frame's pacing sent, which has drawn it:
// one not asked for would draw a frame out of the pacing. So update() alone
// never paints this view: RequestFrame does (and the window system's
// exposure).
bool GameView::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest && !paintAsked) {
        return true;
    }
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
