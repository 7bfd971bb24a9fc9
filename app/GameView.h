#pragma once

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QTimer>

#include <memory>
#include <vector>

#include "app/FrameCounter.h"
#include "render/Frame.h"
#include "render/Marks.h"

class Game;
class QLabel;
class QOpenGLFramebufferObject;

// The OpenGL view that fills the main window's client area. It turns Qt's
// mouse events into the window's mouse handling and draws the frame, only
// when asked for one: Qt's own paints (exposure, resizing) and RequestFrame.
class GameView : public QOpenGLWidget {
    Q_OBJECT
  public:
    explicit GameView(Game& shown, QWidget* parent = nullptr);
    ~GameView() override;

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
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    double FramePeriod() const;
    // Gives the context back what the view made in it; Qt may replace the
    // context (a new window or screen), and it goes with the view.
    void ReleaseGl();
    void ShowPauseNote(bool shown);
    // One frame: nothing when the view shows it already (-1), the kept
    // picture of the board with the marks over it when the board is as it
    // was drawn, else the board drawn whole and kept (1); 0 without a board.
    int DrawFrame();
    bool KeepBoardPicture(const Render::BoardPictureKey& key);
    bool PictureCopyPrepared();
    void PrepareBoardCopy();
    // The kept picture into the view's buffer: only where the marks on
    // screen lie when the buffer holds the same board under them, else whole.
    bool ShowBoardPicture(bool underMarksOnly);
    void BlitFrame(std::uint32_t from, std::uint32_t to, int wide, int high);
    void BlitBoxes(std::uint32_t from, std::uint32_t to,
                   const std::vector<Render::PixelBox>& boxes);

    Game& game;
    // Wheel turns of less than a notch (touch pads) add up until one is whole.
    int wheelRemainder = 0;
    QLabel* pauseNote = nullptr;
    bool ready = false;
    bool failed = false;
    FrameCounter frames;
    QTimer frameTimer;
    QElapsedTimer sinceFrame;
    // The last picture of the board without its marks, in the view's
    // context, and what it was drawn from.
    std::unique_ptr<QOpenGLFramebufferObject> boardPicture;
    Render::BoardPictureKey pictureKey;
    std::uint64_t boardDraws = 0;
    bool copyPrepared = false;
    // What the view's own frame buffer shows now: the board's key and the
    // marks over it. A paint that would draw the same again draws nothing
    // (the buffer keeps its content, see the constructor); a new buffer
    // (a resize, a new context) is drawn whatever it would show.
    struct ShownFrame {
        Render::BoardPictureKey board;
        std::int32_t hoverCell = -1;
        std::int32_t cursorCell = -1;
        std::vector<std::uint16_t> hintCells;
        std::vector<std::uint16_t> hintNumbers;
        bool hintShown = false;
        std::uint32_t buffer = 0;
        bool operator==(const ShownFrame& other) const = default;
    };
    ShownFrame ShownNow(const Render::BoardPictureKey& key) const;
    ShownFrame onScreen;
    // Where the marks of that frame lie in the buffer.
    std::vector<Render::PixelBox> marksOnScreen;
    bool bufferHolds = false;
};

// The key-state word of a mouse event: left 1, right 2, Shift 4, Ctrl 8,
// middle 16, as held after the event.
std::uint32_t KeyStateWord(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
