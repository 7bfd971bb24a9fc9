#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Shapes.h"
#include "board/BoardBuilder.h"
#include "board/ObjectFile.h"
#include "core/MinePlacement.h"
#include "core/Rules.h"
#include "core/Score.h"
#include "core/Solver.h"
#include "core/TwinCells.h"
#include "support/NaiveBoardValue.h"

namespace {

class FairPlayOnShippedBoards : public ::testing::TestWithParam<const char*> {
  protected:
    // Division d of the shipped board, as the program builds it.
    bool Build(std::uint32_t d, Board& board) {
        BoardObject object;
        std::string path =
            (std::filesystem::path(QUARVEL_TEST_OBJECTS_DIR) / (std::string(GetParam()) + ".qvm"))
                .string();
        if (!ReadObjectFile(path.c_str(), object)) {
            return false;
        }
        BuiltBoard built;
        std::vector<BuildProblem> problems;
        if (!AssembleBoard(object, d, BuiltInDecoders(), built, problems)) {
            return false;
        }
        board.vertices = std::move(built.vertices);
        board.cells = std::move(built.cells);
        board.cellCount = static_cast<std::uint32_t>(board.cells.size());
        return true;
    }

    // A game under the rules from a fixed seed, opened at the start cell.
    void Play(PlayState& game, Board& board, std::uint32_t level, bool noGuess,
              std::uint16_t start) {
        game.board = &board;
        game.level = level;
        game.safeStart = 1;
        game.noGuess = noGuess ? 1 : 0;
        game.random.state = 1234567u + level;
        Rules::NewGame(game);
        Rules::OpenCell(game, start);
    }
};

// The first cell opened never holds a mine and, where the board leaves room
// for the mines elsewhere, opens an area.
TEST_P(FairPlayOnShippedBoards, SafeStartOpensAnArea) {
    for (std::uint32_t d = 0; d < 4; ++d) {
        Board board;
        ASSERT_TRUE(Build(d, board));
        for (std::uint32_t level = 0; level < 3; ++level) {
            SCOPED_TRACE("subdivision " + std::to_string(d + 1) + ", level " +
                         std::to_string(level));
            PlayState game;
            const auto start = static_cast<std::uint16_t>(board.cellCount / 3);
            Play(game, board, level, false, start);
            const Cell& first = board.cells[start];
            ASSERT_TRUE(first.IsOpened());
            ASSERT_FALSE(first.IsMine());
            const std::uint32_t mines = MineCountFor(board.cellCount, level);
            EXPECT_EQ(game.mineTotal, mines);
            if (board.cellCount >= 1 + first.neighbourCount + mines) {
                EXPECT_EQ(first.Count(), 0u);
                for (std::uint32_t k = 0; k < first.neighbourCount; ++k) {
                    EXPECT_TRUE(board.cells[first.neighbours[k]].IsOpened());
                }
            }
            EXPECT_NE(game.face, FACE_LOST);
        }
    }
}

// On every division without twin cells, a no-guess deal is found and the
// solver wins it from the first cell alone.
TEST_P(FairPlayOnShippedBoards, NoGuessDealsAreWonByTheSolver) {
    for (std::uint32_t d = 0; d < 4; ++d) {
        Board board;
        ASSERT_TRUE(Build(d, board));
        if (!TwinCells(board).empty()) {
            continue;
        }
        for (std::uint32_t level = 0; level < 3; ++level) {
            SCOPED_TRACE("subdivision " + std::to_string(d + 1) + ", level " +
                         std::to_string(level));
            PlayState game;
            const auto start = static_cast<std::uint16_t>(board.cellCount / 2);
            Play(game, board, level, true, start);
            EXPECT_EQ(game.deal.rules, DealRules::NoGuess) << "no deal was found in time";
            EXPECT_TRUE(game.message.IsEmpty());
            EXPECT_EQ(SolveFrom(board, game.mineTotal, start), SolverOutcome::Found);
        }
    }
}

// The 3BV of deals as the game makes them, against opening the board cell by
// cell with the rules' flood fill.
TEST_P(FairPlayOnShippedBoards, BoardValueIsTheClicksOfOpeningCellByCell) {
    for (std::uint32_t d = 0; d < 4; ++d) {
        Board board;
        ASSERT_TRUE(Build(d, board));
        for (std::uint32_t level = 0; level < 3; ++level) {
            SCOPED_TRACE("subdivision " + std::to_string(d + 1) + ", level " +
                         std::to_string(level));
            Random generator;
            generator.state = 777u + d * 3 + level;
            for (int deal = 0; deal < 2; ++deal) {
                BeginDeal(board, generator, DealRules::Classic, level, d);
                ASSERT_EQ(BoardValue(board), ClicksToClear(board)) << "deal " << deal;
            }
        }
    }
}

std::vector<const char*> BoardIds() {
    std::vector<const char*> ids;
    for (const ShippedBoard& board : ShippedBoards()) {
        ids.push_back(board.id);
    }
    return ids;
}

INSTANTIATE_TEST_SUITE_P(Shipped, FairPlayOnShippedBoards, ::testing::ValuesIn(BoardIds()),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

}  // namespace
