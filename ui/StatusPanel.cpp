#include "ui/StatusPanel.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>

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
// The minus sign's tile, right of the five faces.
constexpr int MINUS_X = 5 * FACE_SIZE;
constexpr int MINUS_Y = DIGIT_HEIGHT;
constexpr int LEAST_PLACES = 3;

int DigitsOf(std::uint64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

StatusButton::StatusButton(int id, const Game* shown, QWidget* parent)
    : QAbstractButton(parent), controlId(id), game(shown) {
    // Keys belong to the main window (F2, Escape), so a click here must not
    // take the focus away from it.
    setFocusPolicy(Qt::NoFocus);
}

QSize StatusButton::sizeHint() const {
    return controlId == STATUS_FACE_CONTROL ? QSize(FACE_SIZE, FACE_SIZE)
                                            : QSize(DIGIT_WIDTH * Places(), DIGIT_HEIGHT);
}

// The counter shows as many digits as the board's mines need, and a minus
// sign before them when more flags than mines are set; the clock three.
int StatusButton::Places() const {
    if (controlId != STATUS_COUNTER_CONTROL || game == nullptr) {
        return LEAST_PLACES;
    }
    const std::int64_t left = game->minesLeft;
    const int shown =
        DigitsOf(static_cast<std::uint64_t>(left < 0 ? -left : left)) + (left < 0 ? 1 : 0);
    return std::max({LEAST_PLACES, DigitsOf(game->mineTotal), shown});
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
        // Negative values as their two's complement: painted tells them apart.
        return static_cast<std::uint32_t>(source->minesLeft);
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

    // The digits from the right, with leading zeros; a negative counter
    // keeps its leftmost place for the minus sign.
    const bool counter = controlId == STATUS_COUNTER_CONTROL;
    const std::int64_t signedValue =
        counter ? static_cast<std::int32_t>(*showing) : static_cast<std::int64_t>(*showing);
    std::uint64_t magnitude =
        static_cast<std::uint64_t>(signedValue < 0 ? -signedValue : signedValue);
    const int places = counter ? Places() : LEAST_PLACES;
    for (int place = places - 1; place >= 0; --place) {
        const QPoint at(DIGIT_WIDTH * place, 0);
        if (place == 0 && signedValue < 0) {
            painter.drawImage(at, bitmap, QRect(MINUS_X, MINUS_Y, DIGIT_WIDTH, DIGIT_HEIGHT));
            continue;
        }
        const int digit = static_cast<int>(magnitude % 10);
        magnitude /= 10;
        painter.drawImage(at, bitmap, QRect(DIGIT_WIDTH * digit, 0, DIGIT_WIDTH, DIGIT_HEIGHT));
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
    // A board of more mines, or a minus sign, widens the counter.
    if (counter->width() != counter->NeededWidth()) {
        LayOut();
    }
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
    counter->setGeometry(left + 3, top, counter->NeededWidth(), DIGIT_HEIGHT);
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
