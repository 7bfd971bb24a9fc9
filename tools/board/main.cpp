#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "BoardTool.h"
#include "Shapes.h"

namespace {

const char* const HELP = R"(Usage: quarvel-board COMMAND ...

Makes and checks Quarvel board object files (.qvm).

Commands:
  --version                             show the version (the game's own) and exit
  list                                  list the boards that ship with the game
  make NAME -o FILE                     write one shipped board (NAME as listed)
  info FILE                             show a board file's name, the cells of each
                                        subdivision, the largest neighbour count and
                                        every problem the game would refuse it for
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

// Pulls "-o FILE" and "--name NAME" out of the arguments after the command.
struct Options {
    std::vector<std::string> positional;
    std::string output;
    std::string name;
    bool hasName = false;
};

bool ParseOptions(int argc, char** argv, Options& options, std::string& problem) {
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" || arg == "--output" || arg == "--name") {
            if (i + 1 >= argc) {
                problem = arg + " needs a value";
                return false;
            }
            (arg == "--name" ? options.name : options.output) = argv[++i];
            options.hasName = options.hasName || arg == "--name";
        } else if (arg.size() > 1 && arg[0] == '-') {
            problem = "unknown option " + arg;
            return false;
        } else {
            options.positional.push_back(arg);
        }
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
    if (!ParseOptions(argc, argv, options, problem)) {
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
        return DescribeObjectFile(options.positional[0], std::cout) ? 0 : 1;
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
