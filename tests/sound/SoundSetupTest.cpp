// Start-up of the sound layer: the library version check, opening the
// device (and failing to), and loading samples.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>

#include "SoundTestSupport.h"
#include "platform/Sound.h"
#include "support/PipeWatch.h"

namespace {

// The library opened on a thread of its own, as start-up opens it, is the
// one linked here; the check waits for the opening.
TEST(SoundVersionTest, AcceptsTheSameMajorVersionOnly) {
    BeginLoadingSoundLibrary();
    const SDL_version* linked = Mix_Linked_Version();
    EXPECT_EQ(SoundGetVersion(), static_cast<std::uint32_t>(linked->major) |
                                     (static_cast<std::uint32_t>(linked->minor) << 16));
    EXPECT_TRUE(SoundVersionAccepted());

    struct Case {
        std::uint32_t version;
        bool accepted;
    };
    static constexpr Case cases[] = {
        {0x00060002, true},   // 2.6, the one we build against
        {0x00000002, true},   // an older minor version of the same series
        {0x00630002, true},   // a newer one
        {0x00080001, false},  // 1.8
        {0x00000003, false},  // 3.0
        {0x00020000, false},  // no major version at all
    };
    for (const Case& test : cases)
        EXPECT_EQ(SoundVersionMatches(test.version), test.accepted) << std::hex << test.version;

    EXPECT_STREQ(SoundVersionMessage(), "ERROR 0016: SDL_mixer version 2 was not loaded");
}

class SoundSetupTest : public DiskSoundTest {
  protected:
    std::string SoundPath(const char* name) const {
        return std::string(QUARVEL_SOUND_FOLDER) + "/" + name;
    }
};

// With no usable device every call is harmless and the game stays silent;
// the failure leaves nothing behind that would stop a later start.
TEST_F(SoundSetupTest, WithoutADeviceEveryCallIsHarmless) {
    setenv("SDL_AUDIODRIVER", "quarvel-no-such-driver", 1);
    EXPECT_EQ(SoundInit(SOUND_DEVICE_DEFAULT, 44100, 32, nullptr), 0);
    EXPECT_EQ(SoundStart(), 0);
    const std::string game = SoundPath("game.mp3");
    EXPECT_EQ(SoundSampleLoad(0, game.c_str(), 0, 0, 1, SOUND_SAMPLE_OVERRIDE_LONGEST), 0u);
    for (std::uint32_t handle : {0u, 1u, 2u}) {
        EXPECT_EQ(SoundSamplePlay(handle), 0);
        EXPECT_EQ(SoundSamplePlayEx(handle, 0, -1, -1, 0, 1), 0);
        EXPECT_EQ(SoundSampleStop(handle), 0);
    }
    EXPECT_EQ(SoundFree(), 0);

    SelectDiskDriver();
    ASSERT_NO_FATAL_FAILURE(OpenDisk());
    EXPECT_NE(SoundSampleLoad(0, game.c_str(), 0, 0, 1, SOUND_SAMPLE_OVERRIDE_LONGEST), 0u);
}

TEST_F(SoundSetupTest, RefusesBadArgumentsAndASecondOpen) {
    struct Case {
        const char* name;
        std::int32_t device;
        std::int32_t frequency;
    };
    static constexpr Case cases[] = {
        {"no such device number", 1000, 44100},
        {"device below the default", -2, 44100},
        {"no frequency", SOUND_DEVICE_DEFAULT, 0},
        {"negative frequency", SOUND_DEVICE_DEFAULT, -44100},
        {"frequency out of range", SOUND_DEVICE_DEFAULT, 1000000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(SoundInit(test.device, test.frequency, 32, nullptr), 0);
        EXPECT_EQ(SoundStart(), 0);
    }
    ASSERT_NO_FATAL_FAILURE(OpenDisk());
    EXPECT_EQ(SoundInit(SOUND_DEVICE_DEFAULT, 44100, 32, nullptr), 0);
    EXPECT_EQ(SoundFree(), 1);
    EXPECT_EQ(SoundFree(), 0);
}

// The sound library must not take the process's termination signals away
// from it.
// Runs without a fixture: the child process it is killed in leaves no
// temporary folder behind.
TEST(SoundSignalTest, AnOpenLayerLeavesTerminationSignalsAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                setenv("SDL_AUDIODRIVER", "dummy", 1);
                if (SoundInit(SOUND_DEVICE_DEFAULT, 44100, 32, nullptr) == 1)
                    std::raise(signal);
                std::exit(0);
            },
            ::testing::KilledBySignal(signal), "")
            << "signal " << signal;
    }
}

TEST_F(SoundSetupTest, PlaysOnlyOnceStarted) {
    ASSERT_EQ(SoundInit(SOUND_DEVICE_DEFAULT, 44100, 32, nullptr), 1);
    const std::string path = WriteWave("signal.wav", MakeSignal(1000, 1));
    const std::uint32_t sample = SoundSampleLoad(0, path.c_str(), 0, 0, 1, 0);
    ASSERT_NE(sample, 0u);
    EXPECT_EQ(SoundSamplePlay(sample), 0);
    EXPECT_EQ(SoundStart(), 1);
    EXPECT_EQ(SoundSamplePlay(sample), 1);
}

