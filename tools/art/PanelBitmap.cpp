#include "tools/art/PanelBitmap.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace art {

namespace {

// Segments a to g in the usual order: top, upper right, lower right, bottom,
// lower left, upper left, middle.
constexpr std::array<unsigned, 10> SEGMENTS = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};

const QColor LIT(60, 255, 70);
const QColor UNLIT(0, 40, 6);

QPolygonF HorizontalBar(double left, double right, double middleY, double half) {
    return QPolygonF({QPointF(left, middleY), QPointF(left + half, middleY - half),
                      QPointF(right - half, middleY - half), QPointF(right, middleY),
                      QPointF(right - half, middleY + half), QPointF(left + half, middleY + half)});
}

QPolygonF VerticalBar(double top, double bottom, double middleX, double half) {
    return QPolygonF({QPointF(middleX, top), QPointF(middleX + half, top + half),
                      QPointF(middleX + half, bottom - half), QPointF(middleX, bottom),
                      QPointF(middleX - half, bottom - half), QPointF(middleX - half, top + half)});
}

// The middle segment alone: a minus sign in the digits' own style.
constexpr unsigned MINUS_SEGMENTS = 0b1000000;

void PaintSegments(QPainter& painter, unsigned segments, double x0) {
    constexpr double half = 1.7;  // half a segment's thickness
    constexpr double gap = 0.6;   // between the ends of two segments
    const double left = x0 + 3.0;
    const double right = x0 + 16.0;
    constexpr double top = 3.5;
    constexpr double middle = 16.0;
    constexpr double bottom = 28.5;
    const std::array<QPolygonF, 7> bars = {
        HorizontalBar(left + gap, right - gap, top, half),
        VerticalBar(top + gap, middle - gap, right, half),
        VerticalBar(middle + gap, bottom - gap, right, half),
        HorizontalBar(left + gap, right - gap, bottom, half),
        VerticalBar(middle + gap, bottom - gap, left, half),
        VerticalBar(top + gap, middle - gap, left, half),
        HorizontalBar(left + gap, right - gap, middle, half),
    };
    painter.setPen(Qt::NoPen);
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const bool lit = (segments >> k) & 1u;
        painter.setBrush(lit ? LIT : UNLIT);
        painter.drawPolygon(bars[k]);
    }
}

enum class Look { Smile, Surprised, Sad, Sunglasses };

// A raised button; pressed, the bevel is turned round and the face sinks by a
// pixel, as a real button would.
void PaintButton(QPainter& painter, QRectF tile, bool pressed) {
    const QColor face = pressed ? QColor(150, 150, 156) : QColor(196, 196, 202);
    const QColor light = pressed ? QColor(92, 92, 98) : QColor(250, 250, 252);
    const QColor dark = pressed ? QColor(210, 210, 214) : QColor(110, 110, 118);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark);
    painter.drawRect(tile);
    painter.setBrush(light);
    painter.drawPolygon(QPolygonF({tile.topLeft(), tile.topRight(),
                                   tile.topRight() + QPointF(-2, 2), tile.topLeft() + QPointF(2, 2),
                                   tile.bottomLeft() + QPointF(2, -2), tile.bottomLeft()}));
    painter.setBrush(face);
    painter.drawRect(tile.adjusted(2, 2, -2, -2));
}

