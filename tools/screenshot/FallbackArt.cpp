/*
 * Paints simple cell shapes, badges and a sky with QPainter and packs their pixels by hand into a
 * raw texture file and a BMP. The painting helpers work in upright coordinates and return finished
 * images; WriteFallbackArt turns these into bytes. The texture file gets no header, so the order
 * and size of its blocks are the whole format. Drawing the digits needs a QGuiApplication, which
 * the caller must have created.
 */
#include "FallbackArt.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <filesystem>
#include <fstream>

#include "render/CellShapes.h"

namespace {

// Texture space has t growing upwards while images are painted top-down, so
// everything is painted upright and flipped before it is stored.
QImage Flipped(const QImage& image) {
    return image.mirrored(false, true);
}

// A corner with t = 437 lands on row 25. Row 0 thus holds the lowest t, which is already the order
// of storage, so these shapes are not flipped. count must match the length of the array.
QPolygonF ShapeOutline(const ShapeCorner* corners, int count) {
    QPolygonF polygon;
    for (int k = 0; k < count; ++k) {
        // Image row r is texture row 412 + r of the reference band.
        polygon << QPointF(corners[k].s, corners[k].t - 412.0);
    }
    return polygon;
}

QImage ShapeImage() {
    QImage image(400, 100, QImage::Format_RGB32);
    // Pixels outside the four shapes stay black and are stored as 0.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF shapes[4] = {ShapeOutline(TRIANGLE_CORNERS, 3), ShapeOutline(QUAD_CORNERS, 4),
                                 ShapeOutline(PENTAGON_CORNERS, 5),
                                 ShapeOutline(HEXAGON_CORNERS, 6)};
    for (const QPolygonF& shape : shapes) {
        QRectF box = shape.boundingRect();
        QRadialGradient fill(box.center(), box.width() * 0.6);
        fill.setColorAt(0.0, QColor(255, 255, 255));
        fill.setColorAt(1.0, QColor(205, 205, 205));
        painter.setBrush(fill);
        painter.setPen(QPen(QColor(120, 120, 120), 3.0));
        painter.drawPolygon(shape);
    }
    // Painting is ended explicitly because the image is handed on while the painter object still
    // exists.
    painter.end();
    return image;  // the outlines are given in image rows already
}

void DrawFlag(QPainter& painter, bool crossed) {
    painter.setPen(QPen(QColor(40, 40, 40), 3));
    painter.drawLine(QPointF(18, 12), QPointF(18, 40));
    painter.drawLine(QPointF(11, 40), QPointF(27, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 20, 30));
    painter.drawPolygon(QPolygonF() << QPointF(19, 11) << QPointF(38, 19) << QPointF(19, 27));
    if (crossed) {
        painter.setPen(QPen(QColor(0, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(12, 12), QPointF(38, 38));
        painter.drawLine(QPointF(38, 12), QPointF(12, 38));
    }
}

void DrawMine(QPainter& painter) {
    painter.setPen(QPen(QColor(20, 20, 20), 3, Qt::SolidLine, Qt::RoundCap));
    // Four lines through the middle of the tile, 45 degrees apart, give eight spikes.
    for (int k = 0; k < 4; ++k) {
        painter.save();
        painter.translate(25, 25);
        painter.rotate(45.0 * k);
        painter.drawLine(QPointF(-15, 0), QPointF(15, 0));
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawEllipse(QPointF(25, 25), 10, 10);
    painter.setBrush(QColor(235, 235, 235));
    painter.drawEllipse(QPointF(21, 21), 3, 3);
}

// Numbers 0 to 6 give the digits 1 to 7, then follow flag, question mark and mine; a higher number
// gives the crossed flag. The background stays transparent because the alpha of the tiles is
// stored too.
QImage Tile(int tile) {
    QImage image(50, 50, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font("DejaVu Sans", 26, QFont::Bold);
    // The pixel size replaces the point size above, so the glyphs fill the 50-pixel tile alike at
    // any screen resolution.
    font.setPixelSize(34);
    painter.setFont(font);
    static const QColor digits[7] = {QColor(20, 60, 220), QColor(20, 130, 30), QColor(210, 30, 30),
                                     QColor(20, 20, 130), QColor(130, 20, 20), QColor(0, 130, 130),
                                     QColor(30, 30, 30)};
    if (tile < 7) {
        painter.setPen(digits[tile]);
        painter.drawText(QRectF(0, 0, 50, 50), Qt::AlignCenter, QString::number(tile + 1));
    } else if (tile == 7) {
        DrawFlag(painter, false);
    } else if (tile == 8) {
        painter.setPen(QColor(30, 30, 160));
        painter.drawText(QRectF(0, 0, 50, 50), Qt::AlignCenter, QStringLiteral("?"));
    } else if (tile == 9) {
        DrawMine(painter);
    } else {
        DrawFlag(painter, true);
    }
    painter.end();
    return Flipped(image);
}

QImage Sky() {
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 100);
    sky.setColorAt(0.0, QColor(25, 45, 110));
    sky.setColorAt(0.6, QColor(70, 120, 190));
    sky.setColorAt(1.0, QColor(200, 215, 235));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 90));
    // The clouds are given in top-down rows, so they hang in the lower, paler part of the picture;
    // the flip comes afterwards.
    painter.drawEllipse(QPointF(30, 70), 22, 8);
    painter.drawEllipse(QPointF(70, 62), 18, 6);
    painter.end();
    return Flipped(image);
}

}  // namespace

