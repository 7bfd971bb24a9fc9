// quarvel-keyplay PROGRAM_FOLDER BOARD DIVISION LEVEL SEED: prints the keys
// that win the first deal of that board with the keyboard alone, one after
// the other, as xdotool names them.
// A program started with --seed SEED deals the same layouts, so its first
// deal is known: the keys walk it with N (the next cell to work on, in board order),
// flag each mine with F, open every other closed cell with Space and pass the
// numbers by, exactly as the program's own cursor takes them.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Utf8.h"
#include "board/ObjectLibrary.h"
#include "game/Game.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER BOARD DIVISION LEVEL SEED\n", argv[0]);
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    Game game;
    game.level = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
    ObjectLibrary library(&game);
    const std::u16string name = Utf16FromUtf8(argv[2]);
    if (library.BuildByName(name.c_str(),
                            static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10))) != 1 ||
        game.board == nullptr) {
        std::fprintf(stderr, "no board %s\n", argv[2]);
        return 1;
    }
    game.random.state = static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10));
    game.NewGame();
    std::string keys;
    for (std::uint32_t step = 0; game.state != 0 && step < 4 * MAX_CELLS; ++step) {
        const std::int32_t next = game.NextWorkCell(game.cursorCell);
        if (next < 0) {
            break;
        }
        game.CursorTo(next, true);
        const Cell& cell = game.board->cells[static_cast<std::size_t>(next)];
        // A number still to be worked on is passed by.
        if (cell.IsOpened()) {
            keys += "n ";
        } else if (cell.IsMine()) {
            keys += "n f ";
            game.MarkCell(next);
        } else {
            keys += "n space ";
            game.OpenCell(next);
        }
    }
    if (game.face != FACE_WON) {
        std::fprintf(stderr, "the walk did not win\n");
        return 1;
    }
    std::printf("%s\n", keys.c_str());
    return 0;
}
