// Draws one frame of a game in progress with Game::DrawFrame and writes it as
// a PNG: textured cells and badges in front of the background picture.
//
//   quarvel-screenshot [--data FOLDER] [--board NAME] [--division N]
//                      [--size WxH] OUTPUT.png
//   quarvel-screenshot [--data FOLDER] [--size WxH] --gallery FOLDER
//
// The gallery is one picture of every board file at its first subdivision,
// before the first click, named after the file (the help's Boards page).
//
// The data folder (default: the program's own folder) provides objects/*.qvm
// and texture/ (the art is made by quarvel-art); without boards a generated
// sphere is used.
#include <QCoreApplication>
#include <QImage>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenView.h"
#include "game/Game.h"
#include "render/TextureAtlas.h"

#include "board/ObjectFile.h"
#include "board/ObjectLibrary.h"

namespace {

// What the game asks of its surroundings, cut down to one picture. The clock stands still, so no
// time passes between frames and runs do not differ by it. The atlas pointer is tested because
// main sets it to null when drawing is done.
class ShotHost : public GameHost {
  public:
    void RebuildAtlas() override {
        if (theAtlas != nullptr)
            theAtlas->Rebuild();
    }
    std::uint32_t MillisecondClock() override { return 100000; }
};

// A cube of n x n quadrilaterals per side pushed onto a sphere, with shared
// corners, neighbours by shared corner and normals into the solid.
Board SphereBoard(int n) {
    // Gives 6 * n * n cells: 294 for the n = 7 that main uses, with 296 shared corners. Corner
    // indices are 16 bits wide, which limits n.
    Board board;
    std::vector<std::array<int, 3>> keys;
    // Returns the index of a corner of the grid on one cube side, adding it when it is new. keys
    // and board.vertices grow together, so an index into one fits the other.
    auto vertex = [&](int face, int i, int j) -> std::uint16_t {
        // Integer lattice point on the cube surface, so shared corners match.
        int a = 2 * i - n, b = 2 * j - n;
        std::array<int, 3> p{};
        // The signs are chosen so that i and j run anticlockwise seen from outside on each side.
        // The corners of all cells therefore wind the same way.
        switch (face) {
            case 0:
                p = {a, b, n};
                break;
            case 1:
                p = {-a, b, -n};
                break;
            case 2:
                p = {n, b, -a};
                break;
            case 3:
                p = {-n, b, a};
                break;
            case 4:
                p = {a, n, -b};
                break;
            default:
                p = {a, -n, b};
                break;
        }
        // For n = 7 the steps are -7, -5 and so on up to 7, and the cube corner (7, 7, 7) is
        // reached from three sides. Integers compare exactly, which the rounded coordinates below
        // might not.
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (keys[k] == p)
                return static_cast<std::uint16_t>(k);
        }
        keys.push_back(p);
        double length = std::sqrt(double(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
        // Dividing by the length moves the cube point onto a sphere of radius 0.8.
        board.vertices.push_back({0.8 * p[0] / length, 0.8 * p[1] / length, 0.8 * p[2] / length});
        return static_cast<std::uint16_t>(keys.size() - 1);
    };
    for (int face = 0; face < 6; ++face) {
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                Cell cell;
                cell.vertexCount = 4;
                // The corners go round the cell, so c[0] and c[2] are opposite ends of a diagonal;
                // the symbol size below depends on that.
                const std::uint16_t c[4] = {vertex(face, i, j), vertex(face, i + 1, j),
                                            vertex(face, i + 1, j + 1), vertex(face, i, j + 1)};
                for (int k = 0; k < 4; ++k) {
                    cell.corners[k] = c[k];
                    for (int axis = 0; axis < 3; ++axis)
                        cell.centre[axis] += board.vertices[c[k]][axis] / 4;
                }
                double length =
                    std::sqrt(cell.centre[0] * cell.centre[0] + cell.centre[1] * cell.centre[1] +
                              cell.centre[2] * cell.centre[2]);
                for (int axis = 0; axis < 3; ++axis)
                    cell.normal[axis] = -cell.centre[axis] / length;
                const VertexPosition& p0 = board.vertices[c[0]];
                const VertexPosition& p2 = board.vertices[c[2]];
                double diagonal = std::sqrt((p2[0] - p0[0]) * (p2[0] - p0[0]) +
                                            (p2[1] - p0[1]) * (p2[1] - p0[1]) +
                                            (p2[2] - p0[2]) * (p2[2] - p0[2]));
                cell.symbolScale = 0.3 * diagonal;
                board.cells.push_back(cell);
            }
        }
    }
    // Needs the complete cell list, so it runs as a second pass. Each cell is compared with the
    // others: an ordinary one finds eight neighbours, one at a cube corner seven. The search stops
    // at MAX_NEIGHBOURS.
    for (std::size_t i = 0; i < board.cells.size(); ++i) {
        Cell& cell = board.cells[i];
        for (std::size_t j = 0; j < board.cells.size() && cell.neighbourCount < MAX_NEIGHBOURS;
             ++j) {
            if (i == j)
                continue;
            const Cell& other = board.cells[j];
            bool shares = false;
            for (int k = 0; k < other.vertexCount; ++k)
                shares = shares || cell.HasCorner(other.corners[k]);
            if (shares)
                cell.neighbours[cell.neighbourCount++] = static_cast<std::uint16_t>(j);
        }
    }
    // The loops over a board run to cellCount, not to the size of the vector, so it must be set
    // last.
    board.cellCount = static_cast<std::uint32_t>(board.cells.size());
    return board;
}

