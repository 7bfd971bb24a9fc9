// Frame drawing in the immediate mode that the renderer uses, against the same
// geometry handed over in vertex arrays (the floor: what the GL pipeline
// itself costs); and picking against the angle-sum rule it replaced. Ratios are
// printed at the end, measured in the same run.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "OffscreenView.h"
#include "game/Game.h"
#include "render/Badge.h"
#include "render/FrameRules.h"
#include "render/TextureAtlas.h"
#include "render/ViewSize.h"
#include "tests/render/AngleSumPick.h"

namespace {

constexpr int WIDTH = 500;
constexpr int HEIGHT = 432;

// A torus of quadrilaterals with normals into the solid and a game-like mix
// of states: about half the cells carry a badge.
Board TorusBoard(int rings, int segments) {
    Board board;
    const double major = 0.7, minor = 0.28;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            double a = 2 * M_PI * r / rings, b = 2 * M_PI * s / segments;
            board.vertices.push_back({(major + minor * std::cos(b)) * std::cos(a),
                                      (major + minor * std::cos(b)) * std::sin(a),
                                      minor * std::sin(b)});
        }
    }
    auto id = [&](int r, int s) {
        return static_cast<std::uint16_t>(((r + rings) % rings) * segments +
                                          (s + segments) % segments);
    };
    std::uint32_t seed = 12345;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            Cell cell;
            cell.vertexCount = 4;
            const std::uint16_t corners[4] = {id(r, s), id(r + 1, s), id(r + 1, s + 1),
                                              id(r, s + 1)};
            for (int k = 0; k < 4; ++k) {
                cell.corners[k] = corners[k];
                for (int axis = 0; axis < 3; ++axis)
                    cell.centre[axis] += board.vertices[corners[k]][axis] / 4;
            }
            const VertexPosition& p0 = board.vertices[corners[0]];
            const VertexPosition& p1 = board.vertices[corners[1]];
            const VertexPosition& p2 = board.vertices[corners[2]];
            double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
            double v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                           u[0] * v[1] - u[1] * v[0]};
            double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // Into the solid: against the direction from the tube's axis.
            double a = 2 * M_PI * (r + 0.5) / rings;
            double axis[3] = {major * std::cos(a), major * std::sin(a), 0.0};
            double outward = 0;
            for (int i = 0; i < 3; ++i)
                outward += n[i] * (cell.centre[i] - axis[i]);
            for (int i = 0; i < 3; ++i)
                cell.normal[i] = (outward > 0 ? -n[i] : n[i]) / length;
            cell.symbolScale = 0.35 * std::sqrt(length);
            seed = seed * 1103515245u + 12345u;
            std::uint32_t pick = (seed >> 16) % 10;
            if (pick < 4) {
                cell.flags = 0;
            } else if (pick == 4) {
                cell.flags = CELL_FLAG;
            } else {
                cell.flags = static_cast<std::uint16_t>(CELL_OPENED | ((seed >> 8) % 8));
            }
            board.cells.push_back(cell);
        }
    }
    board.cellCount = static_cast<std::uint32_t>(board.cells.size());
    return board;
}

struct Shape {
    int rings, segments;
};
constexpr Shape SHAPES[3] = {{36, 36}, {100, 100}, {260, 250}};

class FinishingHost : public GameHost {
  public:
};

struct Scene {
    OffscreenView* view = nullptr;
    Game* game = nullptr;
    TextureAtlas* atlas = nullptr;
    FinishingHost host;
    Board boards[3];
    // The largest board as made by hand, which is picked by a look at every
    // cell: the built ones go through the grid of the cells near the ray.
    Board everyCell;
};
Scene scene;

// The vertex arrays of exactly what one frame draws immediately.
struct Arrays {
    std::vector<float> position, texel, normal, colour;
    void Add(const double* p, double s, double t, const double* n) {
        position.insert(position.end(), {float(p[0]), float(p[1]), float(p[2])});
        texel.insert(texel.end(), {float(s), float(t)});
        normal.insert(normal.end(), {float(n[0]), float(n[1]), float(n[2])});
        colour.insert(colour.end(), {1.0f, 0.5f, 0.5f});
    }
    GLsizei Count() const { return static_cast<GLsizei>(position.size() / 3); }
    void Bind() const {
        glVertexPointer(3, GL_FLOAT, 0, position.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texel.data());
        glNormalPointer(GL_FLOAT, 0, normal.data());
        glColorPointer(3, GL_FLOAT, 0, colour.data());
    }
};

