#pragma once

#include <cstdint>

// The program's sound layer: a handful of sample calls on top of SDL_mixer.
//
// Life of the layer: SoundInit opens the output device, SoundStart lets
// playbacks begin, SoundSampleLoad decodes a whole file (WAV, MP3, ...) into
// a sample, SoundSamplePlay/SoundSamplePlayEx start a playback of it,
// SoundSampleStop silences it and SoundFree closes everything again.
//
// What callers may rely on:
// - Every call returns at once; playback is mixed on SDL's audio thread and
//   never calls back into the program. All calls belong to one thread.
// - A sample handle of 0, an unknown handle or a handle from before the last
//   SoundFree makes every sample call do nothing and return 0. Handles are
//   never reused within one run of the program.
// - When SoundInit failed (no sound device, unknown driver, bad arguments)
//   every later call is harmless: loads give 0, plays and stops do nothing.
// - Each sample owns a fixed set of playback channels (maxPlaybacks when it
//   was loaded). Stopping a sample silences all of its playbacks. With
//   SOUND_SAMPLE_OVERRIDE_LONGEST a play on a sample whose channels are all
//   busy takes over the channel that has played longest (with one channel:
//   playing a still-sounding sample restarts it); without it such a play is
//   refused.
//
// Most calls return 1 on success and 0 on failure, in the manner of the rest
// of the program.

// Starts opening the SDL_mixer library on a thread of its own, so that the
// loading of it and of the libraries it brings overlaps the rest of the
// start-up. The first sound call below waits for it (and opens the library
// itself when this was never called). A library that cannot be opened
// reports version 0, and every other call fails as without a device.
void BeginLoadingSoundLibrary();

// The packed version of the SDL_mixer library loaded at run time: the major
// version in the low word, the minor version in the high word.
std::uint32_t SoundGetVersion();

// Start-up's check that the library loaded at run time is the one the program
// was built for: the same major version. SoundVersionMatches judges any packed
// version the way SoundVersionAccepted judges the loaded one.
bool SoundVersionMatches(std::uint32_t version);
bool SoundVersionAccepted();

// The log line for a refused library version,
// "ERROR 0016: SDL_mixer version 2 was not loaded" (with the major version the
// program was built against).
const char* SoundVersionMessage();

// Device numbers for SoundInit: -1 is the system's default output, 0 and up
// pick one of the devices SDL lists, in its order.
inline constexpr std::int32_t SOUND_DEVICE_DEFAULT = -1;

// Opens the output device, 16-bit stereo, at the given frequency (8000 to
// 192000 Hz). The flags and the window are accepted for the shape of the call
// and not used. Returns 1 on success, 0 when there is no usable device, when
// the arguments are out of range or when the layer is already open.
int SoundInit(std::int32_t device, std::int32_t frequency, std::uint32_t flags, void* window);

// Lets playbacks begin; plays asked for before it are refused. Returns 1, or
// 0 while the layer is not open.
int SoundStart();

// Flags for SoundSampleLoad.
inline constexpr std::uint32_t SOUND_SAMPLE_OVERRIDE_LONGEST = 0x20000;
inline constexpr std::uint32_t SOUND_SAMPLE_MAX_PLAYBACKS = 64;

// Loads and decodes a whole sample. With fromMemory 0, source is an 8-bit
// file path and offset/length choose a byte range of the file (length 0: up
// to its end). With fromMemory non-zero, source points at length bytes of
// file content and offset is not used. maxPlaybacks (1 to
// SOUND_SAMPLE_MAX_PLAYBACKS) is how many playbacks may sound at once.
// Returns the sample's handle, or 0 when the layer is not open or the data
// cannot be read or decoded.
std::uint32_t SoundSampleLoad(int fromMemory, const void* source, std::uint32_t offset,
                              std::uint32_t length, std::uint32_t maxPlaybacks,
                              std::uint32_t flags);

// Plays the sample once from its start, at its defaults.
int SoundSamplePlay(std::uint32_t sample);

// Plays the sample with explicit settings:
// - start: byte position in the decoded sample (16-bit frames of the output
//   format) where the playback begins; a looping playback wraps to the
//   sample's beginning, not to start.
// - rate: playback rate in Hz; -1 (or any value up to 0) is the sample's
//   default, the output frequency. Kept within a quarter to four times the default.
// - volume: 0 (silent) to 100 (full); -1 is the default, full.
// - pan: -100 (left) through 0 (centre) to 100 (right).
// - loop: non-zero repeats the sample until it is stopped.
// Returns 1 when the playback began, 0 otherwise (unknown sample, start
// beyond the end, output not started, every channel busy without
// SOUND_SAMPLE_OVERRIDE_LONGEST).
int SoundSamplePlayEx(std::uint32_t sample, std::uint32_t start, std::int32_t rate,
                      std::int32_t volume, std::int32_t pan, std::int32_t loop);

// Silences every playback of the sample at once.
int SoundSampleStop(std::uint32_t sample);

// Stops everything, frees all samples and closes the device. Harmless when
// the layer is not open. Returns 1 if it closed an open layer.
int SoundFree();