bool WriteFallbackArt(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder + "/texture", error);
    if (error) {
        return false;
    }
    std::string data;
    // 400 * 100 grey bytes for the shapes and 11 * 50 * 50 * 4 bytes for the tiles make 40000 +
    // 110000 = 150000.
    data.reserve(150000);
    QImage shapes = ShapeImage();
    for (int r = 0; r < 100; ++r) {
        for (int x = 0; x < 400; ++x) {
            data += static_cast<char>(qGray(shapes.pixel(x, r)));
        }
    }
    for (int tile = 0; tile < 11; ++tile) {
        QImage image = Tile(tile);
        for (int r = 0; r < 50; ++r) {
            for (int k = 0; k < 50; ++k) {
                QRgb p = image.pixel(k, r);
                // Tile pixels are stored as blue, green, red, alpha, whatever the byte order of
                // the machine.
                data += static_cast<char>(qBlue(p));
                data += static_cast<char>(qGreen(p));
                data += static_cast<char>(qRed(p));
                data += static_cast<char>(qAlpha(p));
            }
        }
    }
    std::ofstream texture(folder + "/texture/texture.dat", std::ios::binary);
    texture.write(data.data(), static_cast<std::streamsize>(data.size()));

    // A 24-bit bitmap, rows bottom-up: Flipped() has put the bottom row first.
    QImage sky = Sky();
    std::string bitmap(54, '\0');
    // Writes the lowest byte first, as BMP headers want it: 30054 at offset 2 becomes 0x66, 0x75,
    // 0, 0. Fields that are not put keep the zeros of the string.
    auto put = [&bitmap](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bitmap[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    // The pixels take 100 * 100 * 3 = 30000 bytes after a header of 14 + 40. BMP rows are padded
    // to a multiple of four bytes; 300 already is one, but another width could need padding here
    // and in the loop below.
    put(2, 54 + 30000, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 100, 4);
    // A positive height tells readers that the bottom row comes first.
    put(22, 100, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, 30000, 4);
    for (int r = 0; r < 100; ++r) {
        for (int k = 0; k < 100; ++k) {
            QRgb p = sky.pixel(k, r);
            bitmap += static_cast<char>(qBlue(p));
            bitmap += static_cast<char>(qGreen(p));
            bitmap += static_cast<char>(qRed(p));
        }
    }
    std::ofstream background(folder + "/texture/quarvel.bmp", std::ios::binary);
    background.write(bitmap.data(), static_cast<std::streamsize>(bitmap.size()));
    // A file that could not be opened leaves its stream in the failed state, so this covers
    // opening as well.
    return texture.good() && background.good();
}
