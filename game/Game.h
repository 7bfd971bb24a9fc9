#pragma once

#include <cstdint>
#include <string>

#include "board/BoardUser.h"
#include "core/Decoder.h"
#include "core/ReplayRecorder.h"
#include "core/Rules.h"
#include "lang/LanguageUser.h"
#include "render/ViewState.h"

// The central object. Its fields come in groups, each a plain record of the
// layer that works on it: the game state, the settings, the best times and
// the pointer (core/Rules.h), the view (render/ViewState.h). Each operation
// hands its group to that layer.
class Game : public PlayState, public ViewState, public BoardUser, public LanguageUser {
  public:
    // Takes the settings from the store (game/Game.cpp).
    Game();
    ~Game() override = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- Decoder table (board) ---
    Decoder decoders[DECODER_SLOTS] = {};

    // Rules (game/GameRules.cpp). Each action returns 1 when it acted, 0 when
    // it did nothing.
    std::uint32_t NewGame();
    std::uint32_t OpenCell(std::int32_t index);
    std::uint32_t MarkCell(std::int32_t index);
    std::uint32_t Chord(std::int32_t index);
    std::uint32_t PressCell();
    std::uint32_t ReleaseCells();
    void CheckEnd();
    void Tick();
    // A game past its first action and not yet ended.
    bool InPlay() const;
    // Pauses a game in play or resumes it; false when nothing changed.
    bool SetPaused(bool on);
    // Turns every sound on or off. Off silences what is sounding at once; on
    // again brings back the music of a game still in play.
    void SwitchSound(bool on);
    // Deals the game of a deal number again (core/Rules.h).
    std::uint32_t DealAgain(const Deal& again, bool openStart = true);
    // A game in play that the player leaves counts as lost (core/Rules.h).
    void LetGo();
    // Ends a replay being watched, counting nothing.
    void StopWatching();

    // View, picking and drawing (game/GameScene.cpp).
    int SetupScene(std::uint32_t width, std::uint32_t height);
    int DrawFrame();
    void RotateView(std::int16_t x, std::int16_t y);
    void UpdateViewInverse();
    std::int32_t PickCell();
    // The cell under a client position, as a click there would pick it,
    // without storing it anywhere; -1 for none.
    std::int32_t CellAt(std::int16_t x, std::int16_t y) const;
    // View aids. Each returns whether the picture changed, so that the window
    // can ask for a frame.
    bool HoverAt(std::int16_t x, std::int16_t y);
    bool ClearHover();
    bool RefreshHover();
    bool ZoomView(int steps);
    bool TurnView(double rightDegrees, double upDegrees);
    bool ResetView();
    // Finds the next certain move, outlines it with its proof, turns the board
    // so both are in sight and puts the reason on the message line. Returns 1
    // when it found a move.
    std::uint32_t ShowHint();
    // The distance that shows the whole solid in the view's shape; FitView
    // goes there, FollowView keeps a fitted view fitted (and any other in
    // bounds) after the window or the board changed.
    double FitDistance() const;
    bool FitView();
    bool FollowView();
    bool ZoomViewAt(int steps, std::int16_t x, std::int16_t y);
    // How much a drag or an arrow turns against the start distance.
    double TurnScale() const;
    // The keyboard's cell cursor (render/CellCursor.h).
    bool CursorOn();
    bool CursorOff();
    bool MoveCursor(double right, double up);
    bool CursorTo(std::int32_t cell, bool toFront);
    std::int32_t NextWorkCell(std::int32_t after) const;
    bool IsFinishedNumber(std::int32_t cell) const;

    // Best times (game/GameBestTimes.cpp).
    void LoadBestTimes();
    void SaveBestTimes();

    // What the object library and the language catalogue tell the Game of
    // the player's choices (game/GameChoices.cpp).
    const Decoder* BoardDecoders() const override;
    const char16_t* ChosenBoardName() const override;
    void BoardReady(Board* built) override;
    void BoardGone(const Board* gone) override;
    void BoardChosen(const std::u16string& name, std::uint32_t chosenDivision,
                     std::int32_t previous, std::int32_t current) override;
    void LanguageChosen(const char16_t* name) override;

    // Replays (game/GameReplay.cpp). Every game dealt is recorded as it is
    // played, and handed to the host when it ends.
    ReplayRecorder recorder;
    // The game just won went to the top of its best-times list.
    bool bestReplay = false;
    // The view as it is now goes into the recording (each frame asks).
    void RecordView();
    // The game now dealt is a replay being watched: nothing is recorded,
    // and it enters no best time.
    void StartWatching();
    // Carries out a step of the replay being watched, through the same
    // operations the player's input goes through; marks as in the replay.
    void PlayReplayStep(const ReplayStep& step, std::uint32_t replayMarks);

  private:
    void BeginRecording();
    std::uint32_t Recorded(ReplayStepKind kind, std::int32_t cell, std::uint32_t acted);
};

// The one Game of the program, for the window's handlers; everything else is
// handed a Game&.
extern Game* theGame;
