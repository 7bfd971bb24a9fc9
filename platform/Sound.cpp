#include "platform/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/LogMessages.h"
#include "base/RegularFile.h"
#include "platform/AlsaMessages.h"
#include "platform/SoundLibrary.h"

namespace {

const SoundLibrary& Sdl() {
    return TheSoundLibrary();
}

// About 23 ms at 44.1 kHz: short enough that a click on a mine is heard at
// once, long enough not to underrun on a busy machine.
constexpr int mixBufferFrames = 1024;

// One mixer channel of a sample. A playback that starts inside the sample or
// at another rate needs its own copy of the data; the copy lives here until
// the channel is taken for the next playback.
struct PlaybackChannel {
    int mixerChannel = 0;
    std::uint64_t startedAt = 0;
    std::vector<Uint8> derivedData;
    Mix_Chunk derivedChunk{};
};

struct Sample {
    std::uint32_t handle = 0;
    Mix_Chunk* chunk = nullptr;
    std::uint32_t flags = 0;
    std::vector<PlaybackChannel> channels;

    ~Sample() {
        for (const PlaybackChannel& channel : channels)
            Sdl().Mix_HaltChannel(channel.mixerChannel);
        if (chunk != nullptr)
            Sdl().Mix_FreeChunk(chunk);
    }
};

struct SoundState {
    bool open = false;
    bool started = false;
    int frequency = 0;
    int outputChannels = 0;
    int channelsInUse = 0;
    std::uint64_t playCount = 0;
    std::vector<std::unique_ptr<Sample>> samples;
};

SoundState state;

// Handles count on across SoundFree so that a handle kept from an earlier
// session can never reach a sample of a later one.
std::uint32_t lastHandle = 0;

Sample* FindSample(std::uint32_t handle) {
    if (handle == 0 || !state.open)
        return nullptr;
    for (const std::unique_ptr<Sample>& sample : state.samples) {
        if (sample->handle == handle)
            return sample.get();
    }
    return nullptr;
}

bool ReadSource(int fromMemory, const void* source, std::uint32_t offset, std::uint32_t length,
                std::vector<Uint8>& data) {
    if (source == nullptr)
        return false;
    // SDL reads memory through an int-sized length.
    constexpr std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (fromMemory != 0) {
        if (length == 0 || length > largest)
            return false;
        const auto* bytes = static_cast<const Uint8*>(source);
        data.assign(bytes, bytes + length);
        return true;
    }
    RegularFile file;
    if (file.Open(static_cast<const char*>(source), UINT64_MAX) != FileStatus::Read)
        return false;
    const std::uint64_t size = file.Size();
    if (size <= offset)
        return false;
    const std::uint64_t available = size - offset;
    if (length > available)
        return false;
    const std::uint64_t wanted = length == 0 ? available : length;
    if (wanted > largest)
        return false;
    data.resize(static_cast<std::size_t>(wanted));
    return file.Seek(offset) && file.ReadExactly(data.data(), data.size());
}

int MixerVolume(std::int32_t volume) {
    if (volume < 0)
        return MIX_MAX_VOLUME;
    const std::int32_t percent = std::min(volume, 100);
    return (percent * MIX_MAX_VOLUME + 50) / 100;
}

// Builds the frames a playback needs when it does not start at the sample's
// beginning or does not play at its own rate. A looping playback goes on
// with the whole sample after its first pass; playing the rotated copy in a
// loop gives exactly that without any call from the audio thread.
void BuildDerivedData(const Mix_Chunk& chunk, std::size_t startFrame, double step, bool loop,
                      std::vector<Uint8>& output) {
    const std::size_t channels = static_cast<std::size_t>(state.outputChannels);
    const std::size_t frames = chunk.alen / (channels * sizeof(Sint16));
    const std::size_t length = loop ? frames : frames - startFrame;
    auto frameAt = [&](std::size_t index) {
        const std::size_t frame = loop ? (startFrame + index) % frames : startFrame + index;
        return reinterpret_cast<const Sint16*>(chunk.abuf) + frame * channels;
    };

    std::size_t outputFrames = 0;
    if (loop)
        outputFrames = std::max<std::size_t>(
            1, static_cast<std::size_t>(std::llround(static_cast<double>(length) / step)));
    else
        outputFrames =
            static_cast<std::size_t>(std::floor(static_cast<double>(length - 1) / step)) + 1;

    output.resize(outputFrames * channels * sizeof(Sint16));
    auto* target = reinterpret_cast<Sint16*>(output.data());
    for (std::size_t frame = 0; frame < outputFrames; ++frame) {
        const double position = static_cast<double>(frame) * step;
        const std::size_t index = std::min(static_cast<std::size_t>(position), length - 1);
        const double fraction = position - static_cast<double>(index);
        std::size_t nextIndex = index + 1;
        if (nextIndex >= length)
            nextIndex = loop ? 0 : index;
        const Sint16* first = frameAt(index);
        const Sint16* second = frameAt(nextIndex);
        for (std::size_t channel = 0; channel < channels; ++channel) {
            const double value = first[channel] + (second[channel] - first[channel]) * fraction;
            const long rounded = std::lround(std::clamp(value, -32768.0, 32767.0));
            target[frame * channels + channel] = static_cast<Sint16>(rounded);
        }
    }
}

}  // namespace

