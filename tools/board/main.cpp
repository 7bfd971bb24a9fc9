#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "BoardTool.h"
#include "DealTool.h"
#include "Shapes.h"

namespace {

const char* const HELP = R"(Usage: quarvel-board COMMAND ...

Makes and checks Quarvel board object files (.qvm).

Commands:
  --version                             show the version (the game's own) and exit
  list                                  list the boards that ship with the game
  make NAME -o FILE                     write one shipped board (NAME as listed)
  info FILE [--deals N]                 show a board file's name, the cells of each
                                        subdivision, the largest neighbour count and
                                        every problem the game would refuse it for;
                                        then, for each subdivision, its twin cells
                                        (two cells no number can tell apart) and how
                                        many of N random safe-start deals (default
                                        10) need a guess at each level
  deal FILE [--division D] [--level L] [--safe | --no-guess] [--start CELL]
       [--seed S] [--count N]           deal N games (default 1) one after another as
                                        the game deals them, on subdivision D (1 to 4,
                                        default 1) at level L (1 Beginner, 2
                                        Intermediate, 3 Expert; default 1), with the
                                        classic rules, a safe start or no guessing;
                                        from seed S (default: a random one) and with
                                        CELL opened first (default: a random cell).
                                        One line a deal: its deal number, the first
                                        cell, then the mine cells
  score FILE --mines LIST [--division D]
                                        print the 3BV of a layout on subdivision D (1
                                        to 4, default 1): the least clicks that clear
                                        the board, one per opening and one per number
                                        no opening reaches. LIST holds the mine cells
                                        as cell numbers separated by commas (empty
                                        for none). Prints one line: the 3BV
  import MESH -o FILE --name NAME       make a board from a closed OBJ or OFF mesh;
                                        subdivisions 2 to 4 split triangles in four
                                        and other faces into quadrilaterals

Every file written is checked first: closed, consistently oriented, and built
by the game's own builder at all four subdivisions.

Exit status: 0 on success (for info: the game builds every subdivision),
1 when a board is refused or cannot be written, 2 for a wrong command line.
)";

int Usage(const std::string& message) {
    std::cerr << "quarvel-board: " << message << "\nTry 'quarvel-board --help'.\n";
    return 2;
}

// The options after the command: values and switches.
struct Options {
    std::vector<std::string> positional;
    std::string output;
    std::string name;
    bool hasName = false;
    std::vector<std::pair<std::string, std::string>> values;
    bool safe = false;
    bool noGuess = false;

    const std::string* Value(const std::string& key) const {
        for (const auto& [k, v] : values) {
            if (k == key) {
                return &v;
            }
        }
        return nullptr;
    }
};

bool ParseOptions(int argc, char** argv, Options& options, std::string& problem) {
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" || arg == "--output" || arg == "--name" || arg == "--division" ||
            arg == "--level" || arg == "--start" || arg == "--seed" || arg == "--count" ||
            arg == "--deals" || arg == "--mines") {
            if (i + 1 >= argc) {
                problem = arg + " needs a value";
                return false;
            }
            std::string value = argv[++i];
            if (arg == "-o" || arg == "--output") {
                options.output = value;
            } else if (arg == "--name") {
                options.name = value;
                options.hasName = true;
            } else {
                options.values.emplace_back(arg, value);
            }
        } else if (arg == "--safe") {
            options.safe = true;
        } else if (arg == "--no-guess") {
            options.noGuess = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            problem = "unknown option " + arg;
            return false;
        } else {
            options.positional.push_back(arg);
        }
    }
    return true;
}

