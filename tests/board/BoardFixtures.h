#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "board/ObjectWriter.h"
#include "game/Game.h"
#include "store/Registry.h"
#include "support/RecordingHost.h"
#include "support/TemporaryFolder.h"

// A log on a temporary file in place of theLog, restored afterwards.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The numbered lines written so far, without their time stamps.
    std::vector<std::string> Errors() const;

  private:
    TemporaryFolder folder;
    std::unique_ptr<utlLog> log;
    utlLog* saved;
};

// A Game with a recording host, and a registry on a temporary file in place
// of theRegistry, restored afterwards. A library given the Game builds for it.
class GameScope {
  public:
    GameScope();
    ~GameScope();
    GameScope(const GameScope&) = delete;
    GameScope& operator=(const GameScope&) = delete;

    std::u16string StoredBoard() const;
    std::uint32_t StoredDivision() const;

    RecordingHost host;
    std::unique_ptr<utlRegistry> registry;
    std::unique_ptr<Game> game;

  private:
    TemporaryFolder folder;
    utlRegistry* savedRegistry;
};

// Makes a folder the current directory for the scope.
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const std::filesystem::path& folder);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  private:
    std::filesystem::path saved;
};

// A cube around the origin with faces seen clockwise from outside; the given
// divisions hold its six quadrilaterals, the others no faces.
BoardMesh CubeMesh(const std::u16string& name, float side = 2.0f,
                   std::vector<int> divisions = {0, 1, 2, 3});
// A board straight from positions and faces, all four divisions alike.
BoardMesh MeshOf(const std::u16string& name, const std::vector<std::array<float, 3>>& points,
                 const std::vector<StoredFace>& faces);
// The same shape as a test board (positions and corner lists).
BoardMesh MeshOfBoard(const std::u16string& name, const Board& board);

std::vector<std::uint8_t> EncodeMesh(const BoardMesh& mesh);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteMesh(const std::string& path, const BoardMesh& mesh);