struct Floor {
    Arrays badges, sphere, cells;
    std::vector<GLint> badgeFirst;
    std::vector<GLsizei> badgeCount;
};

Floor MakeFloor(Board& board) {
    Game& game = *scene.game;
    Floor floor;
    for (std::uint32_t i = 0; i < board.cellCount; ++i) {
        Cell& cell = board.cells[i];
        CellLook look = LookOfCell(cell.flags);
        cell.symbol = look.symbol;
        cell.colourClass = look.colourClass;
        if (look.symbol == 0)
            continue;
        BadgeFrame f = MakeBadgeFrame(game.viewRotation, cell, 0.0, game.viewDistance);
        floor.badgeFirst.push_back(floor.badges.Count());
        floor.badgeCount.push_back(BADGE_POINTS);
        for (int k = 0; k < BADGE_POINTS; ++k) {
            const BadgePoint& p = BadgeShape[k];
            double v[3];
            for (int axis = 0; axis < 3; ++axis) {
                v[axis] = f.centre[axis] +
                          cell.symbolScale * (p.x * f.axes[0][axis] + p.y * f.axes[1][axis] +
                                              p.z * f.axes[2][axis]);
            }
            floor.badges.Add(v, BadgeTexCoords[k].s + f.du, BadgeTexCoords[k].t + f.dt, f.normal);
        }
    }
    const double up[3] = {0, 0, -1};
    for (std::uint16_t index : game.background.indices) {
        const SphereVertex& v = game.background.vertices[index];
        const double p[3] = {v.x, v.y, v.z};
        floor.sphere.Add(p, v.s, v.t, up);
    }
    // The same triangles as the frame: each quadrilateral as the fan from
    // its corner 0.
    for (std::uint32_t i = 0; i < board.cellCount; ++i) {
        const Cell& cell = board.cells[i];
        const float* texel = CellTexCoords(cell.vertexCount, cell.colourClass);
        for (int k : {0, 1, 2, 0, 2, 3}) {
            floor.cells.Add(board.vertices[cell.corners[k]].data(), texel[2 * k], texel[2 * k + 1],
                            cell.normal);
        }
    }
    return floor;
}

void DrawFloor(const Floor& floor) {
    Game& game = *scene.game;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    floor.badges.Bind();
    glMultiDrawArrays(GL_TRIANGLE_FAN, floor.badgeFirst.data(), floor.badgeCount.data(),
                      static_cast<GLsizei>(floor.badgeFirst.size()));
    double view[16];
    std::copy(std::begin(game.viewRotation), std::end(game.viewRotation), view);
    view[14] = -game.viewDistance;
    glPushMatrix();
    glLoadMatrixd(view);
    floor.sphere.Bind();
    glDrawArrays(GL_TRIANGLES, 0, floor.sphere.Count());
    floor.cells.Bind();
    glDrawArrays(GL_TRIANGLES, 0, floor.cells.Count());
    glPopMatrix();
    glFinish();
}

void Immediate(benchmark::State& state) {
    Board& board = scene.boards[state.range(0)];
    scene.game->board = &board;
    for (auto _ : state) {
        scene.game->DrawFrame();
        glFinish();  // the frame is timed until it is drawn, as the floor's is
    }
    state.counters["cells"] = board.cellCount;
}