// The facing cell nearest the middle of the view, by projected centre.
std::int32_t MiddleCell(const Game& game, const Board& board, bool (*wanted)(const Cell&)) {
    // The matrix is stored by columns, so elements 2, 6 and 10 give the view's z and 0, 4, 8 and
    // 1, 5, 9 its x and y. wanted is a plain function pointer, so the lambdas passed in cannot
    // capture anything. The result is -1 when no cell qualifies, which callers must test before
    // using it as an index.
    const double* m = game.viewRotation;
    std::int32_t best = -1;
    double bestDistance = 1e9;
    for (std::uint32_t i = 0; i < board.cellCount; ++i) {
        const Cell& cell = board.cells[i];
        double nz = m[2] * cell.normal[0] + m[6] * cell.normal[1] + m[10] * cell.normal[2];
        // Normals point into the solid, so a cell facing the viewer has a negative z: -0.9 is well
        // in front, while -0.2 is near the rim and skipped.
        if (nz >= -0.3 || !wanted(cell))
            continue;
        double x = m[0] * cell.centre[0] + m[4] * cell.centre[1] + m[8] * cell.centre[2];
        double y = m[1] * cell.centre[0] + m[5] * cell.centre[1] + m[9] * cell.centre[2];
        double distance = x * x + y * y;
        // Squared distances order the same way as distances, so no root is needed. On a tie the
        // lower index stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::int32_t>(i);
        }
    }
    return best;
}

// A game well under way: a region opened from the middle, most of its
// bordering mines flagged, one question mark and one pressed cell.
void PlayAFewMoves(Game& game, Board& board) {
    std::int32_t start =
        MiddleCell(game, board, [](const Cell& c) { return !c.IsMine() && c.Count() == 0; });
    // Without an empty cell in front, a numbered one has to do. If that fails too, nothing is
    // opened here and no mine is marked for bordering the region.
    if (start < 0)
        start = MiddleCell(game, board, [](const Cell& c) { return !c.IsMine(); });
    if (start >= 0)
        game.OpenCell(start);
    int flagged = 0, left = 0;
    for (std::uint32_t i = 0; i < board.cellCount; ++i) {
        Cell& cell = board.cells[i];
        if (!cell.IsMine() || cell.IsFlagged())
            continue;
        bool borders = false;
        for (int k = 0; k < cell.neighbourCount; ++k)
            borders = borders || board.cells[cell.neighbours[k]].IsOpened();
        if (!borders)
            continue;
        // Marks three and leaves one in turn. With left = 0 the limit is 2, so flagged reaches 3
        // and the fourth mine is left; then the limit is 5 and three more follow. Of ten bordering
        // mines eight are marked.
        if (flagged <= 3 * left + 2) {
            game.MarkCell(static_cast<std::int32_t>(i));
            ++flagged;
        } else {
            ++left;
        }
    }
    std::int32_t closed =
        MiddleCell(game, board, [](const Cell& c) { return !c.IsOpened() && !c.IsFlagged(); });
    // The question mark is set straight in the flags of the closed cell nearest the middle, mined
    // or not. It has to come after the flagging, which decides which cells are still free.
    if (closed >= 0)
        board.cells[static_cast<std::uint32_t>(closed)].flags |= CELL_QUESTION;
    for (std::uint32_t i = 0; i < board.cellCount; ++i) {
        Cell& cell = board.cells[i];
        if (!cell.IsOpened() && !cell.IsFlagged() && (cell.flags & CELL_QUESTION) == 0 &&
            static_cast<std::int32_t>(i) != closed) {
            bool borders = false;
            for (int k = 0; k < cell.neighbourCount; ++k)
                borders = borders || board.cells[cell.neighbours[k]].IsOpened();
            if (borders && !cell.IsMine()) {
                // The first fitting cell in board order is taken, and the break keeps it to one.
                cell.flags |= CELL_PRESSED;
                break;
            }
        }
    }
    // The pointer rests on an opened number: it and the cells it counts are
    // outlined.
    game.hoverCell = MiddleCell(
        game, board, [](const Cell& c) { return c.IsOpened() && !c.IsMine() && c.Count() > 0; });
}

