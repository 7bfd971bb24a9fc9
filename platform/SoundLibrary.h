#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// SDL_mixer and SDL are opened at run time rather than linked: the two bring
// some forty libraries of decoders and sound servers with them, and loading
// those before the program's first line would delay every start. The sound
// layer calls them through this table; every entry is null when the library
// cannot be opened or lacks one of them.
struct SoundLibrary {
    decltype(&::Mix_Linked_Version) Mix_Linked_Version = nullptr;
    decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice = nullptr;
    decltype(&::Mix_QuerySpec) Mix_QuerySpec = nullptr;
    decltype(&::Mix_Init) Mix_Init = nullptr;
    decltype(&::Mix_Quit) Mix_Quit = nullptr;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
    decltype(&::Mix_LoadWAV_RW) Mix_LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
    decltype(&::Mix_Playing) Mix_Playing = nullptr;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
    decltype(&::Mix_Volume) Mix_Volume = nullptr;
    decltype(&::Mix_SetPanning) Mix_SetPanning = nullptr;
    decltype(&::Mix_PlayChannel) Mix_PlayChannel = nullptr;
    decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_GetNumAudioDevices) SDL_GetNumAudioDevices = nullptr;
    decltype(&::SDL_GetAudioDeviceName) SDL_GetAudioDeviceName = nullptr;
    decltype(&::SDL_RWFromConstMem) SDL_RWFromConstMem = nullptr;

    bool Loaded() const { return Mix_Linked_Version != nullptr; }
};

// The table, once the library is open: waits for the loading that
// BeginLoadingSoundLibrary started, or opens the library now. Like every
// sound call, it belongs to one thread.
const SoundLibrary& TheSoundLibrary();
