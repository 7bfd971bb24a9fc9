#pragma once

#include <cstdint>

#include "core/Constants.h"
#include "core/StoredSettings.h"
#include "render/TextureAtlas.h"

// Every value the settings file keeps under a fixed name (the best-times
// lists are named by their board, BestTimeList.h). A row's place in the
// table is its Setting.
enum class Setting : std::uint8_t {
    Language,
    Marks,
    Board,
    Level,
    Division,
    Sound,
    NormalColour,
    SelectedColour,
    OpenedColour,
    ExplodedColour,
    Background,
    SafeStart,
    NoGuess,
    DimFinished,
    WindowWidth,
    WindowHeight,
    WindowMaximised,
    WinnerName,
};

enum class SettingType : std::uint8_t {
    Number,    // a number the Game keeps
    Switch,    // 0 or 1 the Game keeps; any other stored value reads as the default
    Text,      // a name the Game keeps, cut to its buffer
    Colour,    // a cell colour of the atlas, red in the low byte
    FileName,  // a file the atlas loads: a name too long or not a plain file name reads as the
               // default
};

struct SettingRow {
    Setting id;
    const char16_t* name;
    SettingType type;
    std::uint32_t numberDefault;  // Number, Switch, Colour
    const char16_t* textDefault;  // Text, FileName
    // The field the value fills.
    std::uint32_t StoredSettings::*number;              // Number, Switch
    char16_t (StoredSettings::*text)[NAME_CAPACITY];    // Text
    std::uint32_t colourSlot;                           // Colour
    char16_t (TextureAtlas::*fileName)[NAME_CAPACITY];  // FileName
};

inline constexpr SettingRow SETTINGS[] = {
    {Setting::Language, u"Language", SettingType::Text, 0, u"Default", nullptr,
     &StoredSettings::languageName, 0, nullptr},
    {Setting::Marks, u"Marks", SettingType::Switch, 0, nullptr, &StoredSettings::marks, nullptr, 0,
     nullptr},
    {Setting::Board, u"Board", SettingType::Text, 0, FIRST_RUN_BOARD, nullptr,
     &StoredSettings::boardName, 0, nullptr},
    {Setting::Level, u"Level", SettingType::Number, 0, nullptr, &StoredSettings::level, nullptr, 0,
     nullptr},
    {Setting::Division, u"Division", SettingType::Number, 0, nullptr, &StoredSettings::division,
     nullptr, 0, nullptr},
    // Not one of the five original settings: a store without it plays sound.
    {Setting::Sound, u"Sound", SettingType::Switch, 1, nullptr, &StoredSettings::sound, nullptr, 0,
     nullptr},
    {Setting::NormalColour, u"Normal", SettingType::Colour, DEFAULT_COLOURS[COLOUR_NORMAL], nullptr,
     nullptr, nullptr, COLOUR_NORMAL, nullptr},
    {Setting::SelectedColour, u"Selected", SettingType::Colour, DEFAULT_COLOURS[COLOUR_SELECTED],
     nullptr, nullptr, nullptr, COLOUR_SELECTED, nullptr},
    {Setting::OpenedColour, u"Opened", SettingType::Colour, DEFAULT_COLOURS[COLOUR_OPENED], nullptr,
     nullptr, nullptr, COLOUR_OPENED, nullptr},
    {Setting::ExplodedColour, u"Exploded", SettingType::Colour, DEFAULT_COLOURS[COLOUR_EXPLODED],
     nullptr, nullptr, nullptr, COLOUR_EXPLODED, nullptr},
    {Setting::Background, u"Background", SettingType::FileName, 0, DEFAULT_BACKGROUND_NAME, nullptr,
     nullptr, 0, &TextureAtlas::backgroundName},
    // The fair-play rules, off unless chosen: the classic rules stay the default.
    {Setting::SafeStart, u"Safe start", SettingType::Switch, 0, nullptr, &StoredSettings::safeStart,
     nullptr, 0, nullptr},
    {Setting::NoGuess, u"No guessing", SettingType::Switch, 0, nullptr, &StoredSettings::noGuess,
     nullptr, 0, nullptr},
    // Opened numbers with every neighbour settled are dimmed unless the
    // player says not.
    {Setting::DimFinished, u"DimFinished", SettingType::Switch, 1, nullptr,
     &StoredSettings::dimFinished, nullptr, 0, nullptr},
    // The main window's own: its size as last left (0 before it was ever
    // left) and whether it was maximised.
    {Setting::WindowWidth, u"WindowWidth", SettingType::Number, 0, nullptr, nullptr, nullptr, 0,
     nullptr},
    {Setting::WindowHeight, u"WindowHeight", SettingType::Number, 0, nullptr, nullptr, nullptr, 0,
     nullptr},
    {Setting::WindowMaximised, u"WindowMaximised", SettingType::Switch, 0, nullptr, nullptr,
     nullptr, 0, nullptr},
    // The winner dialog's: the name entered last, offered to the next winner.
    {Setting::WinnerName, u"WinnerName", SettingType::Text, 0, u"", nullptr, nullptr, 0, nullptr},
};

constexpr const SettingRow& SettingOf(Setting id) {
    return SETTINGS[static_cast<std::uint32_t>(id)];
}

// The row of the colour of an atlas slot.
constexpr Setting ColourSetting(std::uint32_t slot) {
    for (const SettingRow& row : SETTINGS) {
        if (row.type == SettingType::Colour && row.colourSlot == slot) {
            return row.id;
        }
    }
    return Setting::NormalColour;
}

namespace SettingsTableCheck {
constexpr bool RowsInOrder() {
    std::uint32_t place = 0;
    for (const SettingRow& row : SETTINGS) {
        if (static_cast<std::uint32_t>(row.id) != place++) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInOrder(), "each row of SETTINGS sits at the place of its Setting");
}  // namespace SettingsTableCheck
