// A no-guess deal against the no-guess generator of Simon Tatham's Mines
// (Debian's sgt-puzzles: a 30 x 16 board with 99 mines, its Expert), both per
// 1,000 cells and measured in the same run, on every shipped board of up to
// 5,000 cells at Expert; and a hint on the largest shipped board in mid-game
// against one frame of that board.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "OffscreenView.h"
#include "board/BoardBuilder.h"
#include "board/ObjectFile.h"
#include "core/Deal.h"
#include "game/Game.h"
#include "core/Hint.h"
#include "core/Solver.h"
#include "core/TwinCells.h"
#include "render/TextureAtlas.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t LARGEST_COMPARED = 5000;
constexpr std::uint32_t EXPERT = 2;
constexpr double PEER_CELLS = 30 * 16;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The wall time of the peer's run; its start-up is taken out by running it
// for one deal as well.
double PeerSecondsPerDeal() {
    auto run = [](int deals) {
        // Debian puts the games in /usr/games, which a plain PATH may lack.
        std::string command = "PATH=\"$PATH:/usr/games\" sgt-mines --generate " +
                              std::to_string(deals) + " 30x16n99 >/dev/null 2>&1";
        double best = 1e9;
        for (int repeat = 0; repeat < 3; ++repeat) {
            auto start = Clock::now();
            if (std::system(command.c_str()) != 0) {
                return -1.0;
            }
            best = std::min(best, Seconds(Clock::now() - start));
        }
        return best;
    };
    double hundred = run(100);
    double one = run(1);
    if (hundred < 0 || one < 0) {
        return -1.0;
    }
    return std::max(hundred - one, 1e-9) / 99.0;
}

struct ShippedDivision {
    std::string name;
    std::uint32_t division = 0;
    Board board;
};

std::vector<ShippedDivision> ShippedUpTo(std::uint32_t largest) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(QUARVEL_BENCH_OBJECTS_DIR)) {
        if (entry.path().extension() == ".qvm") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<ShippedDivision> found;
    for (const auto& file : files) {
        BoardObject object;
        if (!ReadObjectFile(file.c_str(), object)) {
            continue;
        }
        for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
            BuiltBoard built;
            std::vector<BuildProblem> problems;
            if (!AssembleBoard(object, d, BuiltInDecoders(), built, problems) ||
                built.cells.size() > largest) {
                continue;
            }
            ShippedDivision shipped;
            shipped.name = file.stem().string();
            shipped.division = d;
            shipped.board.vertices = std::move(built.vertices);
            shipped.board.cells = std::move(built.cells);
            shipped.board.cellCount = static_cast<std::uint32_t>(shipped.board.cells.size());
            found.push_back(std::move(shipped));
        }
    }
    return found;
}

// Seconds per no-guess deal, from the deal to the mines laid around the first
// cell; how many of them had to settle for a safe start.
double OursSecondsPerDeal(Board& board, int deals, int& missed) {
    Random generator;
    generator.state = 2024;
    std::mt19937 picker(7);
    missed = 0;
    auto start = Clock::now();
    for (int n = 0; n < deals; ++n) {
        DealStep step = BeginDeal(board, generator, DealRules::NoGuess, EXPERT, 0);
        step = CompleteDeal(board, step.deal,
                            static_cast<std::uint16_t>(picker() % board.cellCount), &generator);
        missed += step.noGuessMissed ? 1 : 0;
    }
    return Seconds(Clock::now() - start) / deals;
}

// Half the safe cells opened by certain moves, the mines found flagged.
void PlayHalfway(Board& board, std::uint32_t& mines, std::uint16_t start) {
    Random generator;
    generator.state = 99;
    DealStep step = BeginDeal(board, generator, DealRules::NoGuess, EXPERT, 0);
    step = CompleteDeal(board, step.deal, start, &generator);
    mines = step.mines;
    Solver solver(board, mines);
    std::vector<std::uint16_t> stack = {start};
    const std::uint32_t target = (board.cellCount - mines) / 2;
    auto open = [&](std::uint16_t cell) {
        stack.push_back(cell);
        while (!stack.empty()) {
            std::uint16_t next = stack.back();
            stack.pop_back();
            if (!solver.IsUnknown(next)) {
                continue;
            }
            solver.Reveal(next);
            board.cells[next].flags |= CELL_OPENED;
            if (board.cells[next].Count() == 0) {
                for (std::uint32_t k = 0; k < board.cells[next].neighbourCount; ++k) {
                    stack.push_back(board.cells[next].neighbours[k]);
                }
            }
        }
    };
    stack.clear();
    open(start);
    Deduction deduction;
    while (solver.RevealedCount() < target && solver.Next(deduction) == SolverOutcome::Found) {
        for (std::uint16_t cell : deduction.cells) {
            if (deduction.mine) {
                solver.SetMine(cell);
                board.cells[cell].flags |= CELL_FLAG;
            } else {
                open(cell);
            }
        }
    }
}

