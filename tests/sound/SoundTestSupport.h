#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

// Interleaved 16-bit stereo frames, the format the sound layer mixes in.
using StereoFrames = std::vector<std::int16_t>;

inline std::size_t FrameCount(const StereoFrames& frames) {
    return frames.size() / 2;
}

// A test signal with no zero sample anywhere, so that silence in the mixed
// output can never be mistaken for it, and no repeating stretch, so that
// every position in it is found in one place only.
StereoFrames MakeSignal(std::size_t frames, std::uint32_t seed);

// The content of a 16-bit stereo 44.1 kHz WAV file holding the frames.
std::string WaveFileContent(const StereoFrames& frames);

// The first frame at or after `from` where `pattern`'s first `patternFrames`
// frames stand in `output`.
std::optional<std::size_t> FindFrames(const StereoFrames& output, const StereoFrames& pattern,
                                      std::size_t patternFrames, std::size_t from);

// How many frames from output[at] on equal expected[expectedAt] on.
std::size_t MatchingFrames(const StereoFrames& output, std::size_t at, const StereoFrames& expected,
                           std::size_t expectedAt);

// True when every frame from `from` to the end of `output` is silent.
bool SilentFrom(const StereoFrames& output, std::size_t from);

// Root mean square of both channels over a frame range, in full-scale units.
double RootMeanSquare(const StereoFrames& frames, std::size_t from, std::size_t count);

// Runs the sound layer on SDL's disk driver, which writes the mixed output
// into a file of the test's temporary folder. The driver is paced faster
// than real time; tests never rely on wall-clock timing, only on how much
// output has been written and on what it contains.
class DiskSoundTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the environment SDL reads when its audio starts.
    void SelectDiskDriver();
    // SoundInit and SoundStart on the disk driver, asserting both succeed.
    void OpenDisk();

    // Blocks until the driver has written at least `frames` more frames.
    void WaitForFrames(std::size_t frames);
    // Closes the layer and returns everything that was mixed.
    StereoFrames FinishOutput();

    // Writes a WAV file into the temporary folder and returns its path.
    std::string WriteWave(const std::string& name, const StereoFrames& frames);

    TemporaryFolder folder;
    std::string outputPath;

  private:
    std::size_t WrittenFrames() const;
};
