#include "tools/art/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

constexpr double CANVAS = 256.0;

struct Shape {
    enum class Kind { Polygon, Ellipse, Line } kind;
    std::vector<QPointF> points;  // polygon corners, ellipse centre, line ends
    double rx = 0.0, ry = 0.0;
    QColor fill = Qt::transparent;
    QColor stroke = Qt::transparent;
    double strokeWidth = 0.0;
};

// A face of the cube as origin + u * a + v * b.
struct Face {
    QPointF origin, a, b;
    QPointF At(double u, double v) const { return origin + a * u + b * v; }
    QPolygonF Cell(double u0, double v0, double u1, double v1) const {
        return QPolygonF({At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1)});
    }
};

std::vector<Shape> Describe(int size) {
    // Fine detail disappears at small sizes: fewer tiles, and lines kept at
    // least about a pixel wide.
    const int tiles = size >= 48 ? 3 : (size >= 24 ? 2 : 1);
    const double pixel = CANVAS / size;
    const auto width = [pixel](double base, double minimumPixels) {
        return std::max(base, minimumPixels * pixel);
    };

    const QPointF centre(128.0, 150.0);
    const double radius = 100.0;
    const double dx = radius * std::sqrt(3.0) / 2.0;
    const QPointF top(128.0, centre.y() - radius), bottom(128.0, centre.y() + radius);
    const QPointF upperLeft(centre.x() - dx, centre.y() - radius / 2),
        upperRight(centre.x() + dx, centre.y() - radius / 2);
    const QPointF lowerLeft(centre.x() - dx, centre.y() + radius / 2),
        lowerRight(centre.x() + dx, centre.y() + radius / 2);

    const Face faces[3] = {
        {upperLeft, top - upperLeft, centre - upperLeft},        // top
        {upperLeft, centre - upperLeft, lowerLeft - upperLeft},  // left
        {centre, upperRight - centre, bottom - centre},          // right
    };
    const QColor tileColours[3] = {QColor(200, 194, 236), QColor(150, 142, 204),
                                   QColor(104, 96, 160)};
    const QColor grooveColours[3] = {QColor(96, 88, 140), QColor(70, 62, 116), QColor(46, 42, 84)};
    const QColor opened(238, 238, 246);
    const QColor outline(34, 30, 56);

    std::vector<Shape> shapes;
    shapes.push_back({Shape::Kind::Polygon,
                      {top, upperRight, lowerRight, bottom, lowerLeft, upperLeft},
                      0,
                      0,
                      outline,
                      outline,
                      width(8.0, 1.0)});
    const double gap = tiles > 1 ? 0.045 : 0.0;
    const double step = 1.0 / tiles;
    for (int f = 0; f < 3; ++f) {
        const QPolygonF whole = faces[f].Cell(0, 0, 1, 1);
        shapes.push_back(
            {Shape::Kind::Polygon, {whole.begin(), whole.end()}, 0, 0, grooveColours[f]});
        for (int i = 0; i < tiles; ++i) {
            for (int j = 0; j < tiles; ++j) {
                const bool isOpened = f == 1 && tiles > 1 && i == 0 && j == tiles - 1;
                const QPolygonF cell = faces[f].Cell(i * step + gap, j * step + gap,
                                                     (i + 1) * step - gap, (j + 1) * step - gap);
                shapes.push_back({Shape::Kind::Polygon,
                                  {cell.begin(), cell.end()},
                                  0,
                                  0,
                                  isOpened ? opened : tileColours[f]});
            }
        }
    }

    // A mine on the opened cell of the left face.
    if (tiles > 1) {
        const QPointF mine = faces[1].At(step / 2.0, 1.0 - step / 2.0);
        const double r = 18.0 * step;
        const QColor body(24, 24, 30);
        for (int k = 0; k < 4; ++k) {
            const double angle = k * 3.14159265358979 / 4.0;
            const QPointF reach(std::cos(angle) * r * 1.55, std::sin(angle) * r * 1.55);
            shapes.push_back({Shape::Kind::Line,
                              {mine - reach, mine + reach},
                              0,
                              0,
                              Qt::transparent,
                              body,
                              width(r * 0.3, 1.0)});
        }
        shapes.push_back({Shape::Kind::Ellipse, {mine}, r, r, body});
        shapes.push_back({Shape::Kind::Ellipse,
                          {mine + QPointF(-r * 0.35, -r * 0.35)},
                          r * 0.3,
                          r * 0.3,
                          QColor(235, 235, 245)});
    }

    // The flag stands on the middle of the top face.
    const QPointF foot = faces[0].At(0.5, 0.5);
    const double poleTop = 14.0;
    const QColor pole(30, 28, 40);
    const QColor cloth(228, 36, 40);
    shapes.push_back({Shape::Kind::Ellipse, {foot}, 20.0, 9.0, QColor(112, 104, 158)});
    shapes.push_back(
        {Shape::Kind::Polygon,
         {QPointF(foot.x() + 4.0, poleTop + 2.0), QPointF(foot.x() + 78.0, poleTop + 30.0),
          QPointF(foot.x() + 4.0, poleTop + 58.0)},
         0,
         0,
         cloth,
         QColor(110, 10, 16),
         width(3.0, size >= 32 ? 1.0 : 0.0)});
    shapes.push_back({Shape::Kind::Line,
                      {foot, QPointF(foot.x(), poleTop)},
                      0,
                      0,
                      Qt::transparent,
                      pole,
                      width(9.0, 1.2)});
    return shapes;
}

