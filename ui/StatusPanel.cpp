#include "ui/StatusPanel.h"

#include <QImage>
#include <QPainter>
#include <QPalette>

#include "base/Log.h"
#include "base/LogMessages.h"
#include "game/Game.h"
#include "platform/ImageFile.h"

namespace {

constexpr int DIGIT_WIDTH = 19;
constexpr int DIGIT_HEIGHT = 32;
constexpr int DISPLAY_WIDTH = 3 * DIGIT_WIDTH;
constexpr int FACE_SIZE = 32;
constexpr int FACE_ROW = 32;
constexpr std::uint32_t FACE_HELD = 4;
constexpr int BITMAP_WIDTH = 190;
constexpr int BITMAP_HEIGHT = 64;

}  // namespace

StatusButton::StatusButton(int id, const Game* shown, QWidget* parent)
    : QAbstractButton(parent), controlId(id), game(shown) {
    // Keys belong to the main window (F2, Escape), so a click here must not
    // take the focus away from it.
    setFocusPolicy(Qt::NoFocus);
}

QSize StatusButton::sizeHint() const {
    return controlId == STATUS_FACE_CONTROL ? QSize(FACE_SIZE, FACE_SIZE)
                                            : QSize(DISPLAY_WIDTH, DIGIT_HEIGHT);
}

std::optional<std::uint32_t> StatusButton::Showing() const {
    const Game* source = game;
    if (source == nullptr) {
        return std::nullopt;
    }
    if (controlId == STATUS_FACE_CONTROL) {
        return isDown() ? FACE_HELD : source->face;
    }
    if (controlId == STATUS_COUNTER_CONTROL) {
        return source->minesLeft > 0 ? static_cast<std::uint32_t>(source->minesLeft) : 0;
    }
    return source->clock;
}

void StatusButton::Refresh() {
    if (!painted.has_value() || painted != Showing()) {
        update();
    }
}

void StatusButton::paintEvent(QPaintEvent*) {
    painted.reset();
    const std::optional<std::uint32_t> showing = Showing();
    if (!showing.has_value()) {
        return;
    }
    // Read from disk for every paint, as the displays are repainted only when
    // their value changes; a bitmap that is missing or too small to hold every
    // tile leaves the display unpainted this time.
    QImage bitmap = ReadImageFile(STATUS_PANEL_BITMAP);
    if (bitmap.isNull() || bitmap.width() < BITMAP_WIDTH || bitmap.height() < BITMAP_HEIGHT) {
        return;
    }

    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (controlId == STATUS_FACE_CONTROL) {
        const std::uint32_t tile = *showing;
        if (tile > FACE_HELD) {
            return;
        }
        painter.drawImage(
            QPoint(0, 0), bitmap,
            QRect(FACE_SIZE * static_cast<int>(tile), FACE_ROW, FACE_SIZE, FACE_SIZE));
        painted = showing;
        return;
    }

    const std::uint32_t value = *showing;
    const std::uint32_t digits[3] = {(value / 100) % 10, (value / 10) % 10, value % 10};
    for (int place = 0; place < 3; ++place) {
        painter.drawImage(
            QPoint(DIGIT_WIDTH * place, 0), bitmap,
            QRect(DIGIT_WIDTH * static_cast<int>(digits[place]), 0, DIGIT_WIDTH, DIGIT_HEIGHT));
    }
    painted = showing;
}

StatusPanel::StatusPanel(QWidget* parent, const Game* game)
    : QWidget(parent),
      counter(new StatusButton(STATUS_COUNTER_CONTROL, game, this)),
      face(new StatusButton(STATUS_FACE_CONTROL, game, this)),
      clock(new StatusButton(STATUS_CLOCK_CONTROL, game, this)) {
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setMinimumSize(STATUS_PANEL_MINIMUM_WIDTH, STATUS_PANEL_HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(face, &QAbstractButton::clicked, this, &StatusPanel::newGameRequested);
    resize(400, STATUS_PANEL_HEIGHT);
    LayOut();
}

QSize StatusPanel::sizeHint() const {
    return QSize(400, STATUS_PANEL_HEIGHT);
}

void StatusPanel::RedrawCounter() {
    counter->Refresh();
}

void StatusPanel::RedrawFace() {
    face->Refresh();
}

void StatusPanel::RedrawClock() {
    clock->Refresh();
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void StatusPanel::LayOut() {
    const QRect area = rect();
    // The client rectangle's right edge is one past its last pixel.
    const int left = area.left();
    const int right = area.left() + area.width();
    const int top = area.top();
    counter->setGeometry(left + 3, top, DISPLAY_WIDTH, DIGIT_HEIGHT);
    face->setGeometry((right - left - FACE_SIZE) / 2, top, FACE_SIZE, FACE_SIZE);
    clock->setGeometry(right - DISPLAY_WIDTH, top, DISPLAY_WIDTH, DIGIT_HEIGHT);
}

StatusPanel* CreateStatusPanel(QWidget* parent, const Game* game) {
    if (parent == nullptr) {
        LogLine(LOG_NO_TOOLBAR);
        return nullptr;
    }
    auto* panel = new StatusPanel(parent, game);
    panel->show();
    return panel;
}
