#pragma once

#include <cstdint>

#include "core/BestTimes.h"
#include "core/GameState.h"
#include "core/PointerState.h"
#include "core/StoredSettings.h"

// Everything the rules read and change: the game-state group, the settings
// they follow (marks, level, sound), the slowest best time a victory must
// beat, and the held buttons that a victory lets go of.
struct PlayState : GameState, StoredSettings, BestTimes, PointerState {};

// The rules of play. Each action returns 1 when it acted, 0 when it did
// nothing; what they ask of the window goes through PlayState::host.
namespace Rules {

std::uint32_t NewGame(PlayState& play);
std::uint32_t OpenCell(PlayState& play, std::int32_t index);
std::uint32_t MarkCell(PlayState& play, std::int32_t index);
std::uint32_t Chord(PlayState& play, std::int32_t index);
// Presses the cell the host picks under the pointer.
std::uint32_t PressCell(PlayState& play);
std::uint32_t ReleaseCells(PlayState& play);
void CheckEnd(PlayState& play);
void Tick(PlayState& play);
// A game past its first action and not yet ended.
bool InPlay(const PlayState& play);
// Pauses a game in play or resumes it; false when nothing changed.
bool SetPaused(PlayState& play, bool on);
// Turns every sound on or off. Off silences what is sounding at once; on
// again brings back the music of a game still in play.
void SwitchSound(PlayState& play, bool on);

// The rules the settings ask for.
DealRules ChosenRules(const StoredSettings& settings);
// Deals the game of a deal number again, on the current board, when its
// level and division are the current ones (the caller switches them first).
// A deal of the safe rules with its first cell opens it; the clock waits for
// the player's own first action.
// A replay lays the first cell's mines but leaves the opening to its step.
std::uint32_t DealAgain(PlayState& play, const Deal& again, bool openStart = true);
// Finds the next certain move and puts its reason on the message line; the
// hint stays outlined until the board changes. Returns 1 for a move.
std::uint32_t TakeHint(PlayState& play);
// Forgets the outlined hint and its message.
void ClearHint(PlayState& play);

// A game in play that the player leaves (a new deal, the end of the program)
// is lost: it is handed to the statistics and ends. Does nothing to a game
// not yet begun or already over.
void LetGo(PlayState& play);
// Stops or restarts the time of the game in play while a dialog holds the
// window (the panel clock does not count then either); a pause holds it too.
void HoldTime(PlayState& play, bool hold);
// Hands the game that just ended to the host for the statistics, unless it
// is one watched from a replay.
void RecordEnd(PlayState& play, bool won);

// Starts a sample through the host unless sound is off.
void PlaySample(PlayState& play, std::uint32_t sample, bool loop);

}  // namespace Rules