QString SvgColour(QColor c) {
    if (c.alpha() == 0) {
        return QStringLiteral("none");
    }
    return c.name(QColor::HexRgb);
}

QString SvgPaint(const Shape& shape) {
    QString out = QStringLiteral(" fill=\"%1\"").arg(SvgColour(shape.fill));
    if (shape.fill.alpha() != 0 && shape.fill.alpha() != 255) {
        out += QStringLiteral(" fill-opacity=\"%1\"").arg(shape.fill.alphaF(), 0, 'f', 3);
    }
    if (shape.stroke.alpha() != 0 && shape.strokeWidth > 0.0) {
        out += QStringLiteral(
                   " stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\" "
                   "stroke-linecap=\"round\"")
                   .arg(SvgColour(shape.stroke))
                   .arg(shape.strokeWidth, 0, 'f', 2);
    }
    return out;
}

}  // namespace

QImage PaintIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(size / CANVAS, size / CANVAS);
    for (const Shape& shape : Describe(size)) {
        painter.setBrush(shape.fill.alpha() != 0 ? QBrush(shape.fill) : QBrush(Qt::NoBrush));
        painter.setPen(
            shape.stroke.alpha() != 0 && shape.strokeWidth > 0.0
                ? QPen(shape.stroke, shape.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                : QPen(Qt::NoPen));
        switch (shape.kind) {
            case Shape::Kind::Polygon:
                painter.drawPolygon(
                    QPolygonF(QList<QPointF>(shape.points.begin(), shape.points.end())));
                break;
            case Shape::Kind::Ellipse:
                painter.drawEllipse(shape.points[0], shape.rx, shape.ry);
                break;
            case Shape::Kind::Line:
                painter.drawLine(shape.points[0], shape.points[1]);
                break;
        }
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString IconSvg() {
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 "
        "256\">\n");
    const auto number = [](double v) { return QString::number(v, 'f', 2); };
    for (const Shape& shape : Describe(256)) {
        switch (shape.kind) {
            case Shape::Kind::Polygon: {
                QStringList corners;
                for (const QPointF& p : shape.points) {
                    corners << number(p.x()) + QLatin1Char(',') + number(p.y());
                }
                svg += QStringLiteral("  <polygon points=\"%1\"%2/>\n")
                           .arg(corners.join(QLatin1Char(' ')), SvgPaint(shape));
                break;
            }
            case Shape::Kind::Ellipse:
                svg += QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"%5/>\n")
                           .arg(number(shape.points[0].x()), number(shape.points[0].y()),
                                number(shape.rx), number(shape.ry), SvgPaint(shape));
                break;
            case Shape::Kind::Line:
                svg += QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5/>\n")
                           .arg(number(shape.points[0].x()), number(shape.points[0].y()),
                                number(shape.points[1].x()), number(shape.points[1].y()),
                                SvgPaint(shape));
                break;
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

}  // namespace art
