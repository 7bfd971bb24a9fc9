/*
 * Puts a log or registry on a temporary file behind the program's global pointers, and turns board
 * meshes into object files. Each scope type keeps the earlier pointer or directory when
 * constructed and puts it back when destroyed, so nested scopes must end in reverse order. The
 * mesh builders fill a BoardMesh, which EncodeMesh passes through StoreMesh and EncodeObject to
 * get the bytes that WriteMesh puts on disk.
 */
#include "BoardFixtures.h"

#include <unistd.h>

#include "lang/LanguageCatalog.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

LogCapture::LogCapture() : saved(theLog) {
    log = std::make_unique<utlLog>(folder.File("quarvel.log").c_str());
    theLog = log.get();
}

LogCapture::~LogCapture() {
    // The body runs before the members are destroyed, so theLog no longer points at this log when
    // log goes, and log goes before its folder.
    theLog = saved;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(folder.File("quarvel.log")));
    std::string line;
    while (std::getline(in, line)) {
        // Text before the marker is cut off, so "x ERROR 0023: y" is kept as "ERROR 0023: y";
        // lines without the marker are left out.
        std::size_t at = line.find("ERROR ");
        if (at != std::string::npos) {
            std::string text = line.substr(at);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
                text.pop_back();
            }
            lines.push_back(text);
        }
    }
    return lines;
}

GameScope::GameScope() : savedRegistry(theRegistry) {
    registry = std::make_unique<utlRegistry>(folder.File("settings.conf"));
    theRegistry = registry.get();
    game = std::make_unique<Game>();
    game->host = &host;
}

GameScope::~GameScope() {
    // The members go after this body: game before registry and host, so the Game never outlives
    // the host it points to.
    theRegistry = savedRegistry;
}

std::u16string GameScope::StoredBoard() const {
    char16_t text[64] = {};
    if (!registry->ReadString(u"Board", text, 64)) {
        return u"<none>";
    }
    return text;
}

std::uint32_t GameScope::StoredDivision() const {
    // The result of the read is not looked at: if value is left alone, 12345 comes back and is
    // told apart from a stored 0.
    std::uint32_t value = 12345;
    registry->ReadDword(u"Division", &value);
    return value;
}

CurrentDirectory::CurrentDirectory(const std::filesystem::path& folder)
    : saved(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentDirectory::~CurrentDirectory() {
    std::error_code ignored;
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the whole test program.
    std::filesystem::current_path(saved, ignored);
}

BoardMesh CubeMesh(const std::u16string& name, float side, std::vector<int> divisions) {
    float h = side / 2;
    BoardMesh mesh;
    mesh.name = name;
    mesh.points = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                   {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    // Clockwise seen from outside, so the builder's normals point inwards.
    std::vector<StoredFace> faces = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                                     {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
    for (int d : divisions) {
        mesh.divisions[d] = faces;
    }
    return mesh;
}

BoardMesh MeshOf(const std::u16string& name, const std::vector<std::array<float, 3>>& points,
                 const std::vector<StoredFace>& faces) {
    BoardMesh mesh;
    mesh.name = name;
    mesh.points = points;
    for (auto& division : mesh.divisions) {
        division = faces;
    }
    return mesh;
}

BoardMesh MeshOfBoard(const std::u16string& name, const Board& board) {
    std::vector<std::array<float, 3>> points;
    for (const auto& v : board.vertices) {
        points.push_back(
            {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
    }
    std::vector<StoredFace> faces;
    for (const Cell& cell : board.cells) {
        faces.emplace_back(cell.corners, cell.corners + cell.vertexCount);
    }
    return MeshOf(name, points, faces);
}

std::vector<std::uint8_t> EncodeMesh(const BoardMesh& mesh) {
    StoredObject stored;
    std::string error;
    if (!StoreMesh(mesh, stored, &error)) {
        throw std::runtime_error(error);
    }
    return EncodeObject(stored);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WriteMesh(const std::string& path, const BoardMesh& mesh) {
    WriteBytes(path, EncodeMesh(mesh));
}
