#include <GL/gl.h>

#include <algorithm>

#include "core/Game.h"
#include "render/Badge.h"
#include "render/FrameRules.h"

namespace {

constexpr GLfloat CELL_RED = 1.0f;
constexpr GLfloat CELL_GREEN = 0.5f;
constexpr GLfloat CELL_BLUE = 0.5f;

void DrawBadge(const Cell& cell, const BadgeFrame& frame) {
    const double r = cell.symbolScale;
    const double(&e)[3][3] = frame.axes;
    // Normal and colour are the same for all 18 points: given once, they hold
    // for every vertex of the fan.
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(frame.normal[0], frame.normal[1], frame.normal[2]);
    glColor3f(CELL_RED, CELL_GREEN, CELL_BLUE);
    for (int k = 0; k < BADGE_POINTS; ++k) {
        const BadgePoint& p = BadgeShape[k];
        glTexCoord2d(BadgeTexCoords[k].s + frame.du, BadgeTexCoords[k].t + frame.dt);
        glVertex3d(frame.centre[0] + r * (p.x * e[0][0] + p.y * e[1][0] + p.z * e[2][0]),
                   frame.centre[1] + r * (p.x * e[0][1] + p.y * e[1][1] + p.z * e[2][1]),
                   frame.centre[2] + r * (p.x * e[0][2] + p.y * e[1][2] + p.z * e[2][2]));
    }
    glEnd();
}

// The corners of one cell inside the batch that is open (whose colour is
// given); corner ids beyond the vertex sequence wrap round instead of
// reading past it.
void DrawCell(const Board& board, const Cell& cell, double e) {
    const float* texel = CellTexCoords(cell.vertexCount, cell.colourClass);
    const std::size_t vertexCount = board.vertices.size();
    glNormal3d(cell.normal[0], cell.normal[1], cell.normal[2]);
    for (std::uint32_t k = 0; k < cell.vertexCount; ++k, texel += 2) {
        const std::uint16_t corner = cell.corners[k];
        const VertexPosition& v =
            board.vertices[corner < vertexCount ? corner : corner % vertexCount];
        glTexCoord2f(texel[0], texel[1]);
        glVertex3d(v[0] + e * cell.centre[0], v[1] + e * cell.centre[1], v[2] + e * cell.centre[2]);
    }
}

// Draws the run of cells with this corner count that starts at index and
// returns where the run ends. Triangles and quadrilaterals share one batch;
// the larger polygons are one fan each.
std::uint32_t DrawRun(const Board& board, std::uint32_t index, std::uint32_t count,
                      std::uint32_t corners, double e) {
    const bool batched = corners <= 4;
    if (batched) {
        glBegin(corners == 3 ? GL_TRIANGLES : GL_QUADS);
        glColor3f(CELL_RED, CELL_GREEN, CELL_BLUE);
    }
    for (; index < count && board.cells[index].vertexCount == corners; ++index) {
        const Cell& cell = board.cells[index];
        if ((cell.flags & CELL_FRESH) != 0) {
            continue;
        }
        if (!batched) {
            glBegin(GL_TRIANGLE_FAN);
            glColor3f(CELL_RED, CELL_GREEN, CELL_BLUE);
        }
        DrawCell(board, cell, e);
        if (!batched) {
            glEnd();
        }
    }
    if (batched) {
        glEnd();
    }
    return index;
}

}  // namespace

int Game::DrawFrame() {
    if (board == nullptr || board->vertices.empty()) {
        return 0;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);

    const std::uint32_t count =
        std::min<std::uint32_t>(board->cellCount, static_cast<std::uint32_t>(board->cells.size()));

    double e = 0.0;
    if (board->animation == ANIM_NEW_GAME) {
        for (std::uint32_t i = 0; i < count; ++i) {
            board->cells[i].flags = static_cast<std::uint16_t>(board->cells[i].flags & ~CELL_FRESH);
        }
    } else if (board->animation == ANIM_EXPLODING) {
        const std::uint32_t elapsed = host->MillisecondClock() - board->animationStart;
        if (elapsed < EXPLOSION_MILLISECONDS) {
            e = ExplosionFactor(elapsed);
        } else {
            board->animation = ANIM_NORMAL;
        }
    }

    // Badges are drawn in eye coordinates, while the model-view is still the
    // identity, so that their symbols stay upright whatever the rotation.
    for (std::uint32_t i = 0; i < count; ++i) {
        Cell& cell = board->cells[i];
        const CellLook look = LookOfCell(cell.flags);
        cell.symbol = look.symbol;
        cell.colourClass = look.colourClass;
        if (look.symbol != 0) {
            DrawBadge(cell, MakeBadgeFrame(viewRotation, cell, e, viewDistance));
        }
    }

    double view[16];
    std::copy(std::begin(viewRotation), std::end(viewRotation), std::begin(view));
    view[14] = -viewDistance;
    glPushMatrix();
    glLoadMatrixd(view);

    if (!background.vertices.empty() && !background.indices.empty()) {
        // The sphere has a colour and normal of its own: white, and a normal
        // that points at the light in eye coordinates (the transpose of the
        // rotation takes it back into board coordinates), so the picture is
        // lit to full brightness whatever the last cell drawn.
        glColor3f(1.0f, 1.0f, 1.0f);
        glNormal3d(-viewRotation[2], -viewRotation[6], -viewRotation[10]);
        const std::size_t sphereSize = background.vertices.size();
        glBegin(GL_TRIANGLES);
        for (std::uint16_t index : background.indices) {
            const SphereVertex& v = background.vertices[index % sphereSize];
            glTexCoord2f(v.s, v.t);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }

    std::uint32_t index = 0;
    for (std::uint32_t corners = 3; corners <= 6; ++corners) {
        index = DrawRun(*board, index, count, corners, e);
    }

    glPopMatrix();
    host->SwapBuffers();
    return 1;
}
