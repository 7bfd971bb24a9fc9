#pragma once

#include <cstdint>

#include "core/Constants.h"

// The Game's persisted settings as plain values; the settings table says
// what each is stored as and what it holds before anything is stored.
struct StoredSettings {
    char16_t languageName[NAME_CAPACITY] = {};
    // 1: a flag marked again becomes a question mark.
    std::uint32_t marks = 0;
    char16_t boardName[NAME_CAPACITY] = {};
    std::uint32_t level = 0;
    std::uint32_t division = 0;
    // 0: the program is silent; 1: its sounds play.
    std::uint32_t sound = 1;
    // 1: the first opened cell opens an area (a safe start); no guessing
    // implies it.
    std::uint32_t safeStart = 0;
    std::uint32_t noGuess = 0;
    // 1: opened numbers with no closed neighbour left are drawn dimmer.
    std::uint32_t dimFinished = 1;
};