// Every board file of the library's folder, drawn as it comes before the
// first click and written as a picture named after the file:
// objects/soccer-ball.qvm gives soccer-ball.png.
bool DrawGallery(Game& game, ObjectLibrary& library, OffscreenView& view,
                 const std::filesystem::path& folder) {
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    // Remembers a failed folder now, because the directory iterator below reuses the same error
    // variable and resets it on success.
    bool allWritten = library.objectCount > 0 && !failed;
    // The path is relative, so main must have changed to the data folder already. If objects
    // cannot be opened the loop does not run and the final test of failed reports it.
    for (const auto& entry : std::filesystem::directory_iterator("objects", failed)) {
        if (entry.path().extension() != ".qvm") {
            continue;
        }
        BoardObject object;
        std::int32_t index = -1;
        // The file is read only for the name inside it, which links it to an entry of the library;
        // the first entry of that name is taken.
        if (ReadObjectFile(entry.path().c_str(), object)) {
            for (std::uint32_t i = 0; i < library.objectCount && index < 0; ++i) {
                if (library.objects[i]->name == object.name) {
                    index = static_cast<std::int32_t>(i);
                }
            }
        }
        if (index < 0 || !library.Build(index, 0)) {
            std::fprintf(stderr, "cannot draw %s\n", entry.path().c_str());
            // One board that fails spoils the result but does not stop the others.
            allWritten = false;
            continue;
        }
        // The library has a single board that is built anew for each file, so the picture must be
        // saved before the next turn.
        game.board = &library.board;
        game.NewGame();
        game.DrawFrame();
        game.DrawFrame();
        view.Read();
        std::filesystem::path file = folder / entry.path().stem();
        // Appending keeps dots in the name: a.b.qvm gives a.b.png, where replacing the extension
        // would give a.png.
        file += ".png";
        if (!view.Image().save(QString::fromStdString(file.string()), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            allWritten = false;
        }
    }
    return allWritten && !failed;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: quarvel-screenshot [--data FOLDER] [--board NAME] [--division N] [--size "
                 "WxH] OUTPUT.png\n"
                 "       quarvel-screenshot [--data FOLDER] [--size WxH] --gallery FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data, boardName, output, gallery;
    [[maybe_unused]] std::uint32_t division = 1;
    int width = 640, height = 512;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--gallery" && i + 1 < argc) {
            // Made absolute at once, since the current directory changes to the data folder later
            // on. The output path gets the same treatment below.
            gallery = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--board" && i + 1 < argc) {
            boardName = argv[++i];
        } else if (arg == "--division" && i + 1 < argc) {
            division = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--size" && i + 1 < argc) {
            // Both numbers must be there: 800x600 is accepted, 800 alone is not. Sides under 16
            // pixels are refused.
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 || height < 16)
                return Usage();
        } else if (!arg.empty() && arg[0] != '-' && output.empty()) {
            output = arg;
        } else {
            // Also reached by an option that lacks its value at the end of the line, and by a
            // second output name.
            return Usage();
        }
    }
    // Exactly one of the two must be given; both or neither is an error.
    if (output.empty() == gallery.empty())
        return Usage();
    if (!output.empty())
        output = std::filesystem::absolute(output).string();
    if (data.empty())
        data = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    if (!OffscreenView::DisplayAvailable()) {
        std::fprintf(stderr, "quarvel-screenshot needs an X display (run it under xvfb-run)\n");
        return 1;
    }

    // The context must exist before anything draws. As the first of the drawing objects declared
    // here it is also destroyed last.
    OffscreenView view(width, height);
    if (!view.IsReady()) {
        std::fprintf(stderr, "no OpenGL context of the view's format\n");
        return 1;
    }
    std::error_code ignored;
    std::filesystem::current_path(data, ignored);

    // The atlas reads texture/ relative to the current directory: the art
    // that quarvel-art lays into the data folder.
    if (!std::filesystem::is_regular_file("texture/texture.dat")) {
        std::fprintf(stderr, "no texture/texture.dat in %s: build quarvel-art-data first\n",
                     data.c_str());
        return 1;
    }

    ShotHost host;
    Game game;
    game.host = &host;
    game.level = 2;
    game.marks = 1;
    game.SetupScene(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    // At 640x512 the pointer is first put at (320, 256), and RotateView is then given (391, 183),
    // so the turn scales with the picture.
    game.mouseX = static_cast<std::int16_t>(width / 2);
    game.mouseY = static_cast<std::int16_t>(height / 2);
    game.RotateView(static_cast<std::int16_t>(width / 2 + width / 9),
                    static_cast<std::int16_t>(height / 2 - height / 7));

    // Declared out here because game.board only points to it, and it must outlive the drawing.
    Board generated;
    std::string boardUsed = "a generated sphere";
    ObjectLibrary library(&game);
    theLibrary = &library;
    if (library.objectCount > 0) {
        // "soccer-ball" finds "Soccer Ball": case, spaces and dashes aside.
        auto key = [](const std::u16string& text) {
            std::string out;
            for (char16_t c : text) {
                // Characters beyond ASCII are dropped before isalnum sees them, on both sides of
                // the comparison.
                if (c < 128 && std::isalnum(static_cast<unsigned char>(c))) {
                    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
            }
            return out;
        };
        // Without a name the first board is used. With one, -1 marks that nothing matched, and the
        // names are listed for the user.
        std::int32_t index = 0;
        if (!boardName.empty()) {
            index = -1;
            for (std::uint32_t i = 0; i < library.objectCount; ++i) {
                if (key(library.objects[i]->name) ==
                    key(std::u16string(boardName.begin(), boardName.end()))) {
                    index = static_cast<std::int32_t>(i);
                }
            }
            if (index < 0) {
                std::fprintf(stderr, "no board named %s; the boards are:\n", boardName.c_str());
                for (std::uint32_t i = 0; i < library.objectCount; ++i) {
                    const std::u16string& name = library.objects[i]->name;
                    std::fprintf(stderr, "  %s\n", std::string(name.begin(), name.end()).c_str());
                }
                return 2;
            }
        }
        if (library.Build(index, division) && library.board.IsReady()) {
            game.board = &library.board;
            boardUsed = "board object " +
                        std::string(library.board.name->begin(), library.board.name->end());
        }
    }
    // Reached with an empty library and also when the chosen board could not be built; the last
    // line of output tells which board was drawn.
    if (game.board == nullptr || !game.board->IsReady()) {
        generated = SphereBoard(7);
        game.board = &generated;
    }

    TextureAtlas atlas;
    // The global points at a local object, so both ways out below set it back to null before the
    // atlas is destroyed.
    theAtlas = &atlas;
    if (!gallery.empty()) {
        bool written = DrawGallery(game, library, view, gallery);
        theAtlas = nullptr;
        return written ? 0 : 1;
    }
    // The deal comes before the moves, which look at mines and counts.
    game.NewGame();
    PlayAFewMoves(game, *game.board);
    game.DrawFrame();  // the first frame after the deal ends the fresh state
    game.DrawFrame();
    view.Read();
    QImage image = view.Image();
    theAtlas = nullptr;
    // A null image means there was no frame to read and is reported like a failed write.
    if (image.isNull() || !image.save(QString::fromStdString(output), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s: %dx%d, %s\n", output.c_str(), width, height, boardUsed.c_str());
    return 0;
}
