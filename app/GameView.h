#pragma once

#include <QOpenGLWidget>

class Game;

// The OpenGL view that fills the main window's client area. It turns Qt's
// mouse events into the window's mouse handling and draws the frame.
class GameView : public QOpenGLWidget {
    Q_OBJECT
  public:
    explicit GameView(QWidget* parent = nullptr);

    // True once the context exists and the scene is set up.
    bool Ready() const { return ready; }
    bool Failed() const { return failed; }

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

  private:
    bool ready = false;
    bool failed = false;
};

// The key-state word of a mouse event: left 1, right 2, Shift 4, Ctrl 8,
// middle 16, as held after the event.
std::uint32_t KeyStateWord(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
