// A game recorded through the Game's operations plays back, through the same
// operations, to the very board and view it ended on, under every set of
// rules; watching records nothing and enters no best time.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/TextBuffer.h"
#include "core/ReplayFile.h"
#include "game/Game.h"
#include "support/RecordingHost.h"
#include "support/TestBoards.h"

namespace {

class ReplayHost : public RecordingHost {
  public:
    void GameRecorded(const Replay& replay, bool best) override {
        recorded.push_back(replay);
        bests.push_back(best);
    }
    std::vector<Replay> recorded;
    std::vector<bool> bests;
};

struct Ending {
    std::vector<std::uint16_t> flags;
    std::int32_t minesLeft = 0;
    std::uint32_t face = 0;
    std::vector<double> view;

    bool operator==(const Ending&) const = default;
};

Ending EndingOf(const Game& game) {
    Ending ending;
    for (const Cell& cell : game.board->cells) {
        ending.flags.push_back(cell.flags);
    }
    ending.minesLeft = game.minesLeft;
    ending.face = game.face;
    ending.view.assign(std::begin(game.viewRotation), std::end(game.viewRotation));
    ending.view.push_back(game.viewDistance);
    return ending;
}

// Plays a game to its end as a player might: mostly right moves, some wrong
// ones, flags taken back, chords, turns and zooms between them, a pause.
void Play(Game& game, ReplayHost& host, std::uint32_t seed) {
    Random moves;
    moves.state = seed * 7919u + 1;
    const std::uint32_t cells = game.board->cellCount;
    for (int step = 0; step < 2000 && game.state != 0; ++step) {
        host.now += 1 + static_cast<std::uint32_t>(moves.Next() % 300);
        const auto cell =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(moves.Next()) % cells);
        const Cell& chosen = game.board->cells[static_cast<std::size_t>(cell)];
        const bool laid = !WaitsForStart(game.deal);
        switch (moves.Next() % 10) {
            case 0:
                game.TurnView(moves.Next() % 40 - 20, moves.Next() % 40 - 20);
                break;
            case 1:
                game.ZoomView(moves.Next() % 3 - 1);
                break;
            case 2:
                game.Chord(cell);
                game.ReleaseCells();
                break;
            case 3:
            case 4:
                game.MarkCell(cell);
                break;
            case 5:
                if (game.SetPaused(true)) {
                    host.now += 60000;
                    game.SetPaused(false);
                }
                break;
            default:
                // A mine is opened only now and then.
                if (!laid || !chosen.IsMine() || moves.Next() % 20 == 0) {
                    game.OpenCell(cell);
                } else if (!chosen.IsFlagged()) {
                    game.MarkCell(cell);
                }
                break;
        }
        game.RecordView();
    }
}

TEST(GameReplay, APlayedGamePlaysBackToTheSameEnd) {
    int wins = 0;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        const DealRules rules = static_cast<DealRules>(seed % 3);
        Board board = QuadTorusBoard(8, 8);
        ReplayHost host;
        Game game;
        game.board = &board;
        game.host = &host;
        CopyText(game.boardName, u"Torus");
        game.level = seed % 3;
        game.marks = seed % 2;
        game.safeStart = rules != DealRules::Classic ? 1 : 0;
        game.noGuess = rules == DealRules::NoGuess ? 1 : 0;
        game.random.state = seed;
        game.NewGame();
        Play(game, host, seed);
        ASSERT_EQ(game.state, 0u) << "seed " << seed << ": the game did not end";
        ASSERT_EQ(host.recorded.size(), 1u) << "seed " << seed;
        wins += game.face == FACE_WON ? 1 : 0;
        const Ending played = EndingOf(game);

        // What the file keeps is what was recorded.
        const Replay& recorded = host.recorded.front();
        const std::vector<std::uint8_t> bytes = EncodeReplay(recorded);
        Replay replay;
        ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), replay), ReplayFault::None);
        EXPECT_EQ(replay, recorded);
        EXPECT_EQ(replay.board, u"Torus");
        EXPECT_EQ(replay.cellCount, 64u);

        // Watched on a board of its own, by a Game with other settings.
        Board again = QuadTorusBoard(8, 8);
        ReplayHost watchingHost;
        Game watcher;
        watcher.board = &again;
        watcher.host = &watchingHost;
        watcher.level = replay.deal.level;
        watcher.marks = 1 - replay.marks;
        watcher.random.state = 99;
        ASSERT_EQ(watcher.DealAgain(replay.deal, false), 1u) << "seed " << seed;
        watcher.StartWatching();
        for (const ReplayStep& step : replay.steps) {
            watcher.PlayReplayStep(step, replay.marks);
            if (step.kind == ReplayStepKind::Chord) {
                watcher.ReleaseCells();
            }
        }
        EXPECT_EQ(EndingOf(watcher), played)
            << "seed " << seed << ", rules " << static_cast<int>(rules);
        EXPECT_EQ(watcher.marks, 1 - replay.marks) << "the player's marks setting changed";
        EXPECT_TRUE(watchingHost.recorded.empty()) << "a watched game was recorded again";
        EXPECT_FALSE(watchingHost.Has("winner")) << "a watched game entered a best time";
        EXPECT_TRUE(watchingHost.records.empty()) << "a watched game was counted";
    }
    EXPECT_GT(wins, 0) << "no game was won: the wins' paths were not replayed";
}