// Samples come from a whole file, a byte range of a larger file, or memory;
// whatever cannot be read or decoded gives 0. Every sample that loads is
// played back and must give exactly the frames it holds.
struct LoadCase {
    const char* name;
    enum Source { File, Memory, Missing, Null } source;
    std::string content;  // of the file or memory block
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t maxPlaybacks;
    bool loads;
};

void PrintTo(const LoadCase& test, std::ostream* out) {
    *out << test.name;
}

const StereoFrames& LoadSignal() {
    static const StereoFrames signal = MakeSignal(4410, 20);
    return signal;
}

const std::string& Wave() {
    static const std::string wave = WaveFileContent(LoadSignal());
    return wave;
}

class SoundLoadTest : public SoundSetupTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SoundLoadTest, LoadsWhatCanBeDecoded) {
    const LoadCase& test = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenDisk());
    const std::string path = folder.File("sample.data");
    if (test.source == LoadCase::File)
        WriteWholeFile(path, test.content);
    const void* source = nullptr;
    switch (test.source) {
        case LoadCase::File:
        case LoadCase::Missing:
            source = path.c_str();
            break;
        case LoadCase::Memory:
            source = test.content.data();
            break;
        case LoadCase::Null:
            break;
    }
    const int fromMemory = test.source == LoadCase::Memory ? 1 : 0;
    const std::uint32_t sample =
        SoundSampleLoad(fromMemory, source, test.offset, test.length, test.maxPlaybacks, 0);
    if (!test.loads) {
        EXPECT_EQ(sample, 0u);
        return;
    }
    ASSERT_NE(sample, 0u);
    ASSERT_EQ(SoundSamplePlay(sample), 1);
    WaitForFrames(3 * FrameCount(LoadSignal()));
    const StereoFrames output = FinishOutput();
    const auto at = FindFrames(output, LoadSignal(), 64, 0);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(MatchingFrames(output, *at, LoadSignal(), 0), FrameCount(LoadSignal()));
}

const std::string junk(100, 'q');

INSTANTIATE_TEST_SUITE_P(
    SoundSources, SoundLoadTest,
    ::testing::Values(
        LoadCase{"WholeFile", LoadCase::File, Wave(), 0, 0, 1, true},
        LoadCase{"RangeOfALargerFile", LoadCase::File, junk + Wave() + junk, 100,
                 static_cast<std::uint32_t>(Wave().size()), 1, true},
        LoadCase{"RestOfAFile", LoadCase::File, junk + Wave(), 100, 0, 1, true},
        LoadCase{"Memory", LoadCase::Memory, Wave(), 0, static_cast<std::uint32_t>(Wave().size()),
                 1, true},
        LoadCase{"MostPlaybacks", LoadCase::File, Wave(), 0, 0, SOUND_SAMPLE_MAX_PLAYBACKS, true},
        LoadCase{"MissingFile", LoadCase::Missing, "", 0, 0, 1, false},
        LoadCase{"NoPath", LoadCase::Null, "", 0, 0, 1, false},
        LoadCase{"EmptyFile", LoadCase::File, "", 0, 0, 1, false},
        LoadCase{"NotSound", LoadCase::File, junk + junk, 0, 0, 1, false},
        LoadCase{"CutShortWave", LoadCase::File, Wave().substr(0, 30), 0, 0, 1, false},
        LoadCase{"OffsetPastTheEnd", LoadCase::File, Wave(), 1000000, 0, 1, false},
        LoadCase{"RangePastTheEnd", LoadCase::File, Wave(), 100,
                 static_cast<std::uint32_t>(Wave().size()), 1, false},
        LoadCase{"EmptyMemory", LoadCase::Memory, Wave(), 0, 0, 1, false},
        LoadCase{"NoPlaybacks", LoadCase::File, Wave(), 0, 0, 0, false},
        LoadCase{"TooManyPlaybacks", LoadCase::File, Wave(), 0, 0, SOUND_SAMPLE_MAX_PLAYBACKS + 1,
                 false}),
    [](const ::testing::TestParamInfo<LoadCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

// A pipe named like a sound file is refused at once, as an unreadable file is.
TEST_F(SoundSetupTest, APipeNamedLikeASoundIsRefusedAtOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenDisk());
    const std::string path = folder.File("game.mp3");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::uint32_t sample = 1;
    EXPECT_TRUE(ReturnsWithoutWaitingOn(path.c_str(), [&] {
        sample = SoundSampleLoad(0, path.c_str(), 0, 0, 1, 0);
    })) << "the sound layer waited on a pipe";
    EXPECT_EQ(sample, 0u);
}

TEST_F(SoundSetupTest, LoadsTheBuiltSounds) {
    ASSERT_NO_FATAL_FAILURE(OpenDisk());
    std::uint32_t handles[3] = {};
    const char* names[] = {"game.mp3", "victory.mp3", "destroy.mp3"};
    for (int i = 0; i < 3; ++i) {
        handles[i] =
            SoundSampleLoad(0, SoundPath(names[i]).c_str(), 0, 0, 1, SOUND_SAMPLE_OVERRIDE_LONGEST);
        EXPECT_NE(handles[i], 0u) << names[i];
    }
    EXPECT_NE(handles[0], handles[1]);
    EXPECT_NE(handles[1], handles[2]);
    EXPECT_NE(handles[0], handles[2]);
}

}  // namespace
