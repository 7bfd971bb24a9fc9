#include "DealTool.h"

#include <algorithm>
#include <iomanip>
#include <random>
#include <vector>

#include "board/BoardBuilder.h"
#include "board/ObjectFile.h"
#include "core/MinePlacement.h"
#include "core/Score.h"
#include "core/Solver.h"
#include "core/TwinCells.h"

namespace {

bool BuildFrom(const std::string& path, std::uint32_t division, Board& board, std::string& reason) {
    BoardObject object;
    if (!ReadObjectFile(path.c_str(), object, &reason)) {
        return false;
    }
    BuiltBoard built;
    std::vector<BuildProblem> problems;
    if (division >= DIVISION_COUNT ||
        !AssembleBoard(object, division, BuiltInDecoders(), built, problems)) {
        reason = problems.empty() ? "no such subdivision" : problems.front().line;
        return false;
    }
    board.vertices = std::move(built.vertices);
    board.cells = std::move(built.cells);
    board.cellCount = static_cast<std::uint32_t>(board.cells.size());
    return true;
}

// A first cell for a deal that was given none: drawn from a generator of the
// tool's own, so the game's generator goes on exactly as in the game.
std::uint16_t PickStart(std::mt19937& picker, const Board& board) {
    return static_cast<std::uint16_t>(picker() % board.cellCount);
}

}  // namespace

bool PrintDeals(const DealRequest& request, std::ostream& out, std::ostream& errors) {
    Board board;
    std::string reason;
    if (!BuildFrom(request.path, request.division, board, reason)) {
        errors << "quarvel-board: " << request.path << ": " << reason << "\n";
        return false;
    }
    if (board.cellCount == 0 || (request.start && *request.start >= board.cellCount)) {
        errors << "quarvel-board: the board has " << board.cellCount << " cells; no cell "
               << (request.start ? std::to_string(*request.start) : std::string("to open")) << "\n";
        return false;
    }
    Random generator;
    generator.state = request.seed ? *request.seed : std::random_device{}();
    std::mt19937 picker(generator.state);
    for (std::uint32_t n = 0; n < request.count; ++n) {
        std::uint16_t start =
            request.start ? static_cast<std::uint16_t>(*request.start) : PickStart(picker, board);
        DealStep step = BeginDeal(board, generator, request.rules, request.level, request.division);
        if (WaitsForStart(step.deal)) {
            step = CompleteDeal(board, step.deal, start, &generator);
        }
        if (step.noGuessMissed) {
            errors << "quarvel-board: no deal that needs no guess was found in time; "
                      "this one is a safe start\n";
        }
        out << DealNumber(step.deal) << " " << start;
        for (std::uint32_t c = 0; c < board.cellCount; ++c) {
            if (board.cells[c].IsMine()) {
                out << " " << c;
            }
        }
        out << "\n";
    }
    return true;
}

bool ReadCellList(const std::string& text, std::vector<std::uint32_t>& cells,
                  std::string& problem) {
    cells.clear();
    if (text.empty()) {
        return true;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty() || item.size() > 5 ||
            item.find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(item) >= MAX_CELLS) {
            problem = "--mines takes cell numbers from 0 to " + std::to_string(MAX_CELLS - 1) +
                      " separated by commas, not '" + item + "'";
            return false;
        }
        const auto cell = static_cast<std::uint32_t>(std::stoul(item));
        if (std::find(cells.begin(), cells.end(), cell) != cells.end()) {
            problem = "--mines names cell " + item + " twice";
            return false;
        }
        cells.push_back(cell);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

bool PrintBoardValue(const std::string& path, std::uint32_t division,
                     const std::vector<std::uint32_t>& mines, std::ostream& out,
                     std::ostream& errors) {
    Board board;
    std::string reason;
    if (!BuildFrom(path, division, board, reason)) {
        errors << "quarvel-board: " << path << ": " << reason << "\n";
        return false;
    }
    std::uint32_t value = 0;
    if (!BoardValueOfMines(board, mines, value)) {
        errors << "quarvel-board: the board has " << board.cellCount
               << " cells; a mine is listed beyond them\n";
        return false;
    }
    out << value << "\n";
    return true;
}

bool DescribeFairness(const std::string& path, std::uint32_t deals, std::ostream& out) {
    out << "Subdivision  Twin cells  Deals needing a guess after a safe start (of " << deals
        << "): Beginner  Intermediate  Expert\n";
    bool built = true;
    for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
        Board board;
        std::string reason;
        if (!BuildFrom(path, d, board, reason) || board.cellCount == 0) {
            built = false;
            continue;
        }
        auto twins = TwinCells(board);
        std::vector<std::uint8_t> inPair(board.cellCount, 0);
        for (auto [a, b] : twins) {
            inPair[a] = inPair[b] = 1;
        }
        std::uint32_t twinCells =
            static_cast<std::uint32_t>(std::count(inPair.begin(), inPair.end(), 1));
        out << std::left << std::setw(13) << d + 1 << std::setw(12) << twinCells;
        std::mt19937 picker(d + 1);
        for (std::uint32_t level = 0; level < 3; ++level) {
            std::uint32_t guesses = 0;
            Random generator;
            generator.state = static_cast<std::uint32_t>(picker());
            for (std::uint32_t n = 0; n < deals; ++n) {
                std::uint16_t start = PickStart(picker, board);
                DealStep step = BeginDeal(board, generator, DealRules::SafeStart, level, d);
                step = CompleteDeal(board, step.deal, start, &generator);
                if (SolveFrom(board, step.mines, start) != SolverOutcome::Found) {
                    ++guesses;
                }
            }
            out << std::setw(level == 0 ? 10 : 14) << guesses;
        }
        out << "\n";
        if (!twins.empty()) {
            out << "  twins:";
            std::size_t shown = std::min<std::size_t>(twins.size(), 8);
            for (std::size_t i = 0; i < shown; ++i) {
                out << " " << twins[i].first << "+" << twins[i].second;
            }
            out << (twins.size() > shown ? " ..." : "") << "\n";
        }
    }
    return built;
}