// A new deal over a replay still playing counts nothing: the watched game is
// not the player's game left in play.
TEST(GameReplay, ADealOverAReplayInPlayCountsNothing) {
    Board board = QuadTorusBoard(6, 6);
    ReplayHost host;
    Game game;
    game.board = &board;
    game.host = &host;
    for (int deal = 0; deal < 2; ++deal) {
        game.NewGame();
        game.StartWatching();
        game.OpenCell(0);
        game.MarkCell(1);
        if (deal == 0) {
            game.NewGame();
        } else {
            game.DealAgain(game.deal, false);
        }
        EXPECT_TRUE(host.records.empty()) << "deal " << deal;
    }
    game.OpenCell(0);
    game.NewGame();
    EXPECT_EQ(host.records.size(), 1u) << "the player's own game left in play is lost";
}

// A game left before its end, or after it has ended, records nothing more.
TEST(GameReplay, OnlyEndedGamesAreHandedOn) {
    Board board = QuadTorusBoard(6, 6);
    ReplayHost host;
    Game game;
    game.board = &board;
    game.host = &host;
    game.NewGame();
    game.MarkCell(3);
    game.NewGame();
    EXPECT_TRUE(host.recorded.empty());
    for (std::uint32_t i = 0; i < board.cellCount && game.state != 0; ++i) {
        if (board.cells[i].IsMine()) {
            game.OpenCell(static_cast<std::int32_t>(i));
        }
    }
    ASSERT_EQ(host.recorded.size(), 1u);
    EXPECT_EQ(host.recorded[0].steps.back().kind, ReplayStepKind::Open);
    game.MarkCell(0);
    EXPECT_EQ(host.recorded.size(), 1u);
}

}  // namespace

// A deal typed by its number opens its first cell at once under the safe
// rules; its replay opens it as well, so that it ends where the game did.
TEST(GameReplay, ADealTypedInRecordsTheFirstCellItOpened) {
    Board board = QuadTorusBoard(8, 8);
    ReplayHost host;
    Game game;
    game.board = &board;
    game.host = &host;
    Deal typed;
    typed.seed = 4242;
    typed.rules = DealRules::SafeStart;
    typed.start = 9;
    ASSERT_EQ(game.DealAgain(typed), 1u);
    for (std::uint32_t i = 0; i < board.cellCount && game.state != 0; ++i) {
        if (board.cells[i].IsMine()) {
            game.OpenCell(static_cast<std::int32_t>(i));
        }
    }
    ASSERT_EQ(host.recorded.size(), 1u);
    const Replay& replay = host.recorded.front();
    ASSERT_GE(replay.steps.size(), 3u);
    EXPECT_EQ(replay.steps[1].kind, ReplayStepKind::Open);
    EXPECT_EQ(replay.steps[1].cell, 9u);
}
