#include "settings/Settings.h"

#include "base/FileName.h"
#include "base/TextBuffer.h"
#include "store/Registry.h"

namespace {

std::uint32_t ReadNumber(const SettingRow& row) {
    std::uint32_t value = 0;
    if (theRegistry == nullptr || !theRegistry->ReadDword(row.name, &value)) {
        return row.numberDefault;
    }
    if (row.type == SettingType::Switch && value != 0 && value != 1) {
        return row.numberDefault;
    }
    return value;
}

// Read into more room than the field has, so that a stored name that would
// be cut is seen and refused instead of naming another file.
template <std::uint32_t Capacity>
void ReadFileName(const SettingRow& row, char16_t (&field)[Capacity]) {
    char16_t stored[256] = {};
    bool usable = theRegistry != nullptr && theRegistry->ReadString(row.name, stored, 256) != 0;
    if (usable) {
        std::size_t length = 0;
        while (stored[length] != 0) {
            ++length;
        }
        usable = length < Capacity && IsPlainFileName(stored);
    }
    CopyText(field, usable ? stored : row.textDefault);
}

}  // namespace

void ReadSettings(StoredSettings& values) {
    for (const SettingRow& row : SETTINGS) {
        switch (row.type) {
            case SettingType::Number:
            case SettingType::Switch:
                if (row.number != nullptr) {
                    values.*row.number = ReadNumber(row);
                }
                break;
            case SettingType::Text:
                if (row.text == nullptr) {
                    break;
                }
                if (theRegistry == nullptr ||
                    !theRegistry->ReadString(row.name, values.*row.text, NAME_CAPACITY)) {
                    CopyText(values.*row.text, row.textDefault);
                }
                break;
            case SettingType::Colour:
            case SettingType::FileName:
                break;
        }
    }
}

void ReadSettings(TextureAtlas& atlas) {
    for (const SettingRow& row : SETTINGS) {
        switch (row.type) {
            case SettingType::Colour:
                atlas.colours[row.colourSlot] = ColourFromStored(ReadNumber(row));
                break;
            case SettingType::FileName:
                ReadFileName(row, atlas.*row.fileName);
                break;
            case SettingType::Number:
            case SettingType::Switch:
            case SettingType::Text:
                break;
        }
    }
}

std::uint32_t ReadSetting(Setting id) {
    return ReadNumber(SettingOf(id));
}

void ReadSetting(Setting id, char16_t (&text)[NAME_CAPACITY]) {
    const SettingRow& row = SettingOf(id);
    if (theRegistry == nullptr || !theRegistry->ReadString(row.name, text, NAME_CAPACITY)) {
        CopyText(text, row.textDefault != nullptr ? row.textDefault : u"");
    }
}

std::uint32_t SettingValue(const StoredSettings& values, Setting id) {
    const SettingRow& row = SettingOf(id);
    return row.number != nullptr ? values.*row.number : 0;
}

void ChangeSetting(StoredSettings& values, Setting id, std::uint32_t value) {
    const SettingRow& row = SettingOf(id);
    if (row.number == nullptr) {
        return;
    }
    values.*row.number = value;
    WriteSetting(id, value);
}

void WriteSetting(Setting id, std::uint32_t value) {
    if (theRegistry != nullptr) {
        theRegistry->WriteDword(SettingOf(id).name, value);
    }
}

void WriteSetting(Setting id, const char16_t* text) {
    if (theRegistry != nullptr) {
        theRegistry->WriteString(SettingOf(id).name, text);
    }
}