std::uint32_t SoundGetVersion() {
    if (!Sdl().Loaded()) {
        return 0;
    }
    const SDL_version* version = Sdl().Mix_Linked_Version();
    return static_cast<std::uint32_t>(version->major) |
           (static_cast<std::uint32_t>(version->minor) << 16);
}

bool SoundVersionMatches(std::uint32_t version) {
    return (version & 0xFFFFu) == SDL_MIXER_MAJOR_VERSION;
}

bool SoundVersionAccepted() {
    return SoundVersionMatches(SoundGetVersion());
}

const char* SoundVersionMessage() {
    static const std::string message = [] {
        char text[96];
        std::snprintf(text, sizeof text, LOG_SOUND_VERSION, SDL_MIXER_MAJOR_VERSION);
        return std::string(text);
    }();
    return message.c_str();
}

int SoundInit(std::int32_t device, std::int32_t frequency, std::uint32_t /*flags*/,
              void* /*window*/) {
    if (state.open || device < SOUND_DEVICE_DEFAULT || frequency < 8000 || frequency > 192000 ||
        !Sdl().Loaded())
        return 0;
    // SDL's audio brings up its event queue, which by default turns SIGINT
    // and SIGTERM into quit events that nobody here reads: the program could
    // then no longer be ended by a signal.
    Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SilenceAlsaMessages();
    if (Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;

    const char* deviceName = nullptr;
    if (device >= 0) {
        if (device >= Sdl().SDL_GetNumAudioDevices(0) ||
            (deviceName = Sdl().SDL_GetAudioDeviceName(device, 0)) == nullptr) {
            Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return 0;
        }
    }
    // The sample format stays 16-bit so that every decoded sample can be
    // cut and resampled the same way; rate and channels may follow the device.
    if (Sdl().Mix_OpenAudioDevice(
            frequency, AUDIO_S16SYS, 2, mixBufferFrames, deviceName,
            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    int obtainedFrequency = 0;
    Uint16 obtainedFormat = 0;
    int obtainedChannels = 0;
    if (Sdl().Mix_QuerySpec(&obtainedFrequency, &obtainedFormat, &obtainedChannels) == 0 ||
        obtainedFormat != AUDIO_S16SYS || obtainedChannels < 1) {
        Sdl().Mix_CloseAudio();
        Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    Sdl().Mix_Init(MIX_INIT_MP3);

    state = SoundState{};
    state.open = true;
    state.frequency = obtainedFrequency;
    state.outputChannels = obtainedChannels;
    return 1;
}

int SoundStart() {
    if (!state.open)
        return 0;
    state.started = true;
    return 1;
}

std::uint32_t SoundSampleLoad(int fromMemory, const void* source, std::uint32_t offset,
                              std::uint32_t length, std::uint32_t maxPlaybacks,
                              std::uint32_t flags) {
    if (!state.open || maxPlaybacks < 1 || maxPlaybacks > SOUND_SAMPLE_MAX_PLAYBACKS)
        return 0;
    std::vector<Uint8> data;
    if (!ReadSource(fromMemory, source, offset, length, data))
        return 0;

    SDL_RWops* stream = Sdl().SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (stream == nullptr)
        return 0;
    Mix_Chunk* chunk = Sdl().Mix_LoadWAV_RW(stream, 1);
    if (chunk == nullptr)
        return 0;
    const Uint32 frameBytes = static_cast<Uint32>(state.outputChannels) * sizeof(Sint16);
    if (chunk->alen < frameBytes) {
        Sdl().Mix_FreeChunk(chunk);
        return 0;
    }

    const int wantedChannels = state.channelsInUse + static_cast<int>(maxPlaybacks);
    if (Sdl().Mix_AllocateChannels(-1) < wantedChannels &&
        Sdl().Mix_AllocateChannels(wantedChannels) < wantedChannels) {
        Sdl().Mix_FreeChunk(chunk);
        return 0;
    }

    auto sample = std::make_unique<Sample>();
    sample->handle = ++lastHandle;
    sample->chunk = chunk;
    sample->flags = flags;
    sample->channels.resize(maxPlaybacks);
    for (PlaybackChannel& channel : sample->channels)
        channel.mixerChannel = state.channelsInUse++;
    state.samples.push_back(std::move(sample));
    return lastHandle;
}

int SoundSamplePlay(std::uint32_t sample) {
    return SoundSamplePlayEx(sample, 0, -1, -1, 0, 0);
}

int SoundSamplePlayEx(std::uint32_t sampleHandle, std::uint32_t start, std::int32_t rate,
                      std::int32_t volume, std::int32_t pan, std::int32_t loop) {
    Sample* sample = FindSample(sampleHandle);
    if (sample == nullptr || !state.started)
        return 0;
    const std::size_t frameBytes = static_cast<std::size_t>(state.outputChannels) * sizeof(Sint16);
    const std::size_t frames = sample->chunk->alen / frameBytes;
    const std::size_t startFrame = start / frameBytes;
    if (startFrame >= frames)
        return 0;

    PlaybackChannel* channel = nullptr;
    for (PlaybackChannel& candidate : sample->channels) {
        if (Sdl().Mix_Playing(candidate.mixerChannel) == 0) {
            channel = &candidate;
            break;
        }
    }
    if (channel == nullptr) {
        if ((sample->flags & SOUND_SAMPLE_OVERRIDE_LONGEST) == 0)
            return 0;
        channel = &*std::min_element(sample->channels.begin(), sample->channels.end(),
                                     [](const PlaybackChannel& a, const PlaybackChannel& b) {
                                         return a.startedAt < b.startedAt;
                                     });
    }
    // Halting also drops the panning of the channel's previous playback, and
    // after it the audio thread no longer reads the old derived data.
    Sdl().Mix_HaltChannel(channel->mixerChannel);

    std::int32_t playRate = state.frequency;
    if (rate > 0)
        playRate = std::clamp(rate, state.frequency / 4, state.frequency * 4);
    const bool looping = loop != 0;
    Mix_Chunk* chunk = sample->chunk;
    if (playRate != state.frequency || startFrame != 0) {
        const double step = static_cast<double>(playRate) / state.frequency;
        BuildDerivedData(*sample->chunk, startFrame, step, looping, channel->derivedData);
        channel->derivedChunk.allocated = 0;
        channel->derivedChunk.abuf = channel->derivedData.data();
        channel->derivedChunk.alen = static_cast<Uint32>(channel->derivedData.size());
        channel->derivedChunk.volume = MIX_MAX_VOLUME;
        chunk = &channel->derivedChunk;
    }

    Sdl().Mix_Volume(channel->mixerChannel, MixerVolume(volume));
    const std::int32_t side = std::clamp(pan, -100, 100);
    if (side != 0) {
        const auto left = static_cast<Uint8>(side < 0 ? 255 : 255 * (100 - side) / 100);
        const auto right = static_cast<Uint8>(side > 0 ? 255 : 255 * (100 + side) / 100);
        Sdl().Mix_SetPanning(channel->mixerChannel, left, right);
    }
    if (Sdl().Mix_PlayChannel(channel->mixerChannel, chunk, looping ? -1 : 0) < 0)
        return 0;
    channel->startedAt = ++state.playCount;
    return 1;
}

int SoundSampleStop(std::uint32_t sampleHandle) {
    Sample* sample = FindSample(sampleHandle);
    if (sample == nullptr)
        return 0;
    for (const PlaybackChannel& channel : sample->channels)
        Sdl().Mix_HaltChannel(channel.mixerChannel);
    return 1;
}

int SoundFree() {
    if (!state.open)
        return 0;
    Sdl().Mix_HaltChannel(-1);
    state.samples.clear();
    Sdl().Mix_CloseAudio();
    Sdl().Mix_Quit();
    Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state = SoundState{};
    return 1;
}
