// What the sound layer really mixes: each case plays into SDL's disk driver
// and reads the mixed output back, frame by frame.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "SoundTestSupport.h"
#include "platform/Sound.h"

namespace {

// In frames at 44100 Hz: 44100 / 4 = 11025. One frame is a left and a right 16-bit value, so a
// signal of this length has 22050 values and 44100 bytes.
constexpr std::size_t quarterSecond = 11025;
constexpr std::size_t patternFrames = 256;

class SoundPlaybackTest : public DiskSoundTest {
  protected:
    void SetUp() override {
        DiskSoundTest::SetUp();
        OpenDisk();
    }

    // Writes the signal to a wave file and loads it through the sound layer. By default the sample
    // has one playback and a new play takes it over. A failed load is reported without ending the
    // test, because the fatal gtest checks cannot be used in a function that returns a value.
    std::uint32_t LoadSignal(const StereoFrames& signal, std::uint32_t maxPlaybacks = 1,
                             std::uint32_t flags = SOUND_SAMPLE_OVERRIDE_LONGEST) {
        // The counter gives each signal of a test its own file, from signal1.wav on, so a later
        // one does not overwrite an earlier one.
        const std::string path = WriteWave("signal" + std::to_string(++files) + ".wav", signal);
        const std::uint32_t handle = SoundSampleLoad(0, path.c_str(), 0, 0, maxPlaybacks, flags);
        EXPECT_NE(handle, 0u);
        return handle;
    }