void PaintFace(QPainter& painter, QPointF centre, Look look, double dim) {
    const auto shade = [dim](int r, int g, int b) {
        return QColor(static_cast<int>(r * dim), static_cast<int>(g * dim),
                      static_cast<int>(b * dim));
    };
    const QColor ink = shade(20, 20, 24);
    QRadialGradient skin(centre + QPointF(-3.5, -4.0), 14.0);
    skin.setColorAt(0.0, shade(255, 246, 140));
    skin.setColorAt(0.7, shade(250, 214, 40));
    skin.setColorAt(1.0, shade(222, 170, 10));
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(skin);
    painter.drawEllipse(centre, 11.5, 11.5);

    const double cx = centre.x();
    const double cy = centre.y();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    switch (look) {
        case Look::Smile:
        case Look::Sad:
            painter.drawEllipse(QPointF(cx - 4.0, cy - 3.5), 1.5, 2.0);
            painter.drawEllipse(QPointF(cx + 4.0, cy - 3.5), 1.5, 2.0);
            break;
        case Look::Surprised:
            painter.drawEllipse(QPointF(cx - 4.0, cy - 4.0), 1.8, 2.3);
            painter.drawEllipse(QPointF(cx + 4.0, cy - 4.0), 1.8, 2.3);
            break;
        case Look::Sunglasses: {
            QPainterPath glasses;
            glasses.addRoundedRect(QRectF(cx - 8.8, cy - 6.2, 7.6, 5.2), 1.5, 1.5);
            glasses.addRoundedRect(QRectF(cx + 1.2, cy - 6.2, 7.6, 5.2), 1.5, 1.5);
            painter.drawPath(glasses);
            painter.setPen(QPen(ink, 1.3));
            painter.drawLine(QPointF(cx - 1.5, cy - 4.8), QPointF(cx + 1.5, cy - 4.8));
            painter.drawLine(QPointF(cx - 8.5, cy - 5.0), QPointF(cx - 11.0, cy - 6.5));
            painter.drawLine(QPointF(cx + 8.5, cy - 5.0), QPointF(cx + 11.0, cy - 6.5));
            painter.setPen(QPen(QColor(255, 255, 255, 170), 1.0));
            painter.drawLine(QPointF(cx - 7.3, cy - 4.9), QPointF(cx - 5.6, cy - 4.9));
            painter.drawLine(QPointF(cx + 2.7, cy - 4.9), QPointF(cx + 4.4, cy - 4.9));
            break;
        }
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath mouth;
    switch (look) {
        case Look::Smile:
        case Look::Sunglasses:
            mouth.moveTo(cx - 5.5, cy + 2.5);
            mouth.cubicTo(cx - 3.0, cy + 7.0, cx + 3.0, cy + 7.0, cx + 5.5, cy + 2.5);
            painter.drawPath(mouth);
            break;
        case Look::Sad:
            mouth.moveTo(cx - 5.0, cy + 7.0);
            mouth.cubicTo(cx - 2.5, cy + 3.0, cx + 2.5, cy + 3.0, cx + 5.0, cy + 7.0);
            painter.drawPath(mouth);
            break;
        case Look::Surprised:
            painter.setPen(QPen(ink, 1.3));
            painter.setBrush(shade(120, 30, 30));
            painter.drawEllipse(QPointF(cx, cy + 4.8), 2.8, 3.3);
            break;
    }
}

}  // namespace

QImage PaintPanelBitmap() {
    QImage image(PANEL_WIDTH, PANEL_HEIGHT, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int digit = 0; digit <= 9; ++digit) {
        PaintSegments(painter, SEGMENTS[static_cast<std::size_t>(digit)],
                      PANEL_DIGIT_WIDTH * digit);
    }
    painter.save();
    painter.translate(0, PANEL_MINUS_Y);
    PaintSegments(painter, MINUS_SEGMENTS, PANEL_MINUS_X);
    painter.restore();
    const std::array<Look, 4> looks = {Look::Smile, Look::Surprised, Look::Sad, Look::Sunglasses};
    for (int f = 0; f <= 4; ++f) {
        const bool pressed = f == 4;
        const QRectF tile(PANEL_FACE_SIZE * f, PANEL_DIGIT_HEIGHT, PANEL_FACE_SIZE,
                          PANEL_FACE_SIZE);
        PaintButton(painter, tile, pressed);
        const QPointF centre = tile.center() + (pressed ? QPointF(1.0, 1.0) : QPointF(0.0, 0.0));
        PaintFace(painter, centre, pressed ? Look::Smile : looks[static_cast<std::size_t>(f)],
                  pressed ? 0.78 : 1.0);
    }
    return image;
}

}  // namespace art
