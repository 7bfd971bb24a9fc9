// Fuzz target for a board object file, read and built the way the game does
// at start-up (objects/ beside the program, every division) and the way the
// board tool's `info` does (every problem collected). The first byte picks the
// mode; the rest is the file.
//
// Properties besides the sanitizers: a built board's cells name only its own
// vertices and list neighbours that share a corner, ascending, once, each way
// round; a refused build leaves the board in play as it was; the tool says
// "builds every subdivision" exactly when the game builds all four.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "BoardTool.h"
#include "FuzzSupport.h"
#include "board/ObjectLibrary.h"
#include "core/Constants.h"
#include "game/Game.h"

namespace {

bool ShareCorner(const Cell& a, const Cell& b) {
    for (std::uint32_t i = 0; i < a.vertexCount; ++i) {
        for (std::uint32_t k = 0; k < b.vertexCount; ++k) {
            if (a.corners[i] == b.corners[k]) {
                return true;
            }
        }
    }
    return false;
}

bool Lists(const Cell& cell, std::uint32_t other) {
    return std::find(cell.neighbours, cell.neighbours + cell.neighbourCount, other) !=
           cell.neighbours + cell.neighbourCount;
}

void CheckBoard(const Board& board) {
    FUZZ_CHECK(board.cellCount == board.cells.size());
    FUZZ_CHECK(board.cellCount <= MAX_CELLS);
    for (std::uint32_t i = 0; i < board.cellCount; ++i) {
        const Cell& cell = board.cells[i];
        FUZZ_CHECK(cell.vertexCount >= 3 && cell.vertexCount <= 6);
        for (std::uint32_t k = 0; k < cell.vertexCount; ++k) {
            FUZZ_CHECK(cell.corners[k] < board.vertices.size());
        }
        FUZZ_CHECK(cell.neighbourCount <= MAX_NEIGHBOURS);
        for (std::uint32_t n = 0; n < cell.neighbourCount; ++n) {
            std::uint32_t j = cell.neighbours[n];
            FUZZ_CHECK(j < board.cellCount && j != i);
            FUZZ_CHECK(n == 0 || cell.neighbours[n - 1] < j);
            FUZZ_CHECK(ShareCorner(cell, board.cells[j]));
            FUZZ_CHECK(Lists(board.cells[j], i));
        }
        FUZZ_CHECK(cell.symbolScale >= 0.0 && cell.symbolScale <= 1.0);
        double length =
            std::sqrt(cell.normal[0] * cell.normal[0] + cell.normal[1] * cell.normal[1] +
                      cell.normal[2] * cell.normal[2]);
        FUZZ_CHECK(std::fabs(length - 1.0) < 1e-6);
        FUZZ_CHECK(cell.flags == 0);
    }
}

// Builds every division as the Board menu would and returns how many built.
std::uint32_t BuildEveryDivision(ObjectLibrary& library, const Game& game) {
    std::uint32_t built = 0;
    for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
        std::uint32_t cellsBefore = library.board.cellCount;
        std::size_t verticesBefore = library.board.vertices.size();
        const std::u16string* nameBefore = library.board.name;
        if (library.Build(0, d) == 1) {
            ++built;
            FUZZ_CHECK(game.division == d);
            CheckBoard(library.board);
        } else {
            FUZZ_CHECK(library.board.cellCount == cellsBefore);
            FUZZ_CHECK(library.board.vertices.size() == verticesBefore);
            FUZZ_CHECK(library.board.name == nameBefore);
        }
    }
    // A stored division out of range is built as division 2.
    if (library.BuildByName(library.objects[0]->name.c_str(), 7) == 1) {
        FUZZ_CHECK(game.division == 2);
    }
    return built;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const bool toolMode = (data[0] & 1) != 0;
    static const bool entered = (EnterScratchFolder({"objects"}), true);
    (void)entered;
    const std::string path = ScratchFolder() + "/objects/fuzz.qvm";
    if (!WriteScratchFile(path, data + 1, size - 1)) {
        return 0;
    }

    Game game;
    std::uint32_t built = 0;
    bool loaded = false;
    {
        ObjectLibrary library(&game);  // reads objects/ as start-up does
        FUZZ_CHECK(library.objectCount <= 1);
        loaded = library.objectCount == 1;
        if (loaded) {
            built = BuildEveryDivision(library, game);
        } else {
            FUZZ_CHECK(library.BuildByName(u"", 0) == 0);
        }
    }

    if (toolMode) {
        std::ostringstream out;
        bool buildsEvery = DescribeObjectFile(path, out);
        FUZZ_CHECK(buildsEvery == (loaded && built == DIVISION_COUNT));
        FUZZ_CHECK(!out.str().empty());
    }
    return 0;
}
