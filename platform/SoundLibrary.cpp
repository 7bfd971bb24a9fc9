#include "platform/SoundLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <thread>

#include "platform/Sound.h"

namespace {

// The major version the program was built against is in the name, as the
// development package's link names it.
constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";

SoundLibrary library;
std::once_flag opened;

// A loading still running when the program ends (a start that ended before
// the version check) is waited for, not cut off.
struct Loader {
    std::thread thread;
    ~Loader() {
        if (thread.joinable()) {
            thread.join();
        }
    }
} loader;

template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// The handle is kept for the life of the program: the audio thread runs in
// the library until the end.
void Open() {
    std::call_once(opened, [] {
        // Bound at once, on the loading thread, rather than call by call on
        // the thread that plays.
        void* handle = dlopen(MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            return;
        }
        // SDL's own calls are found through the mixer, which depends on it.
        SoundLibrary found;
        const bool complete =
            Find(handle, "Mix_Linked_Version", found.Mix_Linked_Version) &&
            Find(handle, "Mix_OpenAudioDevice", found.Mix_OpenAudioDevice) &&
            Find(handle, "Mix_QuerySpec", found.Mix_QuerySpec) &&
            Find(handle, "Mix_Init", found.Mix_Init) && Find(handle, "Mix_Quit", found.Mix_Quit) &&
            Find(handle, "Mix_CloseAudio", found.Mix_CloseAudio) &&
            Find(handle, "Mix_LoadWAV_RW", found.Mix_LoadWAV_RW) &&
            Find(handle, "Mix_FreeChunk", found.Mix_FreeChunk) &&
            Find(handle, "Mix_AllocateChannels", found.Mix_AllocateChannels) &&
            Find(handle, "Mix_Playing", found.Mix_Playing) &&
            Find(handle, "Mix_HaltChannel", found.Mix_HaltChannel) &&
            Find(handle, "Mix_Volume", found.Mix_Volume) &&
            Find(handle, "Mix_SetPanning", found.Mix_SetPanning) &&
            Find(handle, "Mix_PlayChannel", found.Mix_PlayChannel) &&
            Find(handle, "SDL_SetHint", found.SDL_SetHint) &&
            Find(handle, "SDL_InitSubSystem", found.SDL_InitSubSystem) &&
            Find(handle, "SDL_QuitSubSystem", found.SDL_QuitSubSystem) &&
            Find(handle, "SDL_GetNumAudioDevices", found.SDL_GetNumAudioDevices) &&
            Find(handle, "SDL_GetAudioDeviceName", found.SDL_GetAudioDeviceName) &&
            Find(handle, "SDL_RWFromConstMem", found.SDL_RWFromConstMem);
        // A library without one of the calls is not the one the program
        // was built for.
        if (complete) {
            library = found;
        }
    });
}

}  // namespace

void BeginLoadingSoundLibrary() {
    if (!loader.thread.joinable()) {
        loader.thread = std::thread(Open);
    }
}

const SoundLibrary& TheSoundLibrary() {
    if (loader.thread.joinable()) {
        loader.thread.join();
    }
    Open();
    return library;
}
