#include "render/Frame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/Badge.h"
#include "render/CellCursor.h"
#include "render/FrameRules.h"
#include "render/Marks.h"

namespace {

// White: the atlas band already holds the chosen colour, so the vertex
// colour must not tint it (the light scales it, Scene.cpp).
constexpr GLfloat CELL_RED = 1.0f;
constexpr GLfloat CELL_GREEN = 1.0f;
constexpr GLfloat CELL_BLUE = 1.0f;

// A number whose neighbours are all settled keeps this share of its light.
constexpr GLfloat FINISHED_SHADE = 0.45f;

void DrawBadge(const Cell& cell, const BadgeFrame& frame, GLfloat shade) {
    const double r = cell.symbolScale;
    const double(&e)[3][3] = frame.axes;
    // Normal and colour are the same for all 18 points: given once, they hold
    // for every vertex of the fan.
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(frame.normal[0], frame.normal[1], frame.normal[2]);
    glColor3f(CELL_RED * shade, CELL_GREEN * shade, CELL_BLUE * shade);
    for (int k = 0; k < BADGE_POINTS; ++k) {
        const BadgePoint& p = BadgeShape[k];
        glTexCoord2d(BadgeTexCoords[k].s + frame.du, BadgeTexCoords[k].t + frame.dt);
        glVertex3d(frame.centre[0] + r * (p.x * e[0][0] + p.y * e[1][0] + p.z * e[2][0]),
                   frame.centre[1] + r * (p.x * e[0][1] + p.y * e[1][1] + p.z * e[2][1]),
                   frame.centre[2] + r * (p.x * e[0][2] + p.y * e[1][2] + p.z * e[2][2]));
    }
    glEnd();
}

// The order in which a quadrilateral's corners go into the triangle batch:
// the fan from corner 0, as picking takes it. A driver left to split GL_QUADS
// may cut along the other diagonal, which shows another surface wherever the
// four corners are not in one plane.
constexpr std::uint32_t QUAD_AS_FAN[6] = {0, 1, 2, 0, 2, 3};
constexpr std::uint32_t IN_ORDER[MAX_CORNERS] = {0, 1, 2, 3, 4, 5};

// The corners of one cell inside the batch that is open (whose colour is
// given); corner ids beyond the vertex sequence wrap round instead of
// reading past it.
void DrawCell(const Board& board, const Cell& cell, double e) {
    const float* texel = CellTexCoords(cell.vertexCount, cell.colourClass);
    const std::size_t vertexCount = board.vertices.size();
    const bool quad = cell.vertexCount == 4;
    const std::uint32_t* order = quad ? QUAD_AS_FAN : IN_ORDER;
    const std::uint32_t points = quad ? 6 : cell.vertexCount;
    glNormal3d(cell.normal[0], cell.normal[1], cell.normal[2]);
    for (std::uint32_t n = 0; n < points; ++n) {
        const std::uint32_t k = order[n];
        const std::uint16_t corner = cell.corners[k];
        const VertexPosition& v =
            board.vertices[corner < vertexCount ? corner : corner % vertexCount];
        glTexCoord2f(texel[2 * k], texel[2 * k + 1]);
        glVertex3d(v[0] + e * cell.centre[0], v[1] + e * cell.centre[1], v[2] + e * cell.centre[2]);
    }
}

// Draws the run of cells with this corner count that starts at index and
// returns where the run ends. Triangles and quadrilaterals share one batch
// of triangles; the larger polygons are one fan each.
std::uint32_t DrawRun(const Board& board, std::uint32_t index, std::uint32_t count,
                      std::uint32_t corners, double e) {
    const bool batched = corners <= 4;
    if (batched) {
        glBegin(GL_TRIANGLES);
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

std::uint32_t DrawnCellCount(const Board& board) {
    return std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
}

}  // namespace

int Render::DrawFrame(Board* board, ViewState& view, GameHost& host, const FrameLook& look,
                      const Hint* hint) {
    if (DrawBoardPicture(board, view, host, look) == 0) {
        return 0;
    }
    DrawMarks(*board, view, look, hint);
    return 1;
}

int Render::DrawBoardPicture(Board* board, ViewState& view, GameHost& host, const FrameLook& look) {
    if (board == nullptr || board->vertices.empty()) {
        return 0;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);

    const std::uint32_t count = DrawnCellCount(*board);

    double e = 0.0;
    if (board->animation == ANIM_NEW_GAME) {
        for (std::uint32_t i = 0; i < count; ++i) {
            board->cells[i].flags = static_cast<std::uint16_t>(board->cells[i].flags & ~CELL_FRESH);
        }
    } else if (board->animation == ANIM_EXPLODING) {
        const std::uint32_t elapsed = host.MillisecondClock() - board->animationStart;
        if (elapsed < EXPLOSION_MILLISECONDS) {
            e = ExplosionFactor(elapsed);
            // The explosion goes on: the next frame is due, and the first one
            // past its end draws the board at rest and asks for no more.
            host.RequestFrame();
        } else {
            board->animation = ANIM_NORMAL;
        }
    }
    // Badges are drawn in eye coordinates, while the model-view is still the
    // identity, so that their symbols stay upright whatever the rotation.
    // A hidden board (a paused game) shows no cell at all, only the
    // background.
    for (std::uint32_t i = 0; i < count && !look.hidden; ++i) {
        Cell& cell = board->cells[i];
        const CellLook shown = LookOfCell(cell.flags);
        cell.symbol = shown.symbol;
        cell.colourClass = shown.colourClass;
        if (shown.symbol != 0) {
            const bool finished = look.dimFinished && shown.symbol <= 7 &&
                                  IsFinishedNumber(*board, static_cast<std::int32_t>(i));
            DrawBadge(cell, MakeBadgeFrame(view.viewRotation, cell, e, view.viewDistance),
                      finished ? FINISHED_SHADE : 1.0f);
        }
    }

    double modelView[16];
    std::copy(std::begin(view.viewRotation), std::end(view.viewRotation), std::begin(modelView));
    modelView[14] = -view.viewDistance;
    glPushMatrix();
    glLoadMatrixd(modelView);

    if (!view.background.vertices.empty() && !view.background.indices.empty()) {
        // The sphere has a colour and normal of its own: white, and a normal
        // that points at the light in eye coordinates (the transpose of the
        // rotation takes it back into board coordinates), so the picture is
        // lit to full brightness whatever the last cell drawn.
        // It grows with the view distance, so a zoom moves the board alone.
        glPushMatrix();
        const double grown = view.viewDistance / START_VIEW_DISTANCE;
        glScaled(grown, grown, grown);
        glColor3f(1.0f, 1.0f, 1.0f);
        glNormal3d(-view.viewRotation[2], -view.viewRotation[6], -view.viewRotation[10]);
        const std::size_t sphereSize = view.background.vertices.size();
        glBegin(GL_TRIANGLES);
        for (std::uint16_t index : view.background.indices) {
            const SphereVertex& v = view.background.vertices[index % sphereSize];
            glTexCoord2f(v.s, v.t);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
        glPopMatrix();
    }

    std::uint32_t index = 0;
    for (std::uint32_t corners = 3; corners <= 6 && !look.hidden; ++corners) {
        index = DrawRun(*board, index, count, corners, e);
    }
    glPopMatrix();
    return 1;
}

// The cells at rest are where the pointer picks; while they fly apart no
// mark would sit on them. The keyboard's cursor looks the same.
void Render::DrawMarks(const Board& board, const ViewState& view, const FrameLook& look,
                       const Hint* hint, int targetWidth, int targetHeight) {
    const std::vector<MarkOutline> outlines = MarkOutlines(board, view, look, hint);
    if (outlines.empty()) {
        return;
    }
    const MarkProjection projection = CurrentMarkProjection();
    if (targetWidth <= 0 || targetHeight <= 0) {
        targetWidth = projection.viewport[0] + projection.viewport[2];
        targetHeight = projection.viewport[1] + projection.viewport[3];
    }
    DrawMarkRuns(MarkRuns(board, view, outlines, projection), targetWidth, targetHeight);
}

namespace {

// FNV-1a over 64-bit words: cheap beside a frame (a 20k-cell board takes
// tens of microseconds), and any change of a cell or a corner shows.
constexpr std::uint64_t DIGEST_START = 14695981039346656037ull;
constexpr std::uint64_t DIGEST_PRIME = 1099511628211ull;

std::uint64_t Digest(std::uint64_t digest, std::uint64_t word) {
    return (digest ^ word) * DIGEST_PRIME;
}

std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

Render::BoardPictureKey Render::PictureKeyNow(const Board* board, const ViewState& view,
                                              const FrameLook& look, std::uint32_t atlasTexture,
                                              std::uint32_t atlasUploads, int width, int height) {
    BoardPictureKey key;
    if (board == nullptr || board->vertices.empty()) {
        return key;
    }
    key.board = board;
    key.cellCount = DrawnCellCount(*board);
    std::uint64_t flags = DIGEST_START;
    for (std::uint32_t i = 0; i < key.cellCount; ++i) {
        flags = Digest(flags, board->cells[i].flags);
    }
    // A built board's stamp stands for its geometry; one made by hand may
    // have moved its corners in place.
    std::uint64_t geometry = Digest(DIGEST_START, board->geometryStamp);
    if (board->geometryStamp == 0) {
        for (std::uint32_t i = 0; i < key.cellCount; ++i) {
            const Cell& cell = board->cells[i];
            geometry = Digest(geometry, std::uint64_t{cell.vertexCount} |
                                            std::uint64_t{cell.corners[0]} << 8 |
                                            std::uint64_t{cell.corners[1]} << 24 |
                                            std::uint64_t{cell.corners[2]} << 40);
        }
        for (const VertexPosition& v : board->vertices) {
            geometry = Digest(Digest(Digest(geometry, Bits(v[0])), Bits(v[1])), Bits(v[2]));
        }
    }
    key.flagDigest = flags;
    key.geometryDigest = geometry;
    key.animation = board->animation;
    key.hidden = look.hidden;
    key.dimFinished = look.dimFinished;
    std::copy(std::begin(view.viewRotation), std::end(view.viewRotation),
              std::begin(key.viewRotation));
    key.viewDistance = view.viewDistance;
    glGetDoublev(GL_PROJECTION_MATRIX, key.projection);
    key.background = view.background.vertices.data();
    key.backgroundSize = view.background.indices.size();
    key.atlasTexture = atlasTexture;
    key.atlasUploads = atlasUploads;
    key.width = width;
    key.height = height;
    return key;
}
