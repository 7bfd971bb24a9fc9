#pragma once

#include <cstdint>

#include "core/StoredSettings.h"
#include "render/TextureAtlas.h"
#include "settings/SettingsTable.h"

// Reading and writing the rows of SETTINGS in the store (theRegistry); a
// value the store lacks, or cannot read, is the row's default. Without a
// store, reading gives the defaults and writing does nothing.

// The Game's rows, and the atlas's (its colours and background picture).
void ReadSettings(StoredSettings& values);
void ReadSettings(TextureAtlas& atlas);

// A row that no Game field holds (the window's own) as the store has it, or
// its default: a Number or Switch, and a Text into a name buffer.
std::uint32_t ReadSetting(Setting id);
void ReadSetting(Setting id, char16_t (&text)[NAME_CAPACITY]);

// The value of a Number or Switch row as the Game holds it.
std::uint32_t SettingValue(const StoredSettings& values, Setting id);
// Sets the Game's field of a Number or Switch row and stores it.
void ChangeSetting(StoredSettings& values, Setting id, std::uint32_t value);

// Stores a value as its row names it.
void WriteSetting(Setting id, std::uint32_t value);
void WriteSetting(Setting id, const char16_t* text);