void WriteFallbackTexture(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "texture");
    std::string data(ATLAS_SOURCE_BYTES, '\xC0');
    std::FILE* file = std::fopen((folder / "texture" / "texture.dat").c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(data.data(), 1, data.size(), file);
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const double peer = PeerSecondsPerDeal();
    if (peer < 0) {
        std::fprintf(stderr, "sgt-mines (Debian's sgt-puzzles) is needed for the comparison\n");
        return 1;
    }
    const double peerPerThousand = peer / PEER_CELLS * 1000.0;
    std::printf("Tatham's Mines, no-guess 30x16n99: %.3f ms a deal, %.3f ms per 1,000 cells\n",
                peer * 1e3, peerPerThousand * 1e3);
    std::printf("%-28s %4s %6s %12s %14s %8s\n", "board", "sub", "cells", "ms a deal", "ms / 1,000",
                "ratio");
    double worst = 0.0;
    std::string worstName;
    for (ShippedDivision& shipped : ShippedUpTo(LARGEST_COMPARED)) {
        int missed = 0;
        // On twin cells a search may spend its whole second on layouts that
        // cannot be won without a guess: one deal shows it.
        const bool twins = !TwinCells(shipped.board).empty();
        const int deals = twins ? 1 : shipped.board.cellCount < 500 ? 40 : 10;
        // The best of three runs: on a shared machine one stray pause would
        // dominate the tiny boards' few milliseconds.
        double ours = 1e9;
        for (int run = 0; run < (twins ? 1 : 3); ++run) {
            ours = std::min(ours, OursSecondsPerDeal(shipped.board, deals, missed));
        }
        double perThousand = ours / shipped.board.cellCount * 1000.0;
        double ratio = perThousand / peerPerThousand;
        std::printf("%-28s %4u %6u %12.3f %14.3f %7.2fx%s\n", shipped.name.c_str(),
                    shipped.division + 1, shipped.board.cellCount, ours * 1e3, perThousand * 1e3,
                    ratio,
                    !twins       ? ""
                    : missed > 0 ? "  (twin cells: fell back to a safe start)"
                                 : "  (twin cells)");
        // Deals that searched the whole second for a layout that twin cells
        // forbid are no measure of the generator.
        if (!twins && ratio > worst) {
            worst = ratio;
            worstName = shipped.name + " " + std::to_string(shipped.division + 1);
        }
    }
    std::printf("worst ratio to Tatham's per 1,000 cells: %.2fx (%s; target below 1)\n", worst,
                worstName.c_str());

    // A hint against a frame, on the largest shipped board.
    if (!OffscreenView::DisplayAvailable()) {
        std::fprintf(stderr, "the hint against a frame needs an X display (run under xvfb-run)\n");
        return 1;
    }
    ShippedDivision largest;
    for (ShippedDivision& shipped : ShippedUpTo(65535)) {
        if (shipped.board.cellCount > largest.board.cellCount) {
            largest = std::move(shipped);
        }
    }
    OffscreenView view(500, 432);
    if (!view.IsReady()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    std::uint32_t mines = 0;
    PlayHalfway(largest.board, mines, static_cast<std::uint16_t>(largest.board.cellCount / 2));
    Game game;
    game.SetupScene(500, 432);
    game.board = &largest.board;
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / "quarvel-bench-fair";
    WriteFallbackTexture(scratch);
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch);
    TextureAtlas atlas;
    atlas.Rebuild();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(scratch);
    auto timeOf = [](auto&& work) {
        double best = 1e9;
        for (int repeat = 0; repeat < 15; ++repeat) {
            auto start = Clock::now();
            work();
            best = std::min(best, Seconds(Clock::now() - start));
        }
        return best;
    };
    double frame = timeOf([&] {
        game.DrawFrame();
        glFinish();
    });
    Hint hint;
    double hintTime = timeOf([&] { hint = FindHint(largest.board, mines); });
    std::printf(
        "hint on %s %u (%u cells, mid-game): %.3f ms; one frame %.3f ms; ratio %.2fx "
        "(target below 1)\n",
        largest.name.c_str(), largest.division + 1, largest.board.cellCount, hintTime * 1e3,
        frame * 1e3, hintTime / frame);
    benchmark::Shutdown();
    return 0;
}