    int files = 0;
};

// From `at` on, the output repeats `signal` (its first round beginning at
// `phase`) right up to `end`: no frame lost, doubled or changed.
void ExpectRepeating(const StereoFrames& output, std::size_t at, std::size_t end,
                     const StereoFrames& signal, std::size_t phase) {
    const std::size_t length = FrameCount(signal);
    for (std::size_t frame = at; frame < end; ++frame) {
        // With a length of 11025 and a phase of 1000, the frame at `at` is compared with source
        // frame 1000, and 10025 frames later the source wraps to frame 0.
        const std::size_t source = (frame - at + phase) % length;
        if (output[frame * 2] != signal[source * 2] ||
            output[frame * 2 + 1] != signal[source * 2 + 1]) {
            // One report is enough: after a lost frame nearly everything behind it would differ
            // too.
            ADD_FAILURE() << "the repeats differ at output frame " << frame;
            return;
        }
    }
}

// The first frame after the last sound in the output.
std::size_t EndOfSound(const StereoFrames& output) {
    // Walks back while both sides of the preceding frame are zero; for frame 5 these are values 8
    // and 9. The result is one past the last sounding frame, and 0 for empty or wholly silent
    // output. The tests use that 0 to show that a stretch is silent.
    std::size_t frame = FrameCount(output);
    while (frame > 0 && output[frame * 2 - 2] == 0 && output[frame * 2 - 1] == 0)
        --frame;
    return frame;
}

TEST_F(SoundPlaybackTest, PlayedOnceItSoundsOnceAndFallsSilent) {
    const StereoFrames signal = MakeSignal(quarterSecond, 1);
    const std::uint32_t sample = LoadSignal(signal);
    EXPECT_EQ(SoundSamplePlay(sample), 1);
    // Three times the length of the signal, so that a wrongly repeated round would be recorded as
    // well.
    WaitForFrames(3 * quarterSecond);
    const StereoFrames output = FinishOutput();

    // The output also holds what was mixed before the play call, so the start has to be searched
    // for.
    const auto start = FindFrames(output, signal, patternFrames, 0);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(MatchingFrames(output, *start, signal, 0), quarterSecond);
    EXPECT_TRUE(SilentFrom(output, *start + quarterSecond));
    // Nothing may sound ahead of the match either; otherwise a broken first attempt could hide in
    // front of a good one.
    EXPECT_EQ(EndOfSound(StereoFrames(output.begin(), output.begin() + *start * 2)), 0u);
}

// A looping playback runs round and round without a gap until it is stopped,
// and nothing at all sounds after the stop. A start inside the sample only
// moves the first round.
TEST_F(SoundPlaybackTest, LoopsUntilStopped) {
    const std::size_t startFrames[] = {0, 1000};
    for (std::size_t startFrame : startFrames) {
        SCOPED_TRACE("start frame " + std::to_string(startFrame));
        const StereoFrames signal = MakeSignal(quarterSecond, 2);
        const std::uint32_t sample = LoadSignal(signal);
        // The start offset is in bytes, four to a frame, so frame 1000 is passed as 4000. The -1
        // values keep the sample's own rate and full volume, 0 is the centre, and the last
        // argument turns looping on.
        ASSERT_EQ(
            SoundSamplePlayEx(sample, static_cast<std::uint32_t>(startFrame * 4), -1, -1, 0, 1), 1);
        WaitForFrames(5 * quarterSecond);
        EXPECT_EQ(SoundSampleStop(sample), 1);
        WaitForFrames(2 * quarterSecond);
        const StereoFrames output = FinishOutput();

        // When started inside the sample, the first round lacks its beginning, so the search needs
        // the shortened signal. Later rounds are whole again, which is why the comparison below
        // takes the full signal and a phase.
        StereoFrames firstRound(signal.begin() + static_cast<std::ptrdiff_t>(startFrame * 2),
                                signal.end());
        const auto start = FindFrames(output, firstRound, patternFrames, 0);
        ASSERT_TRUE(start.has_value());
        const std::size_t end = EndOfSound(output);
        // Five quarter seconds were waited for; three are demanded, which leaves room for
        // buffering and still crosses the seam more than once.
        EXPECT_GE(end - *start, 3 * quarterSecond);
        ExpectRepeating(output, *start, end, signal, startFrame);
        // Half of the wait after the stop must be silent; the rest allows for sound that was
        // already buffered.
        EXPECT_GE(FrameCount(output) - end, quarterSecond);

        // The output has been finished, so the next start frame needs a newly opened device. The
        // macro ends the test if opening fails, since a fatal failure inside a helper only leaves
        // that helper.
        ASSERT_NO_FATAL_FAILURE(OpenDisk());
    }
}

// Playing a sample that is still sounding: with one channel and the
// override flag the new playback takes the channel over and starts from the
// beginning; without the flag it is refused; with two channels both sound.
enum class SecondPlay { Restarts, Refused, Overlaps };

// One way of playing a sample that already sounds. The number of playbacks and the flags go to the
// load call; the expected outcome picks the checks on the output.
struct BusyCase {
    const char* name;
    std::uint32_t maxPlaybacks;
    std::uint32_t flags;
    SecondPlay expected;
};

// gtest finds this by argument type and prints the name in failure messages instead of the bytes
// of the struct.
void PrintTo(const BusyCase& test, std::ostream* out) {
    *out << test.name;
}

class BusySampleTest : public SoundPlaybackTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusySampleTest, PlayingASoundingSample) {
    const BusyCase& test = GetParam();
    // Two seconds, 88200 frames, so the first playback is still far from its end when the second
    // is asked for a quarter second later.
    const std::size_t length = 8 * quarterSecond;
    const StereoFrames signal = MakeSignal(length, 3);
    const std::uint32_t sample = LoadSignal(signal, test.maxPlaybacks, test.flags);
    ASSERT_EQ(SoundSamplePlay(sample), 1);
    WaitForFrames(quarterSecond);
    EXPECT_EQ(SoundSamplePlay(sample), test.expected == SecondPlay::Refused ? 0 : 1);
    // Long enough for a second playback to run to its end with silence behind it, in all three
    // cases.
    WaitForFrames(3 * length);
    const StereoFrames output = FinishOutput();