void Arrays_(benchmark::State& state) {
    Board& board = scene.boards[state.range(0)];
    Floor floor = MakeFloor(board);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (auto _ : state) {
        DrawFloor(floor);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    state.counters["cells"] = board.cellCount;
}

// Clicks spread over the window, the same for both picks.
std::pair<int, int> Click(std::int64_t n) {
    return {static_cast<int>(37 + (n * 53) % 430), static_cast<int>(29 + (n * 31) % 380)};
}

void Pick(benchmark::State& state) {
    Board& board = scene.boards[2];
    scene.game->board = &board;
    std::int64_t n = 0;
    for (auto _ : state) {
        auto [x, y] = Click(n++);
        scene.game->mouseX = static_cast<std::int16_t>(x);
        scene.game->mouseY = static_cast<std::int16_t>(y);
        benchmark::DoNotOptimize(scene.game->PickCell());
    }
}

void PickEveryCell(benchmark::State& state) {
    scene.game->board = &scene.everyCell;
    std::int64_t n = 0;
    for (auto _ : state) {
        auto [x, y] = Click(n++);
        scene.game->mouseX = static_cast<std::int16_t>(x);
        scene.game->mouseY = static_cast<std::int16_t>(y);
        benchmark::DoNotOptimize(scene.game->PickCell());
    }
}

void PickAngleSum(benchmark::State& state) {
    Board& board = scene.boards[2];
    std::int64_t n = 0;
    for (auto _ : state) {
        auto [x, y] = Click(n++);
        scene.game->mouseX = static_cast<std::int16_t>(x);
        scene.game->mouseY = static_cast<std::int16_t>(y);
        benchmark::DoNotOptimize(AngleSumPick(*scene.game, board));
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %12s %12s %8s\n", "cells", "immediate", "arrays", "ratio");
        for (int i = 0; i < 3; ++i) {
            auto immediate = milliseconds.find("Immediate/" + std::to_string(i));
            auto arrays = milliseconds.find("Arrays/" + std::to_string(i));
            if (immediate == milliseconds.end() || arrays == milliseconds.end())
                continue;
            std::printf("%-10u %9.3f ms %9.3f ms %7.2fx  (target 1.5x)\n",
                        scene.boards[i].cellCount, immediate->second, arrays->second,
                        immediate->second / arrays->second);
        }
        auto pick = milliseconds.find("Pick");
        auto angleSum = milliseconds.find("PickAngleSum");
        if (pick != milliseconds.end() && angleSum != milliseconds.end()) {
            std::printf(
                "pick of %u cells: %.3f ms (target 5 ms), angle-sum pick %.3f ms, ratio %.2fx\n",
                scene.boards[2].cellCount, pick->second, angleSum->second,
                pick->second / angleSum->second);
        }
        auto everyCell = milliseconds.find("PickEveryCell");
        if (pick != milliseconds.end() && everyCell != milliseconds.end()) {
            std::printf("pick through the grid / a look at every cell: %.4f ms / %.3f ms, %.3fx\n",
                        pick->second, everyCell->second, pick->second / everyCell->second);
        }
    }

  private:
    std::map<std::string, double> milliseconds;
};

// Fallback art so the frame is textured when no texture folder is at hand.
void WriteFallbackTexture(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "texture");
    std::string data(ATLAS_SOURCE_BYTES, '\xC0');
    for (std::size_t at = 40000; at + 3 < data.size(); at += 4)
        data[at + 3] = '\xFF';
    std::FILE* file = std::fopen((folder / "texture" / "texture.dat").c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(data.data(), 1, data.size(), file);
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!OffscreenView::DisplayAvailable()) {
        std::fprintf(stderr, "quarvel-bench-render needs an X display (run it under xvfb-run)\n");
        return 1;
    }
    OffscreenView view(WIDTH, HEIGHT);
    if (!view.IsReady()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    Game game;
    game.host = &scene.host;
    game.SetupScene(WIDTH, HEIGHT);
    // A turned view, as after some dragging.
    game.mouseX = 250;
    game.mouseY = 216;
    game.RotateView(290, 170);
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / "quarvel-bench-render";
    WriteFallbackTexture(scratch);
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch);
    TextureAtlas atlas;
    atlas.Rebuild();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(scratch);

    scene.view = &view;
    scene.game = &game;
    scene.atlas = &atlas;
    for (int i = 0; i < 3; ++i) {
        scene.boards[i] = TorusBoard(SHAPES[i].rings, SHAPES[i].segments);
        scene.boards[i].geometryStamp = NewGeometryStamp();
    }
    scene.everyCell = scene.boards[2];
    scene.everyCell.geometryStamp = 0;

    // The two picks must find the same cells before their times mean
    // anything; they part only where the angle sum drops a cell seen at a
    // grazing angle near the torus's silhouette.
    int differences = 0;
    for (std::int64_t n = 0; n < 200; ++n) {
        auto [x, y] = Click(n);
        game.board = &scene.boards[2];
        game.mouseX = static_cast<std::int16_t>(x);
        game.mouseY = static_cast<std::int16_t>(y);
        differences += game.PickCell() != AngleSumPick(game, scene.boards[2]);
    }
    if (differences > 4) {
        std::fprintf(stderr, "the pick differs from the angle-sum pick at %d of 200 clicks\n",
                     differences);
        return 1;
    }

    for (int i = 0; i < 3; ++i) {
        benchmark::RegisterBenchmark("Immediate", Immediate)->Arg(i)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Arrays", Arrays_)->Arg(i)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Pick", Pick)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PickEveryCell", PickEveryCell)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PickAngleSum", PickAngleSum)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
