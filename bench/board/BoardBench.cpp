// Building a board of about 65,000 cells: the neighbour search through the
// table of cells around each vertex against the plain pairwise search, and
// the whole build from an object file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "board/NeighbourSearch.h"
#include "board/ObjectLibrary.h"
#include "board/ObjectWriter.h"
#include "lang/LanguageCatalog.h"

namespace {

constexpr int ACROSS = 256;
constexpr int AROUND = 254;  // 65,024 quadrilaterals on as many points

BoardMesh TorusMesh() {
    BoardMesh mesh;
    mesh.name = u"Bench Torus";
    for (int i = 0; i < ACROSS; ++i) {
        for (int j = 0; j < AROUND; ++j) {
            double a = 2 * M_PI * i / ACROSS;
            double b = 2 * M_PI * j / AROUND;
            mesh.points.push_back({static_cast<float>((0.7 + 0.3 * std::cos(b)) * std::cos(a)),
                                   static_cast<float>((0.7 + 0.3 * std::cos(b)) * std::sin(a)),
                                   static_cast<float>(0.3 * std::sin(b))});
        }
    }
    auto id = [](int i, int j) {
        return static_cast<std::uint16_t>((i % ACROSS) * AROUND + (j % AROUND));
    };
    for (int i = 0; i < ACROSS; ++i) {
        for (int j = 0; j < AROUND; ++j) {
            mesh.divisions[0].push_back({id(i, j), id(i, j + 1), id(i + 1, j + 1), id(i + 1, j)});
        }
    }
    return mesh;
}

std::vector<Cell> TorusCells() {
    BoardMesh mesh = TorusMesh();
    std::vector<Cell> cells(mesh.divisions[0].size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i].vertexCount = 4;
        std::copy(mesh.divisions[0][i].begin(), mesh.divisions[0][i].end(), cells[i].corners);
    }
    return cells;
}

// The reference: every other cell in ascending order, all 36 corner pairs
// compared. Unused corner slots hold values that never match, so the
// comparisons run without branches and the compiler can vectorise them; the
// reference is the plain search, not a slowed one.
void PairwiseNeighbours(std::vector<Cell>& cells) {
    const std::size_t count = cells.size();
    std::vector<std::array<std::int32_t, MAX_CORNERS>> own(count);
    std::vector<std::array<std::int32_t, MAX_CORNERS>> other(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::uint32_t k = 0; k < MAX_CORNERS; ++k) {
            bool used = k < cells[i].vertexCount;
            own[i][k] = used ? cells[i].corners[k] : -1;
            other[i][k] = used ? cells[i].corners[k] : -2;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Cell& cell = cells[i];
        cell.neighbourCount = 0;
        const auto& mine = own[i];
        for (std::size_t j = 0; j < count; ++j) {
            const auto& theirs = other[j];
            int shares = 0;
            for (std::uint32_t a = 0; a < MAX_CORNERS; ++a) {
                for (std::uint32_t b = 0; b < MAX_CORNERS; ++b) {
                    shares |= mine[a] == theirs[b];
                }
            }
            if (shares && j != i && cell.neighbourCount < MAX_NEIGHBOURS) {
                cell.neighbours[cell.neighbourCount++] = static_cast<std::uint16_t>(j);
            }
        }
    }
}

void BM_NeighboursVertexTable(benchmark::State& state) {
    std::vector<Cell> cells = TorusCells();
    for (auto _ : state) {
        FindNeighbours(cells.data(), static_cast<std::uint32_t>(cells.size()), ACROSS * AROUND);
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["cells"] = static_cast<double>(cells.size());
}

void BM_NeighboursPairwise(benchmark::State& state) {
    std::vector<Cell> cells = TorusCells();
    for (auto _ : state) {
        PairwiseNeighbours(cells);
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["cells"] = static_cast<double>(cells.size());
}

// The whole build as the Board menu runs it: decode, cells, geometry,
// neighbours (no Game, so nothing is recorded).
void BM_BuildFromFile(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "quarvel-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string path = folder + "/torus.qvm";
    StoredObject stored;
    StoreMesh(TorusMesh(), stored);
    WriteFileBytes(path, EncodeObject(stored));
    std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);
    {
        ObjectLibrary library;
        library.ReadObject(path.c_str());
        for (auto _ : state) {
            benchmark::DoNotOptimize(library.Build(0, 0));
        }
        state.counters["cells"] = library.board.cellCount;
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_NeighboursVertexTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeighboursPairwise)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildFromFile)->Unit(benchmark::kMillisecond);

// Keeps the real time per iteration of every run, in seconds, to print the
// ratio of the two searches after the table.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto table = reporter.seconds.find("BM_NeighboursVertexTable");
    auto pairwise = reporter.seconds.find("BM_NeighboursPairwise/iterations:1");
    auto build = reporter.seconds.find("BM_BuildFromFile");
    if (table != reporter.seconds.end() && pairwise != reporter.seconds.end()) {
        std::printf(
            "\nneighbour search, %d cells: vertex table %.4f s, pairwise %.3f s, pairwise / table "
            "= %.0fx\n",
            ACROSS * AROUND, table->second, pairwise->second, pairwise->second / table->second);
    }
    if (build != reporter.seconds.end() && pairwise != reporter.seconds.end()) {
        std::printf(
            "whole build from the file: %.4f s; pairwise search alone / whole build = %.0fx\n",
            build->second, pairwise->second / build->second);
    }
    return 0;
}
