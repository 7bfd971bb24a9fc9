// Draws the picture of the help's first page: a faceted ball of pentagons and
// hexagons in the middle of a game, with opened cells, digits, flags and a
// question mark. The game on it is real: mines are dealt, counts follow from
// the neighbours, and the opened area is a flood fill, so the picture never
// shows a position that cannot happen.
//
// quarvel-help-picture <output.png>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

namespace {

struct Vector {
    double x = 0, y = 0, z = 0;
};

Vector operator+(Vector a, Vector b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector operator-(Vector a, Vector b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector operator*(Vector a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(Vector a, Vector b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector Cross(Vector a, Vector b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector Unit(Vector a) {
    return a * (1.0 / std::sqrt(Dot(a, a)));
}

// A geodesic sphere: the icosahedron with every triangle split in four, twice.
struct Geodesic {
    std::vector<Vector> vertices;
    std::vector<std::array<int, 3>> triangles;
};

// Each round makes four triangles of one and adds one vertex per edge: two rounds take 20
// triangles to 80 and 320, and 12 vertices to 42 and 162. The first 12 vertices keep their indices
// and stay the ones with five triangles around them.
Geodesic MakeGeodesic(int splits) {
    const double t = (1.0 + std::sqrt(5.0)) / 2.0;
    Geodesic g;
    g.vertices = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vector& v : g.vertices)
        v = Unit(v);
    g.triangles = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                   {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                   {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                   {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int round = 0; round < splits; ++round) {
        std::map<std::pair<int, int>, int> middles;
        // Gives the vertex halfway along an edge, made on the first request. The two triangles at
        // an edge name its ends in opposite order, so the key is the sorted pair: (5, 11) and (11,
        // 5) find the same vertex. With two copies the triangles would no longer share vertices
        // and MakeBall would miss neighbours.
        auto middle = [&](int a, int b) {
            auto key = std::minmax(a, b);
            auto found = middles.find(key);
            if (found != middles.end())
                return found->second;
            g.vertices.push_back(Unit((g.vertices[a] + g.vertices[b]) * 0.5));
            int index = static_cast<int>(g.vertices.size()) - 1;
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto& [a, b, c] : g.triangles) {
            int ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            finer.push_back({a, ab, ca});
            finer.push_back({b, bc, ab});
            finer.push_back({c, ca, bc});
            finer.push_back({ab, bc, ca});
        }
        g.triangles = std::move(finer);
    }
    return g;
}

// One cell of the ball: the dual face around one vertex of the geodesic
// sphere. Two cells share a corner exactly when their vertices share a
// triangle.
struct Cell {
    std::vector<Vector> corners;
    Vector centre;
    Vector normal;
    std::vector<int> neighbours;
    bool mine = false, opened = false, flag = false, question = false;
    int count = 0;
};

// Cell v stands for vertex v, so a neighbour number is a vertex index and a cell index at once.
// The corners are the centres of the triangles around v, pushed onto the sphere: five around the
// twelve first vertices, six around the others.
std::vector<Cell> MakeBall(const Geodesic& g) {
    std::vector<Cell> cells(g.vertices.size());
    std::vector<std::vector<int>> around(g.vertices.size());
    for (int t = 0; t < static_cast<int>(g.triangles.size()); ++t) {
        for (int v : g.triangles[t])
            around[v].push_back(t);
    }
    for (std::size_t v = 0; v < cells.size(); ++v) {
        Cell& cell = cells[v];
        cell.normal = g.vertices[v];
        // u and w span the plane that touches the sphere at the vertex. The y axis is the helper
        // unless the normal is nearly parallel to it, where the cross product would shrink towards
        // zero and Unit would divide by that length.
        Vector u = Unit(
            Cross(std::fabs(cell.normal.y) < 0.9 ? Vector{0, 1, 0} : Vector{1, 0, 0}, cell.normal));
        Vector w = Cross(cell.normal, u);
        std::vector<std::pair<double, Vector>> corners;
        for (int t : around[v]) {
            const auto& [a, b, c] = g.triangles[t];
            Vector centroid = Unit((g.vertices[a] + g.vertices[b] + g.vertices[c]) * (1.0 / 3.0));
            Vector d = centroid - cell.normal;
            // The angle of the corner around the normal. The triangles come in list order, not in
            // order around the vertex, so without the sort below the outline would cross itself.
            corners.emplace_back(std::atan2(Dot(d, w), Dot(d, u)), centroid);
            // A neighbour belongs to two of the triangles around v but is listed once; a double
            // entry would count its mine twice.
            for (int other : g.triangles[t]) {
                if (other != static_cast<int>(v) &&
                    std::find(cell.neighbours.begin(), cell.neighbours.end(), other) ==
                        cell.neighbours.end()) {
                    cell.neighbours.push_back(other);
                }
            }
        }
        std::sort(corners.begin(), corners.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        Vector sum;
        for (const auto& corner : corners) {
            cell.corners.push_back(corner.second);
            sum = sum + corner.second;
        }
        cell.centre = sum * (1.0 / static_cast<double>(corners.size()));
    }
    return cells;
}

// The ball turned so that a pentagon sits a little off the middle.
Vector Turn(Vector p) {
    // Yaw about the y axis, then pitch about the x axis. A pure rotation serves points and normals
    // alike. Afterwards the viewer is on the positive z side, which PlayAGame and Draw both rely
    // on.
    const double yaw = 0.55, pitch = 0.42;
    Vector a{p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y,
             -p.x * std::sin(yaw) + p.z * std::cos(yaw)};
    return {a.x, a.y * std::cos(pitch) - a.z * std::sin(pitch),
            a.y * std::sin(pitch) + a.z * std::cos(pitch)};
}

void PlayAGame(std::vector<Cell>& cells) {
    // A fixed linear congruential sequence, so every build draws the same game.
    std::uint32_t state = 99u;
    // Unsigned arithmetic wraps the state at 32 bits. The lowest bits of such a sequence repeat
    // after a few steps, so they are shifted out before the caller takes a remainder.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    // Integer division rounds down: 162 cells give 2754 / 100 = 27 mines.
    std::size_t mines = cells.size() * 17 / 100;
    // A cell that already has a mine costs another draw, so the number of mines comes out exact.
    for (std::size_t placed = 0; placed < mines;) {
        Cell& cell = cells[next() % cells.size()];
        if (!cell.mine) {
            cell.mine = true;
            ++placed;
        }
    }
    for (Cell& cell : cells) {
        cell.count = static_cast<int>(std::count_if(cell.neighbours.begin(), cell.neighbours.end(),
                                                    [&](int n) { return cells[n].mine; }));
    }

    // Open from the empty cell that faces the viewer most.
    int start = -1;
    // The test for start < 0 comes first, so cells[-1] is not read. With no empty cell start stays
    // -1.
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        if (!cells[i].mine && cells[i].count == 0 &&
            (start < 0 || Turn(cells[i].normal).z > Turn(cells[start].normal).z)) {
            start = i;
        }
    }
    std::vector<int> pending = {start};
    while (!pending.empty()) {
        int i = pending.back();
        pending.pop_back();
        // Several neighbours can push the same cell before its turn comes; skipping opened ones
        // makes the loop end. A start of -1 is dropped here and leaves the ball closed.
        if (i < 0 || cells[i].opened)
            continue;
        cells[i].opened = true;
        // Only an empty cell spreads, and none of its neighbours is a mine, so the fill cannot
        // open one. Numbered cells become its rim.
        if (cells[i].count == 0) {
            for (int n : cells[i].neighbours)
                pending.push_back(n);
        }
    }

    // Flags on most mines at the edge of the opened area, one question mark.
    int seen = 0;
    bool questioned = false;
    for (Cell& cell : cells) {
        bool edge = std::any_of(cell.neighbours.begin(), cell.neighbours.end(),
                                [&](int n) { return cells[n].opened; });
        if (!edge || cell.opened)
            continue;
        if (cell.mine) {
            // Three mines get a flag and the fourth does not: of ten at the edge, numbers 3 and 7,
            // counted from 0, stay bare.
            cell.flag = (seen++ % 4) != 3;
        } else if (!questioned && Turn(cell.normal).z > 0.5) {
            // Goes to the first unmined cell at the edge whose normal is within 60 degrees of the
            // z axis, as cos 60 = 0.5.
            cell.question = true;
            questioned = true;
        }
    }
}

// Draw passes a light of up to 0.45 + 0.65 = 1.1, hence the cap at full intensity.
QColor Shaded(QColor base, double light) {
    return QColor::fromRgbF(static_cast<float>(std::min(1.0, base.redF() * light)),
                            static_cast<float>(std::min(1.0, base.greenF() * light)),
                            static_cast<float>(std::min(1.0, base.blueF() * light)));
}

const QColor DIGIT_COLOURS[] = {QColor(0, 0, 0),     QColor(30, 60, 220), QColor(20, 130, 40),
                                QColor(210, 30, 30), QColor(20, 20, 120), QColor(130, 20, 20),
                                QColor(0, 120, 120)};

void Draw(QImage& image, std::vector<Cell>& cells) {
    const double width = image.width(), height = image.height();
    // The camera is on the z axis and the ball has radius 1, so camera - q.z is at least 2.3 and
    // never zero. In a 480 x 360 picture focal is 424.8 and the ball's outline has a radius of
    // about 135 pixels.
    const double camera = 3.3, focal = std::min(width, height) * 1.18;
    // Takes points that have already been through Turn. y is subtracted because image rows count
    // downwards.
    auto projectTurned = [&](Vector q) {
        double s = focal / (camera - q.z);
        return QPointF(width / 2 + q.x * s, height / 2 - q.y * s);
    };
    auto project = [&](Vector p) { return projectTurned(Turn(p)); };

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient sky(QPointF(width * 0.4, height * 0.3), width * 0.8);
    sky.setColorAt(0.0, QColor(70, 90, 130));
    sky.setColorAt(1.0, QColor(12, 16, 32));
    painter.fillRect(image.rect(), sky);

    std::vector<int> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    // Greater z is nearer, so nearer faces are painted later and cover those behind.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return Turn(cells[a].centre).z < Turn(cells[b].centre).z; });
    const Vector light = Unit({-0.45, 0.6, 1.0});

    for (int i : order) {
        const Cell& cell = cells[i];
        Vector centre = Turn(cell.centre), normal = Turn(cell.normal);
        // Perspective hides a face before its normal reaches z = 0, so the direction to the camera
        // is tested. A normal with z = 0.2 gives 0.2 * 3.3 = 0.66, less than the nearly 1 that the
        // centre takes off.
        if (Dot(normal, Vector{0, 0, camera} - centre) <= 0)
            continue;

        QPolygonF outline;
        for (const Vector& corner : cell.corners)
            outline << project(corner);
        // A face turned away from the light keeps 0.45. The light is not turned with the ball, so
        // it comes from the picture's upper left.
        double brightness = 0.45 + 0.65 * std::max(0.0, Dot(normal, light));
        QColor base = cell.opened ? QColor(222, 214, 196) : QColor(88, 128, 190);
        painter.setPen(QPen(QColor(24, 30, 48), 1.3));
        painter.setBrush(Shaded(base, brightness));
        painter.drawPolygon(outline);

        bool symbol = cell.flag || cell.question || (cell.opened && cell.count > 0);
        if (!symbol)
            continue;
        // Symbols lie on the face, upright on the screen: a 100 x 100 box is
        // mapped onto the face's plane.
        Vector right = Unit(Cross(Vector{0, 1, 0}, normal));
        // The cross product for right is zero only for a normal along the y axis, and such a face
        // was skipped above.
        Vector up = Cross(normal, right);
        const double size = cell.flag ? 0.07 : 0.06;
        QPointF c = projectTurned(centre);
        QPointF ax = projectTurned(centre + right * size) - c;
        // Subtracted this way round, ay points down the screen like the painter's own y axis. Near
        // z = 1 a size of 0.06 is about 11 pixels for 50 box units, so the 88-unit font comes out
        // about 19 pixels high.
        QPointF ay = c - projectTurned(centre + up * size);
        painter.save();
        painter.setTransform(
            QTransform(ax.x() / 50, ax.y() / 50, ay.x() / 50, ay.y() / 50, c.x(), c.y()));
        if (cell.flag) {
            painter.setPen(QPen(QColor(20, 20, 20), 7, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(-8, -42), QPointF(-8, 34));
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(20, 20, 20));
            painter.drawRect(QRectF(-32, 30, 48, 12));
            painter.setBrush(QColor(220, 30, 30));
            painter.drawPolygon(QPolygonF({QPointF(-6, -44), QPointF(38, -24), QPointF(-6, -4)}));
        } else {
            QFont font("DejaVu Sans");
            font.setBold(true);
            font.setPixelSize(88);
            painter.setFont(font);
            painter.setPen(cell.question ? QColor(250, 240, 120)
                                         : DIGIT_COLOURS[std::min(cell.count, 6)]);
            painter.drawText(QRectF(-50, -50, 100, 100), Qt::AlignCenter,
                             cell.question ? QStringLiteral("?") : QString::number(cell.count));
        }
        painter.restore();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    // A build step: it never needs a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    std::vector<Cell> cells = MakeBall(MakeGeodesic(2));
    PlayAGame(cells);
    QImage image(480, 360, QImage::Format_RGB32);
    Draw(image, cells);
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
