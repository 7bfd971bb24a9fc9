#include "tools/art/SymbolTiles.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace art {

namespace {

constexpr double CENTRE = TILE_SIZE / 2.0;
constexpr double GLYPH_HEIGHT = 30.0;

QImage BlankTile() {
    QImage tile(TILE_SIZE, TILE_SIZE, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    return tile;
}

void BeginTile(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath badge;
    badge.addEllipse(QPointF(CENTRE, CENTRE), SYMBOL_CLIP_RADIUS, SYMBOL_CLIP_RADIUS);
    painter.setClipPath(badge);
}

double Lightness(QColor colour) {
    // Rec. 709 weights on the stored values are close enough to pick an outline.
    return 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
}

// A glyph centred in the tile, scaled to a fixed height whatever the font's
// metrics, with a thin outline that sets it off from the band beneath.
void PaintGlyph(QPainter& painter, const QString& family, const QString& text, QColor fill) {
    QFont font(family);
    font.setBold(true);
    font.setPixelSize(40);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    const double scale = GLYPH_HEIGHT / box.height();
    QTransform place;
    place.translate(CENTRE, CENTRE);
    place.scale(scale, scale);
    place.translate(-box.center().x(), -box.center().y());
    const QPainterPath glyph = place.map(path);

    const QColor outline = Lightness(fill) > 0.16 ? QColor(24, 24, 30) : QColor(250, 250, 250);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(glyph);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(glyph);
}

void PaintFlag(QPainter& painter) {
    const QColor dark(34, 34, 40);
    // Base: two steps, so the flag stands rather than floats.
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark);
    painter.drawRoundedRect(QRectF(15.5, 35.0, 15.0, 3.8), 1.0, 1.0);
    painter.drawRoundedRect(QRectF(10.5, 38.4, 25.0, 4.0), 1.2, 1.2);
    // Pole.
    painter.drawRect(QRectF(21.2, 6.5, 3.0, 30.0));
    // Pennant with a slight wave and a darker edge.
    QPainterPath pennant;
    pennant.moveTo(24.0, 6.0);
    pennant.cubicTo(29.0, 7.8, 34.5, 11.0, 41.0, 15.0);
    pennant.cubicTo(34.5, 18.0, 29.0, 21.5, 24.0, 25.0);
    pennant.closeSubpath();
    painter.setPen(QPen(QColor(120, 8, 12), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(226, 32, 38));
    painter.drawPath(pennant);
    // A little shine on the cloth.
    QPainterPath shine;
    shine.moveTo(25.6, 8.8);
    shine.cubicTo(28.5, 10.0, 31.5, 11.6, 35.0, 13.8);
    shine.lineTo(25.6, 12.6);
    shine.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 130, 120, 170));
    painter.drawPath(shine);
}

void PaintMine(QPainter& painter) {
    const QColor body(22, 22, 28);
    painter.setBrush(Qt::NoBrush);
    for (int k = 0; k < 8; ++k) {
        const bool straight = k % 2 == 0;
        const double length = straight ? 17.0 : 14.0;
        const double angle = k * 3.14159265358979 / 4.0;
        painter.setPen(QPen(body, straight ? 3.2 : 2.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(CENTRE, CENTRE), QPointF(CENTRE + length * std::cos(angle),
                                                          CENTRE + length * std::sin(angle)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawEllipse(QPointF(CENTRE, CENTRE), 10.5, 10.5);
    QRadialGradient gloss(QPointF(CENTRE - 4.0, CENTRE - 4.0), 5.0);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 240));
    gloss.setColorAt(0.45, QColor(200, 200, 215, 150));
    gloss.setColorAt(1.0, QColor(120, 120, 140, 0));
    painter.setBrush(gloss);
    painter.drawEllipse(QPointF(CENTRE - 4.0, CENTRE - 4.0), 5.0, 5.0);
}

void PaintCross(QPainter& painter) {
    const QPointF a(12.0, 12.0), b(38.0, 38.0), c(38.0, 12.0), d(12.0, 38.0);
    painter.setBrush(Qt::NoBrush);
    // A thin light edge keeps the cross apart from the dark pole it crosses.
    painter.setPen(QPen(QColor(255, 255, 255, 200), 4.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a, b);
    painter.drawLine(c, d);
    painter.setPen(QPen(QColor(20, 20, 26), 3.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a, b);
    painter.drawLine(c, d);
}

QImage Finish(QImage tile) {
    return tile.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

std::array<QImage, TILE_COUNT> PaintSymbolTiles(const QString& boldFamily) {
    std::array<QImage, TILE_COUNT> tiles;
    for (int digit = 1; digit <= 7; ++digit) {
        QImage tile = BlankTile();
        QPainter painter(&tile);
        BeginTile(painter);
        PaintGlyph(painter, boldFamily, QString::number(digit),
                   QColor::fromRgb(DIGIT_COLOURS[digit - 1]));
        painter.end();
        tiles[digit - 1] = Finish(tile);
    }
    {
        QImage tile = BlankTile();
        QPainter painter(&tile);
        BeginTile(painter);
        PaintFlag(painter);
        painter.end();
        tiles[7] = Finish(tile);
    }
    {
        QImage tile = BlankTile();
        QPainter painter(&tile);
        BeginTile(painter);
        PaintGlyph(painter, boldFamily, QStringLiteral("?"), QColor(28, 34, 92));
        painter.end();
        tiles[8] = Finish(tile);
    }
    {
        QImage tile = BlankTile();
        QPainter painter(&tile);
        BeginTile(painter);
        PaintMine(painter);
        painter.end();
        tiles[9] = Finish(tile);
    }
    {
        QImage tile = BlankTile();
        QPainter painter(&tile);
        BeginTile(painter);
        PaintFlag(painter);
        PaintCross(painter);
        painter.end();
        tiles[10] = Finish(tile);
    }
    return tiles;
}

}  // namespace art
