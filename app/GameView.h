#pragma once

#include <QElapsedTimer>
#include <QOpenGLWindow>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

#include "app/FrameCounter.h"
#include "platform/WindowPixels.h"
#include "render/Frame.h"
#include "render/KeptPixels.h"
#include "render/Marks.h"

class Game;
class QLabel;
class QOpenGLFramebufferObject;
class QWidget;

// The OpenGL view of the main window's client area. It turns Qt's mouse
// events into the window's mouse handling and draws the frame, only when
// asked for one: Qt's own paints (exposure, resizing) and RequestFrame.
// It is a window of its own, held among the widgets by Holder(): what the
// widgets beside it paint reaches the screen without going through OpenGL,
// and without waking the view.
class GameView : public QOpenGLWindow {
    Q_OBJECT
  public:
    explicit GameView(Game& shown, QWidget* parent = nullptr);
    ~GameView() override;

    // The widget that holds the view among the widgets; it owns the view,
    // takes the keyboard focus for it and gets the keys it receives.
    QWidget* Holder() const { return holder; }
    // Draws at once what a paint would, and reads it back.
    QImage DrawAndGrab();

    // A frame in which only the marks have moved, shown without a paint and
    // without the GL driver: where the old marks lay and where the new ones
    // lie, the kept board's pixels with the new marks painted over them go
    // straight to the window. NeedsPaint when it cannot be shown so (the
    // board changed, nothing kept, the window system cannot take pixels so),
    // and a paint must draw the frame.
    enum class MarksFrame { Unchanged, Shown, NeedsPaint };
    MarksFrame ShowMarksAlone();
    // The frames shown that way, of those counted.
    std::uint64_t MarkFrames() const { return markFrames; }

    // The picture is drawn for the whole client area, and the view's window
    // shows the part of it that the panel above and the message line below
    // leave free: its top edge lies `top` rows below the picture's, which is
    // `height` rows tall. Pointer positions are taken in the picture's rows.
    // Without an area the picture is the window's own size.
    void SetPictureArea(int top, int height);

    // True once the context exists and the scene is set up.
    bool Ready() const { return ready; }
    bool Failed() const { return failed; }

    // What the view shows has changed: draw it again, at once when the last
    // frame began a screen refresh ago or more, else when that time is up.
    // Requests merge until the frame is drawn.
    void RequestFrame();

    // Forgets the kept picture of the board: the next frame draws it whole.
    void DropBoardPicture();
    // How often the board itself has been drawn, against the frames shown:
    // a frame that only moves a mark draws none.
    std::uint64_t BoardDraws() const { return boardDraws; }

  Q_SIGNALS:
    // The context came up (or could not), in the creation handler's place.
    void sceneReady(bool succeeded);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    double FramePeriod() const;
    void PaintSoon();
    int PictureHeight() const;
    // The picture's rows in the window's frame buffer: the projection is the
    // whole picture's, and the rows outside the window fall off its edges.
    void ApplyPictureViewport();
    std::int16_t PictureRow(double windowY) const;
    bool InPicture(const QMouseEvent& event) const;
    // Gives the context back what the view made in it; Qt may replace the
    // context (a new window or screen), and it goes with the view.
    void ReleaseGl();
    // The board is hidden while paused; a note over the frame says how it
    // comes back.
    void DrawPauseNote();
    QString PauseNoteText() const;
    // One frame: the kept picture of the board with the marks over it when
    // the board is as it was drawn, else the board drawn whole and kept; 1,
    // or -1 when the window showed that very frame already (no new frame,
    // though drawn: after a swap the buffer holds nothing); 0 without a board.
    int DrawFrame();
    bool KeepBoardPicture(const Render::BoardPictureKey& key);
    bool MakePictureBuffers(const QSize& size);
    void DropPictureBuffers();
    bool PictureCopyPrepared();
    void PrepareBoardCopy();
    // The kept picture into the view's buffer, whole.
    bool ShowBoardPicture();
    void BlitFrame(std::uint32_t from, std::uint32_t to, int wide, int high);
    // The marks as they are now, in the pixels of the current projection.
    std::vector<Render::MarkRun> MarkRunsNow(const Render::FrameLook& look) const;
    // The kept picture's pixels in the program's memory where the boxes lie,
    // read from the kept picture where they are not yet; false when they
    // cannot be read.
    bool KeptPixelsRead(const Render::BoardPictureKey& key,
                        const std::vector<Render::PixelBox>& boxes);

    Game& game;
    QWidget* holder = nullptr;
    // Wheel turns of less than a notch (touch pads) add up until one is whole.
    int wheelRemainder = 0;
    // Lays out and paints the pause note, which is drawn into the frame.
    std::unique_ptr<QLabel> pauseNote;
    int pictureTop = 0;
    int pictureHeight = 0;
    bool ready = false;
    bool failed = false;
    FrameCounter frames;
    QTimer frameTimer;
    QElapsedTimer sinceFrame;
    // The last picture of the board without its marks, in the view's
    // context, and what it was drawn from.
    std::unique_ptr<QOpenGLFramebufferObject> boardPicture;
    std::uint32_t pictureDepth = 0;
    Render::BoardPictureKey pictureKey;
    std::uint64_t boardDraws = 0;
    std::uint64_t markFrames = 0;
    bool copyPrepared = false;
    // The kept picture's colours and depths, and the key of the picture they
    // are read from.
    Render::KeptPixels keptPixels;
    Render::BoardPictureKey keptPixelsKey;
    WindowPixels windowPixels;
    // Which window the pixels were probed for: a new one is probed again.
    WId probedWindow = 0;
    // Set while DrawAndGrab waits for the paint to read its frame: after the
    // swap the back buffer is undefined.
    bool grabInPaint = false;
    // A paint has been asked for and not yet drawn.
    bool paintAsked = false;
    QImage grabbed;
    // What the window shows now: the board's key and the marks over it.
    struct ShownFrame {
        Render::BoardPictureKey board;
        std::int32_t hoverCell = -1;
        std::int32_t cursorCell = -1;
        std::vector<std::uint16_t> hintCells;
        std::vector<std::uint16_t> hintNumbers;
        bool hintShown = false;
        QString pauseNote;
        std::uint32_t buffer = 0;
        bool operator==(const ShownFrame& other) const = default;
    };
    ShownFrame ShownNow(const Render::BoardPictureKey& key) const;
    ShownFrame onScreen;
    // Where the marks of that frame lie on the window.
    std::vector<Render::PixelBox> marksOnScreen;
};

// The key-state word of a mouse event: left 1, right 2, Shift 4, Ctrl 8,
// middle 16, as held after the event.
std::uint32_t KeyStateWord(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
