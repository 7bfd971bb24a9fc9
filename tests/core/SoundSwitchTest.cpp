/*
 * Runs the game rules against a recording host and compares, in order, the play, loop and stop
 * requests that reach it. One test performs the same action with the switch on and off, the next
 * flips the switch in different game states, and the last flips it with no board. The call list in
 * the host is shared by all steps, so each comparison needs it emptied beforehand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/core/GameFixture.h"

namespace {

class SoundSwitch : public GameFixture {
  protected:
    void SetUp() override { Use(RingBoard(4)); }

    // The sound requests among the host calls, in order.
    std::vector<std::string> SoundCalls() const {
        std::vector<std::string> sounds;
        for (const std::string& call : host.calls) {
            // The space ends the verb, so a host call whose name merely begins with one of these
            // words is left out.
            if (call.starts_with("play ") || call.starts_with("loop ") ||
                call.starts_with("stop ")) {
                sounds.push_back(call);
            }
        }
        return sounds;
    }
};

TEST_F(SoundSwitch, EverySoundOfTheRulesFollowsTheSwitch) {
    struct Case {
        const char* what;
        std::function<void(PlayState&)> act;
        std::vector<std::string> on, off;
    };
    // Stop requests are expected even with the sound off; only play and loop requests are held
    // back.
    const Case cases[] = {
        {"a new game", [](PlayState& g) { Rules::NewGame(g); }, {"loop 1"}, {}},
        {"a mine opened",
         [](PlayState& g) { Rules::OpenCell(g, 0); },
         {"stop 1", "play 3"},
         {"stop 1"}},
        {"the last safe cell opened",
         [](PlayState& g) {
             Rules::MarkCell(g, 0);
             // Cell 2 lies opposite the mine at 0 and touches none, so this one open floods to 1
             // and 3 and wins.
             Rules::OpenCell(g, 2);
         },
         {"stop 1", "play 2"},
         {"stop 1"}},
    };
    for (const Case& c : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (on ? ", sound on" : ", sound off"));
            Arrange({0});
            game.sound = on ? 1 : 0;
            c.act(game);
            EXPECT_EQ(SoundCalls(), on ? c.on : c.off);
        }
    }
}

TEST_F(SoundSwitch, OffSilencesAtOnceAndOnBringsBackTheMusicOfAGameInPlay) {
    struct Case {
        const char* what;
        std::uint32_t state;
        std::vector<std::string> onAgain;
    };
    const Case cases[] = {
        {"waiting for the first move", GAME_RUNNING | GAME_WAITING, {"loop 1"}},
        {"running", GAME_RUNNING, {"loop 1"}},
        {"won or lost", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange({0});
        // Set directly, since reaching the state through the rules would add sound requests of its
        // own.
        game.state = c.state;
        Rules::SwitchSound(game, false);
        EXPECT_EQ(game.sound, 0u);
        // Switching off stops all three sounds whatever the state, even when the game is already
        // over.
        EXPECT_EQ(SoundCalls(), (std::vector<std::string>{"stop 1", "stop 2", "stop 3"}));
        // Without this the three stops would still be listed in the comparison after switching on.
        host.calls.clear();
        Rules::SwitchSound(game, true);
        EXPECT_EQ(game.sound, 1u);
        EXPECT_EQ(SoundCalls(), c.onAgain);
    }
}

TEST_F(SoundSwitch, OnAgainPlaysNothingWithoutADealtBoard) {
    game.board = nullptr;
    Rules::NewGame(game);
    host.calls.clear();
    Rules::SwitchSound(game, true);
    EXPECT_TRUE(SoundCalls().empty());
}

}  // namespace