    const auto first = FindFrames(output, signal, patternFrames, 0);
    ASSERT_TRUE(first.has_value());
    // The count ends at the first frame that is not the first playback alone. If the second play
    // was refused that is the full length; otherwise it marks where the channel was halted or the
    // second playback joined.
    const std::size_t played = MatchingFrames(output, *first, signal, 0);
    switch (test.expected) {
        case SecondPlay::Refused:
            EXPECT_EQ(played, length);
            EXPECT_TRUE(SilentFrom(output, *first + length));
            break;
        case SecondPlay::Restarts: {
            ASSERT_LT(played, length);
            const auto second = FindFrames(output, signal, patternFrames, *first + played);
            ASSERT_TRUE(second.has_value());
            // At most the one buffer between the halt and the new start is
            // silent; then the sample sounds alone, from its first frame to its
            // last: the first playback is gone.
            EXPECT_EQ(EndOfSound(StereoFrames(
                          output.begin() + static_cast<std::ptrdiff_t>((*first + played) * 2),
                          output.begin() + static_cast<std::ptrdiff_t>(*second * 2))),
                      0u);
            EXPECT_EQ(MatchingFrames(output, *second, signal, 0), length);
            EXPECT_TRUE(SilentFrom(output, *second + length));
            break;
        }
        case SecondPlay::Overlaps: {
            ASSERT_LT(played, length);
            // Where the first playback stops matching alone, the second joins;
            // from there the output is the sum of both, then the second alone.
            const std::size_t second = *first + played;
            // If the second joins 12000 frames after the first, the two add up for 76200 frames
            // and the second sounds alone for the last 12000.
            for (std::size_t frame = second; frame < second + length; ++frame) {
                for (std::size_t side = 0; side < 2; ++side) {
                    // The sum is an int and is not clamped, so the comparison relies on signals
                    // quiet enough for two of them to fit in 16 bits.
                    int expected = signal[(frame - second) * 2 + side];
                    if (frame < *first + length)
                        expected += signal[(frame - *first) * 2 + side];
                    ASSERT_EQ(output[frame * 2 + side], expected) << "at output frame " << frame;
                }
            }
            EXPECT_TRUE(SilentFrom(output, second + length));
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SoundChannels, BusySampleTest,
                         ::testing::Values(BusyCase{"OneChannelTakenOver", 1,
                                                    SOUND_SAMPLE_OVERRIDE_LONGEST,
                                                    SecondPlay::Restarts},
                                           BusyCase{"OneChannelKept", 1, 0, SecondPlay::Refused},
                                           BusyCase{"TwoChannels", 2, 0, SecondPlay::Overlaps}),
                         [](const ::testing::TestParamInfo<BusyCase>& testInfo) {
                             // gtest accepts only letters, digits and underscores in test names,
                             // so the case names have no spaces.
                             return std::string(testInfo.param.name);
                         });

// Stopping silences every playback of that sample and no other sample.
TEST_F(SoundPlaybackTest, StopSilencesAllPlaybacksOfThatSampleOnly) {
    // The two loops have different lengths, 5512 and 11025 frames, and so drift against each other
    // instead of lining up.
    const StereoFrames kept = MakeSignal(quarterSecond / 2, 5);
    const StereoFrames stopped = MakeSignal(quarterSecond, 4);
    const std::uint32_t keptSample = LoadSignal(kept);
    const std::uint32_t stoppedSample = LoadSignal(stopped, 2, 0);
    ASSERT_EQ(SoundSamplePlayEx(keptSample, 0, -1, -1, 0, 1), 1);
    WaitForFrames(quarterSecond);
    ASSERT_EQ(SoundSamplePlayEx(stoppedSample, 0, -1, -1, 0, 1), 1);
    // A third of a quarter second, 3675 frames, puts the two playbacks of the stopped sample at
    // different positions, so both have to be silenced.
    WaitForFrames(quarterSecond / 3);
    ASSERT_EQ(SoundSamplePlayEx(stoppedSample, 0, -1, -1, 0, 1), 1);
    WaitForFrames(quarterSecond);
    EXPECT_EQ(SoundSampleStop(stoppedSample), 1);
    WaitForFrames(4 * quarterSecond);
    const StereoFrames output = FinishOutput();

    // Take the kept loop out of the output; what is left is the stopped
    // sample, which must have sounded and then ended for good.
    const auto keptStart = FindFrames(output, kept, patternFrames, 0);
    ASSERT_TRUE(keptStart.has_value());
    StereoFrames rest(output.begin() + static_cast<std::ptrdiff_t>(*keptStart * 2), output.end());
    // Mixing at full volume is plain addition, so subtracting the kept loop frame by frame leaves
    // just the other sample. This works only if the kept loop never skips: a gap or shift would
    // leave a remainder and move the measured end back.
    for (std::size_t frame = 0; frame < FrameCount(rest); ++frame) {
        const std::size_t source = frame % FrameCount(kept);
        rest[frame * 2] = static_cast<std::int16_t>(rest[frame * 2] - kept[source * 2]);
        rest[frame * 2 + 1] = static_cast<std::int16_t>(rest[frame * 2 + 1] - kept[source * 2 + 1]);
    }
    const std::size_t stoppedEnd = EndOfSound(rest);
    EXPECT_GE(stoppedEnd, quarterSecond);
    // Four quarter seconds followed the stop. Three of them must be empty after the subtraction,
    // which shows both that no stopped playback survived and that the kept one went on
    // undisturbed.
    EXPECT_GE(FrameCount(rest) - stoppedEnd, 3 * quarterSecond);
}

// Handles of 0, handles never given out and handles from before the layer
// was closed reach nothing: the sample that is playing goes on untouched.
TEST_F(SoundPlaybackTest, CallsOnHandlesThatAreNotLoadedDoNothing) {
    const StereoFrames earlier = MakeSignal(quarterSecond, 6);
    // This handle goes stale when the layer is closed on the next line.
    const std::uint32_t staleSample = LoadSignal(earlier);
    SoundFree();
    ASSERT_NO_FATAL_FAILURE(OpenDisk());

    const StereoFrames signal = MakeSignal(quarterSecond / 2, 7);
    const std::uint32_t sample = LoadSignal(signal);
    // If the number were given out again, the stale handle would reach the new sample and the
    // calls below would prove nothing.
    EXPECT_NE(sample, staleSample);
    ASSERT_EQ(SoundSamplePlayEx(sample, 0, -1, -1, 0, 1), 1);
    WaitForFrames(quarterSecond);
    // In turn the null handle, one from before the closing, and one far above the handle just
    // given out.
    for (std::uint32_t handle : {0u, staleSample, sample + 1000u}) {
        SCOPED_TRACE("handle " + std::to_string(handle));
        EXPECT_EQ(SoundSamplePlay(handle), 0);
        EXPECT_EQ(SoundSamplePlayEx(handle, 0, -1, -1, 0, 1), 0);
        EXPECT_EQ(SoundSampleStop(handle), 0);
    }
    WaitForFrames(2 * quarterSecond);
    const StereoFrames output = FinishOutput();

    const auto start = FindFrames(output, signal, patternFrames, 0);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(EndOfSound(StereoFrames(output.begin(), output.begin() + *start * 2)), 0u);
    // Compared up to the last frame of the output: the loop was not stopped, so any halt, restart
    // or extra playback caused by the calls shows up as a difference.
    ExpectRepeating(output, *start, FrameCount(output), signal, 0);
}

// The settings of a single playback, each against the frames it must give.
struct SettingsCase {
    const char* name;
    // Byte offset into the sample, four bytes to a frame.
    std::uint32_t start;
    // Playback rate in Hz; -1 keeps the sample's own.
    std::int32_t rate;
    // From 0 for silent to 100 for full; -1 gives full volume.
    std::int32_t volume;
    // From -100 for the left side alone to 100 for the right side alone, with 0 in the centre.
    std::int32_t pan;
    // Turns the loaded signal into the exact frames that the playback must give.
    std::function<StereoFrames(const StereoFrames&)> expected;
};

StereoFrames Defaults(const StereoFrames& signal) {
    return signal;
}

StereoFrames HalfVolume(const StereoFrames& signal) {
    StereoFrames result(signal);
    // A volume of 50 is 64 of the mixer's 128 steps. The division rounds towards zero, so -3
    // becomes -1 and not -2; a shift would give other values for negative samples.
    for (std::int16_t& value : result)
        value = static_cast<std::int16_t>(value * 64 / 128);
    return result;
}

// Side 0 keeps left and clears the value at offset 1 of each frame; side 1 keeps right and clears
// offset 0.
StereoFrames OnlyOneSide(const StereoFrames& signal, std::size_t side) {
    StereoFrames result(signal);
    for (std::size_t frame = 0; frame < FrameCount(result); ++frame)
        result[frame * 2 + 1 - side] = 0;
    return result;
}

// Double rate is expected to drop frames without blending neighbours: 0, 2, 4 and so on, which
// makes 5513 frames of 11025.
StereoFrames EverySecondFrame(const StereoFrames& signal) {
    StereoFrames result;
    for (std::size_t frame = 0; frame < FrameCount(signal); frame += 2) {
        result.push_back(signal[frame * 2]);
        result.push_back(signal[frame * 2 + 1]);
    }
    return result;
}

StereoFrames FromFrame1000(const StereoFrames& signal) {
    // 2000 values are 1000 stereo frames, matching the 4000 bytes of the StartInside case.
    return StereoFrames(signal.begin() + 2000, signal.end());
}

void PrintTo(const SettingsCase& test, std::ostream* out) {
    *out << test.name;
}

class PlaybackSettingsTest : public SoundPlaybackTest,
                             public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(PlaybackSettingsTest, GivesTheExpectedFrames) {
    const SettingsCase& test = GetParam();
    const StereoFrames signal = MakeSignal(quarterSecond, 8);
    const std::uint32_t sample = LoadSignal(signal);
    ASSERT_EQ(SoundSamplePlayEx(sample, test.start, test.rate, test.volume, test.pan, 0), 1);
    WaitForFrames(3 * quarterSecond);
    const StereoFrames output = FinishOutput();

    const StereoFrames expected = test.expected(signal);
    const auto start = FindFrames(output, expected, patternFrames, 0);
    ASSERT_TRUE(start.has_value());
    // The whole expected sequence must match, and the silence after it shows that nothing was
    // played beyond it, for instance a tail left over at double rate.
    EXPECT_EQ(MatchingFrames(output, *start, expected, 0), FrameCount(expected));
    EXPECT_TRUE(SilentFrom(output, *start + FrameCount(expected)));
}

// The first two cases expect the same frames, which ties -1 to the sample's own 44100 Hz and to
// volume 100.
INSTANTIATE_TEST_SUITE_P(
    SoundSettings, PlaybackSettingsTest,
    ::testing::Values(
        SettingsCase{"Defaults", 0, -1, -1, 0, Defaults},
        SettingsCase{"FullVolumeAtOwnRate", 0, 44100, 100, 0, Defaults},
        SettingsCase{"HalfVolume", 0, -1, 50, 0, HalfVolume},
        SettingsCase{"PannedLeft", 0, -1, -1, -100,
                     [](const StereoFrames& signal) { return OnlyOneSide(signal, 0); }},
        SettingsCase{"PannedRight", 0, -1, -1, 100,
                     [](const StereoFrames& signal) { return OnlyOneSide(signal, 1); }},
        SettingsCase{"DoubleRate", 0, 88200, -1, 0, EverySecondFrame},
        SettingsCase{"StartInside", 4000, -1, -1, 0, FromFrame1000}),
    [](const ::testing::TestParamInfo<SettingsCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

// A start offset equal to the sample's size, 44100 bytes, lies just past the last frame and is
// refused. Volume 0 is a real setting, unlike -1: the play succeeds but gives silence. Both are
// checked in one output, so a refused play that sounded after all would be caught.
TEST_F(SoundPlaybackTest, SilentVolumeAndOutOfRangeStartAreHandled) {
    const StereoFrames signal = MakeSignal(quarterSecond, 9);
    const std::uint32_t sample = LoadSignal(signal);
    EXPECT_EQ(
        SoundSamplePlayEx(sample, static_cast<std::uint32_t>(quarterSecond * 4), -1, -1, 0, 0), 0);
    EXPECT_EQ(SoundSamplePlayEx(sample, 0, -1, 0, 0, 0), 1);
    WaitForFrames(2 * quarterSecond);
    EXPECT_TRUE(SilentFrom(FinishOutput(), 0));
}

// A playback that takes over a channel brings its own panning and leaves
// none of the previous playback's behind.
TEST_F(SoundPlaybackTest, TakingOverAChannelChangesItsPanning) {
    // Three playbacks share the one channel: a centred loop, a loop panned left, and a single
    // centred play. The last one shows that the panning is taken back as well as set.
    const StereoFrames signal = MakeSignal(quarterSecond, 10);
    const std::uint32_t sample = LoadSignal(signal);
    ASSERT_EQ(SoundSamplePlayEx(sample, 0, -1, -1, 0, 1), 1);
    WaitForFrames(quarterSecond);
    ASSERT_EQ(SoundSamplePlayEx(sample, 0, -1, -1, -100, 1), 1);
    WaitForFrames(quarterSecond * 3 / 2);
    ASSERT_EQ(SoundSamplePlay(sample), 1);
    WaitForFrames(2 * quarterSecond);
    const StereoFrames output = FinishOutput();

    const auto centred = FindFrames(output, signal, patternFrames, 0);
    ASSERT_TRUE(centred.has_value());
    const StereoFrames leftOnly = OnlyOneSide(signal, 0);
    // The expected right side is zero, which tells the panned rounds from the centred ones around
    // them.
    const auto panned = FindFrames(output, leftOnly, patternFrames, *centred);
    ASSERT_TRUE(panned.has_value());
    EXPECT_EQ(MatchingFrames(output, *panned, leftOnly, 0), quarterSecond);
    // The panned loop ran for about one and a half rounds, so the search skips the full round just
    // checked.
    const auto centredAgain = FindFrames(output, signal, patternFrames, *panned + quarterSecond);
    ASSERT_TRUE(centredAgain.has_value());
    EXPECT_EQ(MatchingFrames(output, *centredAgain, signal, 0), quarterSecond);
}

// The built sounds through the mixer, as the game plays them: the music
// loops seamlessly, stops dead and starts again from its beginning; the two
// one-shots play whole.
TEST_F(SoundPlaybackTest, BuiltSoundsPlayAsTheGamePlaysThem) {
    const std::string soundFolder = QUARVEL_SOUND_FOLDER;
    const std::string gamePath = soundFolder + "/game.mp3";
    const std::uint32_t game =
        SoundSampleLoad(0, gamePath.c_str(), 0, 0, 1, SOUND_SAMPLE_OVERRIDE_LONGEST);
    const std::uint32_t victory = SoundSampleLoad(0, (soundFolder + "/victory.mp3").c_str(), 0, 0,
                                                  1, SOUND_SAMPLE_OVERRIDE_LONGEST);
    const std::uint32_t destroy = SoundSampleLoad(0, (soundFolder + "/destroy.mp3").c_str(), 0, 0,
                                                  1, SOUND_SAMPLE_OVERRIDE_LONGEST);
    ASSERT_NE(game, 0u);
    ASSERT_NE(victory, 0u);
    ASSERT_NE(destroy, 0u);

    // Decoded a second time, directly through the mixer, to get the frames that the sound layer
    // should play. They are copied out because freeing the chunk also frees its buffer. The byte
    // count is halved to give 16-bit values.
    Mix_Chunk* chunk = Mix_LoadWAV(gamePath.c_str());
    ASSERT_NE(chunk, nullptr);
    StereoFrames music(chunk->alen / 2);
    std::memcpy(music.data(), chunk->abuf, music.size() * 2);
    Mix_FreeChunk(chunk);
    const std::size_t length = FrameCount(music);

    ASSERT_EQ(SoundSamplePlayEx(game, 0, -1, -1, 0, 1), 1);
    // Half a second beyond one full round, so the music has passed its seam before it is stopped.
    WaitForFrames(length + 2 * quarterSecond);
    EXPECT_EQ(SoundSampleStop(game), 1);
    WaitForFrames(quarterSecond);
    ASSERT_EQ(SoundSamplePlayEx(game, 0, -1, -1, 0, 1), 1);
    WaitForFrames(2 * quarterSecond);
    const StereoFrames output = FinishOutput();

    const auto first = FindFrames(output, music, patternFrames, 0);
    ASSERT_TRUE(first.has_value());
    const std::size_t firstRun = MatchingFrames(output, *first, music, 0);
    EXPECT_EQ(firstRun, length);
    // Covers the first round and a quarter second after the seam, where a gap or a lost frame
    // would show.
    ExpectRepeating(output, *first, *first + length + quarterSecond, music, 0);
    // Guards against a match on near silence, which would satisfy the comparisons without any
    // music.
    EXPECT_GT(RootMeanSquare(output, *first, length), 0.03);

    // The second round also begins like the music, at *first + length. Searching from a quarter
    // second after that point finds the restart and not the seam.
    const auto again = FindFrames(output, music, patternFrames, *first + length + quarterSecond);
    ASSERT_TRUE(again.has_value());
    const StereoFrames between(output.begin(),
                               output.begin() + static_cast<std::ptrdiff_t>(*again * 2));
    const std::size_t stoppedAt = EndOfSound(between);
    // A quarter second was waited between stop and restart; at least half of it must be silent, as
    // buffered music may run into the rest.
    EXPECT_GE(*again - stoppedAt, quarterSecond / 2) << "no silence after the stop";
    // Matching from the first frame of the music shows that the new playback did not resume where
    // the old one was stopped.
    EXPECT_GE(MatchingFrames(output, *again, music, 0), quarterSecond);
}

TEST_F(SoundPlaybackTest, BuiltOneShotsPlayWhole) {
    for (const char* name : {"victory.mp3", "destroy.mp3"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(QUARVEL_SOUND_FOLDER) + "/" + name;
        const std::uint32_t sample =
            SoundSampleLoad(0, path.c_str(), 0, 0, 1, SOUND_SAMPLE_OVERRIDE_LONGEST);
        ASSERT_NE(sample, 0u);
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr);
        StereoFrames sound(chunk->alen / 2);
        std::memcpy(sound.data(), chunk->abuf, sound.size() * 2);
        Mix_FreeChunk(chunk);

        // The quiet lead-in of a one-shot may be all zeros: look for a loud
        // stretch instead of the first frames.
        const std::size_t loudFrom = FrameCount(sound) / 8;
        // With 80000 frames the first 10000 are skipped. The search and the match then cover the
        // other 70000, up to the very last frame, so a sound cut short would fail.
        const StereoFrames loud(sound.begin() + static_cast<std::ptrdiff_t>(loudFrom * 2),
                                sound.end());
        ASSERT_EQ(SoundSamplePlay(sample), 1);
        WaitForFrames(FrameCount(sound) + quarterSecond);
        const StereoFrames output = FinishOutput();

        const auto at = FindFrames(output, loud, patternFrames, 0);
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(MatchingFrames(output, *at, loud, 0), FrameCount(loud));
        EXPECT_TRUE(SilentFrom(output, *at + FrameCount(loud)));
        // Each sound gets an output of its own, so the silence check after it cannot meet the
        // other sound.
        ASSERT_NO_FATAL_FAILURE(OpenDisk());
    }
}

}  // namespace