// A whole decimal number within [low, high].
bool ReadNumber(const Options& options, const std::string& key, std::uint64_t low,
                std::uint64_t high, std::uint64_t& value, std::string& problem) {
    const std::string* text = options.Value(key);
    if (text == nullptr) {
        return true;
    }
    if (text->empty() || text->size() > 12 ||
        text->find_first_not_of("0123456789") != std::string::npos || std::stoull(*text) < low ||
        std::stoull(*text) > high) {
        problem =
            key + " takes a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    value = std::stoull(*text);
    return true;
}

bool ReadDealRequest(const Options& options, DealRequest& request, std::string& problem) {
    if (options.positional.size() != 1 || !options.output.empty() || options.hasName) {
        problem = "deal takes one board file";
        return false;
    }
    if (options.safe && options.noGuess) {
        problem = "--safe and --no-guess exclude each other";
        return false;
    }
    request.path = options.positional[0];
    std::uint64_t division = 1, level = 1, count = 1, start = 0, seed = 0;
    if (!ReadNumber(options, "--division", 1, DIVISION_COUNT, division, problem) ||
        !ReadNumber(options, "--level", 1, 3, level, problem) ||
        !ReadNumber(options, "--count", 1, 1000000, count, problem) ||
        !ReadNumber(options, "--start", 0, MAX_CELLS - 1, start, problem) ||
        !ReadNumber(options, "--seed", 0, 0xFFFFFFFFu, seed, problem)) {
        return false;
    }
    request.division = static_cast<std::uint32_t>(division - 1);
    request.level = static_cast<std::uint32_t>(level - 1);
    request.count = static_cast<std::uint32_t>(count);
    request.rules = options.noGuess ? DealRules::NoGuess
                    : options.safe  ? DealRules::SafeStart
                                    : DealRules::Classic;
    if (options.Value("--start") != nullptr) {
        request.start = static_cast<std::uint32_t>(start);
    }
    if (options.Value("--seed") != nullptr) {
        request.seed = static_cast<std::uint32_t>(seed);
    }
    return true;
}

// Options that belong to one command only.
bool OnlyFor(const Options& options, const std::string& command, std::string& problem) {
    bool dealOptions = options.safe || options.noGuess;
    for (const auto& [key, value] : options.values) {
        const bool allowed = key == "--deals"      ? command == "info"
                             : key == "--mines"    ? command == "score"
                             : key == "--division" ? command == "deal" || command == "score"
                                                   : command == "deal";
        if (!allowed) {
            problem = key + " is not an option of " + command;
            return false;
        }
    }
    if (dealOptions && command != "deal") {
        problem =
            std::string(options.safe ? "--safe" : "--no-guess") + " is not an option of " + command;
        return false;
    }
    return true;
}

int Write(const Solid& solid, const std::string& output) {
    std::string error;
    if (!WriteSolid(solid, output, &error)) {
        std::cerr << "quarvel-board: " << output << " refused:\n" << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage("a command is needed");
    }
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << HELP;
        return 0;
    }
    if (command == "--version") {
        std::cout << "quarvel-board " << QUARVEL_VERSION << "\n";
        return 0;
    }
    Options options;
    std::string problem;
    if (!ParseOptions(argc, argv, options, problem) || !OnlyFor(options, command, problem)) {
        return Usage(problem);
    }
    if (command == "list") {
        for (const ShippedBoard& board : ShippedBoards()) {
            std::cout << board.id << "\t" << board.name << "\n";
        }
        return 0;
    }
    if (command == "make") {
        if (options.positional.size() != 1 || options.output.empty()) {
            return Usage("make takes a board name and -o FILE");
        }
        const ShippedBoard* board = FindShippedBoard(options.positional[0]);
        if (board == nullptr) {
            std::cerr << "quarvel-board: no shipped board is called '" << options.positional[0]
                      << "'; 'quarvel-board list' shows them\n";
            return 1;
        }
        return Write(board->make(), options.output);
    }
    if (command == "info") {
        if (options.positional.size() != 1 || !options.output.empty()) {
            return Usage("info takes one file");
        }
        std::uint64_t deals = 10;
        if (!ReadNumber(options, "--deals", 0, 100000, deals, problem)) {
            return Usage(problem);
        }
        bool builds = DescribeObjectFile(options.positional[0], std::cout);
        if (builds && deals > 0) {
            DescribeFairness(options.positional[0], static_cast<std::uint32_t>(deals), std::cout);
        }
        return builds ? 0 : 1;
    }
    if (command == "deal") {
        DealRequest request;
        if (!ReadDealRequest(options, request, problem)) {
            return Usage(problem);
        }
        return PrintDeals(request, std::cout, std::cerr) ? 0 : 1;
    }
    if (command == "score") {
        std::uint64_t division = 1;
        const std::string* list = options.Value("--mines");
        if (options.positional.size() != 1 || !options.output.empty() || options.hasName) {
            return Usage("score takes one board file");
        }
        if (list == nullptr) {
            return Usage("score needs --mines LIST");
        }
        if (!ReadNumber(options, "--division", 1, DIVISION_COUNT, division, problem)) {
            return Usage(problem);
        }
        std::vector<std::uint32_t> mines;
        if (!ReadCellList(*list, mines, problem)) {
            return Usage(problem);
        }
        return PrintBoardValue(options.positional[0], static_cast<std::uint32_t>(division - 1),
                               mines, std::cout, std::cerr)
                   ? 0
                   : 1;
    }
    if (command == "import") {
        if (options.positional.size() != 1 || options.output.empty() || !options.hasName) {
            return Usage("import takes a mesh file, -o FILE and --name NAME");
        }
        Solid solid;
        std::string error;
        if (!ImportMesh(options.positional[0], options.name, solid, &error)) {
            std::cerr << "quarvel-board: " << options.positional[0] << " refused: " << error
                      << "\n";
            return 1;
        }
        return Write(solid, options.output);
    }
    return Usage("unknown command '" + command + "'");
}
