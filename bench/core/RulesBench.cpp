// The deal and the flood fill on the largest boards a file can hold. The
// reference in the same run is a plain pass over the cells (the floor any deal
// or fill must pay), so the ratios stay comparable across machines.
#include <benchmark/benchmark.h>

#include <ostream>

#include "core/Rules.h"
#include "support/TestBoards.h"

namespace {

const Board& LargeBoard() {
    // 255 x 256 triangles x 2 = 130,560 would not fit; 181 x 181 x 2 = 65,522.
    static const Board board = TriangleTorusBoard(181, 181);
    return board;
}

void ClearPass(benchmark::State& state) {
    Board board = LargeBoard();
    for (auto _ : state) {
        for (Cell& cell : board.cells) {
            cell.flags = CELL_FRESH;
        }
        benchmark::DoNotOptimize(board.cells.data());
    }
    state.counters["cells"] = static_cast<double>(board.cellCount);
}

void DealExpert(benchmark::State& state) {
    Board board = LargeBoard();
    PlayState game;
    game.board = &board;
    game.level = 2;
    for (auto _ : state) {
        Rules::NewGame(game);
        benchmark::DoNotOptimize(game.minesLeft);
    }
    state.counters["mines"] = game.minesLeft;
}

void FloodFillEveryCell(benchmark::State& state) {
    Board board = LargeBoard();
    PlayState game;
    game.board = &board;
    for (auto _ : state) {
        state.PauseTiming();
        for (Cell& cell : board.cells) {
            cell.flags = 0;
        }
        game.state = GAME_RUNNING;
        state.ResumeTiming();
        Rules::OpenCell(game, 0);
        benchmark::DoNotOptimize(game.state);
    }
}

}  // namespace

BENCHMARK(ClearPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(DealExpert)->Unit(benchmark::kMillisecond);
BENCHMARK(FloodFillEveryCell)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Ratios against the plain pass are printed after the table.
    struct Ratio : benchmark::ConsoleReporter {
        double floor = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& run : runs) {
                double time = run.GetAdjustedRealTime();
                if (run.benchmark_name() == "ClearPass") {
                    floor = time * 1e-3;  // microseconds to milliseconds
                } else if (floor > 0) {
                    GetOutputStream() << "  " << run.benchmark_name() << ": " << time << " ms, "
                                      << time / floor << " x a plain pass over the cells\n";
                }
            }
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
