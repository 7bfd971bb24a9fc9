// The sounds the build lays beside the program, decoded the way the game
// decodes them.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SoundTestSupport.h"
#include "platform/Sound.h"

namespace {

// Decodes a file into the mixer's format through the same loader the sound
// layer uses; empty when it cannot be decoded.
StereoFrames Decode(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr)
        return {};
    StereoFrames frames(chunk->alen / 2);
    std::memcpy(frames.data(), chunk->abuf, frames.size() * 2);
    Mix_FreeChunk(chunk);
    return frames;
}

// How sharply a looped signal bends where its end meets its start, against
// how sharply it bends anywhere else: the largest second difference at the
// seam divided by the 99.9th percentile of all of them. A click, a gap or a
// jump at the seam puts it far above 1.
double SeamSharpness(const StereoFrames& frames) {
    const std::size_t count = FrameCount(frames);
    double seam = 0.0;
    std::vector<double> bends;
    bends.reserve(frames.size());
    for (std::size_t channel = 0; channel < 2; ++channel) {
        auto at = [&](std::size_t frame) {
            return static_cast<double>(frames[(frame % count) * 2 + channel]);
        };
        for (std::size_t frame = 0; frame < count; ++frame) {
            const double bend = std::abs(at(frame + count - 1) - 2.0 * at(frame) + at(frame + 1));
            bends.push_back(bend);
            if (frame == 0 || frame == count - 1)
                seam = std::max(seam, bend);
        }
    }
    const auto percentile = bends.begin() + static_cast<std::ptrdiff_t>(bends.size() * 999 / 1000);
    std::nth_element(bends.begin(), percentile, bends.end());
    return seam / std::max(1.0, *percentile);
}

StereoFrames Rotated(const StereoFrames& frames, std::size_t by) {
    StereoFrames result(frames);
    std::rotate(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(by * 2), result.end());
    return result;
}

StereoFrames WithoutFirst(const StereoFrames& frames, std::size_t count) {
    return StereoFrames(frames.begin() + static_cast<std::ptrdiff_t>(count * 2), frames.end());
}

class SoundFilesTest : public DiskSoundTest {
  protected:
    void SetUp() override {
        DiskSoundTest::SetUp();
        OpenDisk();
    }
    static std::string SoundPath(const char* name) {
        return std::string(QUARVEL_SOUND_FOLDER) + "/" + name;
    }
};

struct SoundFile {
    const char* name;
    double shortestSeconds;
    double longestSeconds;
    bool oneShot;
};

TEST_F(SoundFilesTest, EachFileDecodesToAShortCleanSound) {
    static constexpr SoundFile files[] = {
        {"game.mp3", 8.0, 16.0, false},
        {"victory.mp3", 1.0, 2.0, true},
        {"destroy.mp3", 1.0, 2.0, true},
    };
    for (const SoundFile& file : files) {
        SCOPED_TRACE(file.name);
        const StereoFrames frames = Decode(SoundPath(file.name));
        ASSERT_FALSE(frames.empty()) << Mix_GetError();
        const double seconds = static_cast<double>(FrameCount(frames)) / 44100.0;
        EXPECT_GE(seconds, file.shortestSeconds);
        EXPECT_LE(seconds, file.longestSeconds);

        // Modest and unclipped: headroom above the loudest peak, and a level
        // that is clearly heard but not loud.
        const auto peak = std::abs(static_cast<int>(*std::max_element(
            frames.begin(), frames.end(),
            [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); })));
        EXPECT_LT(peak, 32768 * 8 / 10);
        const double level = RootMeanSquare(frames, 0, FrameCount(frames));
        EXPECT_GT(level, 0.03);
        EXPECT_LT(level, 0.25);

        if (file.oneShot) {
            // Starts and ends on silence, so neither edge clicks.
            const std::size_t tail = 441;
            EXPECT_LT(RootMeanSquare(frames, FrameCount(frames) - tail, tail), 0.002);
            EXPECT_LT(std::abs(frames[0]) + std::abs(frames[1]), 200);
        }
    }
}

TEST_F(SoundFilesTest, GameMusicLoopsWithoutClickOrGap) {
    const StereoFrames frames = Decode(SoundPath("game.mp3"));
    ASSERT_FALSE(frames.empty()) << Mix_GetError();
    const std::size_t count = FrameCount(frames);

    EXPECT_LE(SeamSharpness(frames), 1.0);

    // The music plays on through the seam: its last and first 50 ms are not
    // much quieter than the whole.
    const double whole = RootMeanSquare(frames, 0, count);
    EXPECT_GT(RootMeanSquare(frames, 0, 2205), 0.4 * whole);
    EXPECT_GT(RootMeanSquare(frames, count - 2205, 2205), 0.4 * whole);

    // The measure does see the faults it guards against: the encoder's delay
    // left at the start (misaligned gapless decoding), or a loop cut at a
    // point where the music does not join.
    EXPECT_GT(SeamSharpness(WithoutFirst(frames, 1105)), 2.0);
    StereoFrames padded(1152 * 2, 0);
    padded.insert(padded.end(), frames.begin(), frames.end());
    EXPECT_GT(SeamSharpness(padded), 2.0);
    EXPECT_LE(SeamSharpness(Rotated(frames, count / 3)), 1.0);
}

}  // namespace
