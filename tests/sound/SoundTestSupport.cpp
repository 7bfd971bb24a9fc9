/*
 * Builds known stereo signals, records what the sound layer mixes through SDL's disk driver, and
 * finds those signals again in the recording. A test opens the layer, plays a sample, waits until
 * enough frames have reached the output file, then closes the layer and reads the file back for
 * the search and measuring functions. The fixture's output path links these steps: it is handed to
 * SDL through the environment before the layer opens, then polled for size and finally read.
 */
#include "SoundTestSupport.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/Sound.h"

StereoFrames MakeSignal(std::size_t frames, std::uint32_t seed) {
    StereoFrames signal(frames * 2);
    std::uint32_t state = seed;
    for (std::int16_t& value : signal) {
        // Unsigned arithmetic wraps at 32 bits, so a seed gives the same signal on every run.
        state = state * 1664525u + 1013904223u;
        // 500 to 5999 in size, either sign: loud enough to see, quiet enough
        // that two playbacks mixed together never reach full scale.
        const auto size = static_cast<std::int16_t>(500 + (state >> 8) % 5500);
        value = (state & 0x80000000u) != 0 ? static_cast<std::int16_t>(-size) : size;
    }
    return signal;
}

namespace {
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

std::string WaveFileContent(const StereoFrames& frames) {
    const auto dataBytes = static_cast<std::uint32_t>(frames.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. One frame has 4 data bytes, giving 40 here and a 48-byte file.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 44100, 4);
    PutLittleEndian(out, 44100 * 4, 4);
    PutLittleEndian(out, 4, 2);
    PutLittleEndian(out, 16, 2);
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (std::int16_t value : frames)
        PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
    return out;
}

std::optional<std::size_t> FindFrames(const StereoFrames& output, const StereoFrames& pattern,
                                      std::size_t patternFrames, std::size_t from) {
    const std::size_t outputFrames = FrameCount(output);
    if (patternFrames == 0 || patternFrames > FrameCount(pattern))
        return std::nullopt;
    // Adding on the left avoids an unsigned underflow when the output is shorter than the pattern.
    for (std::size_t at = from; at + patternFrames <= outputFrames; ++at) {
        if (std::memcmp(&output[at * 2], pattern.data(), patternFrames * 4) == 0)
            return at;
    }
    return std::nullopt;
}

std::size_t MatchingFrames(const StereoFrames& output, std::size_t at, const StereoFrames& expected,
                           std::size_t expectedAt) {
    std::size_t count = 0;
    while (at + count < FrameCount(output) && expectedAt + count < FrameCount(expected) &&
           output[(at + count) * 2] == expected[(expectedAt + count) * 2] &&
           output[(at + count) * 2 + 1] == expected[(expectedAt + count) * 2 + 1])
        ++count;
    return count;
}

bool SilentFrom(const StereoFrames& output, std::size_t from) {
    // A start at or past the end checks nothing and gives true.
    for (std::size_t i = from * 2; i < output.size(); ++i)
        if (output[i] != 0)
            return false;
    return true;
}

double RootMeanSquare(const StereoFrames& frames, std::size_t from, std::size_t count) {
    double sum = 0.0;
    std::size_t values = 0;
    for (std::size_t i = from * 2; i < (from + count) * 2 && i < frames.size(); ++i, ++values)
        sum += static_cast<double>(frames[i]) * frames[i];
    // A range past the end is cut short, and an empty one gives 0 instead of dividing by zero.
    // Constant samples of 16384 give 0.5.
    return values == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(values)) / 32768.0;
}

void DiskSoundTest::SetUp() {
    // Must be set first, since SelectDiskDriver passes this path to SDL.
    outputPath = folder.File("mixed.raw");
    SelectDiskDriver();
}

void DiskSoundTest::TearDown() {
    SoundFree();
}

void DiskSoundTest::SelectDiskDriver() {
    // The final 1 overwrites an existing value, so a test can switch back from another driver.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", outputPath.c_str(), 1);
    // Milliseconds per mixed buffer of 1024 frames (23 ms of sound).
    setenv("SDL_DISKAUDIODELAY", "4", 1);
}

void DiskSoundTest::OpenDisk() {
    ASSERT_EQ(SoundInit(SOUND_DEVICE_DEFAULT, 44100, 32, nullptr), 1);
    ASSERT_EQ(SoundStart(), 1);
}

std::size_t DiskSoundTest::WrittenFrames() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(outputPath, error);
    // An output file that does not exist yet counts as 0 frames.
    return error ? 0 : static_cast<std::size_t>(size / 4);
}

void DiskSoundTest::WaitForFrames(std::size_t frames) {
    // Counted from what is already written: with 1024 frames there, waiting for 500 ends at 1524
    // or later.
    const std::size_t target = WrittenFrames() + frames;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (WrittenFrames() < target) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the disk driver stopped writing";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

StereoFrames DiskSoundTest::FinishOutput() {
    // Closing comes first, so that the file no longer grows while it is read.
    SoundFree();
    const std::string bytes = ReadWholeFile(outputPath);
    // Dividing before multiplying drops a partial last frame: 10 bytes give 4 values, and 8 bytes
    // are copied.
    StereoFrames frames(bytes.size() / 4 * 2);
    std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
    return frames;
}

std::string DiskSoundTest::WriteWave(const std::string& name, const StereoFrames& frames) {
    const std::string path = folder.File(name);
    WriteWholeFile(path, WaveFileContent(frames));
    return path;
}
