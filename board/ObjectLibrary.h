#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "board/BoardBuilder.h"
#include "board/BoardObject.h"
#include "board/BoardUser.h"
#include "core/Board.h"

inline constexpr std::uint32_t MAX_OBJECTS = 64;
// What the library reads at start over all its files: sixty times the
// shipped boards together. A folder of files that claim gigabytes (sparse
// files cost their owner nothing) must not cost every start as much memory.
inline constexpr std::uint64_t OBJECT_READ_BUDGET = std::uint64_t{256} << 20;
// The Board menu gives object i the command id COMMAND_BOARD_FIRST + i.
inline constexpr std::uint32_t COMMAND_BOARD_FIRST = 40019;

// Every board object found beside the program, and the board built from one
// of them. The set of objects is read once and fixed for the whole run.
class ObjectLibrary {
  public:
    // Reads objects/*.qvm below the current directory, sorted by file name
    // (letter case aside); hands the board to its user when there is one.
    explicit ObjectLibrary(BoardUser* boardUser = nullptr);
    ~ObjectLibrary();
    ObjectLibrary(const ObjectLibrary&) = delete;
    ObjectLibrary& operator=(const ObjectLibrary&) = delete;

    void Load();
    // Non-zero when the object in the file was added to the library.
    int ReadObject(const char* path);
    // 1 when the board was built; 0 after logging why not, with nothing changed.
    std::uint32_t Build(std::int32_t index, std::uint32_t division);
    std::uint32_t BuildByName(const char16_t* name, std::uint32_t division);
    // Assembles now what BuildByName with the same name and division will
    // take, with the decoders then current: the first board is put together
    // while the program waits at start, and the build itself (its log lines
    // and the user's choice among them) stays where it was. Any other build
    // assembles afresh and drops what was prepared.
    void PrepareByName(const char16_t* name, std::uint32_t division);
    std::uint32_t Rebuild(std::uint32_t division);
    void Release();

    std::int32_t current = 0;
    std::uint32_t objectCount = 0;
    // What is left of OBJECT_READ_BUDGET for further files.
    std::uint64_t budgetLeft = OBJECT_READ_BUDGET;
    // Held by pointer so that Board::name stays valid for the whole run.
    std::array<std::unique_ptr<BoardObject>, MAX_OBJECTS> objects;
    Board board;
    // Told of every build; null in tools and tests that only want the board.
    BoardUser* user = nullptr;

  private:
    std::int32_t IndexByName(const char16_t* name) const;
    const Decoder* CurrentDecoders() const;
    bool PreparedFor(std::int32_t index, std::uint32_t division, const Decoder* decoders) const;

    // What PrepareByName assembled, and what it was assembled from.
    struct PreparedBuild {
        bool held = false;
        std::int32_t index = -1;
        std::uint32_t division = 0;
        const Decoder* decoders = nullptr;
        // The table may change in place (a decoder taken out).
        std::array<Decoder, DECODER_SLOTS> decoderSlots = {};
        bool assembled = false;
        BuiltBoard board;
        std::vector<BuildProblem> problems;
    };
    PreparedBuild prepared;
};

extern ObjectLibrary* theLibrary;
