#include "lang/LanguageCatalog.h"

#include <dirent.h>

#include <cstring>
#include <new>
#include <string>

#include "base/FileName.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/TextBuffer.h"
#include "base/UserFolders.h"
#include "core/Constants.h"

namespace {

// The Language setting holds NAME_CAPACITY - 1 units, so a longer LANG_NAME
// is stored cut; comparing on the units that fit lets it match again.
bool SameStoredName(const char16_t* languageName, const char16_t* stored) {
    // Cut exactly as BuildMenu cuts it for storing, which also keeps a
    // character of two units whole.
    char16_t cut[NAME_CAPACITY];
    CopyText(cut, languageName);
    return SameText(cut, stored);
}

}  // namespace

LanguageCatalog::LanguageCatalog(BuiltInOnly) {
    slots[0] = std::make_unique<LanguageTable>();
    slots[0]->SetDefaults();
    count = 1;
    current = slots[0].get();
}

LanguageCatalog::LanguageCatalog() : LanguageCatalog(BuiltInOnly{}) {
    // The program's own languages first, then the player's.
    for (const std::string& name : DataFolders("locale")) {
        DIR* folder = opendir(name.c_str());
        if (folder == nullptr) {
            continue;
        }
        while (const dirent* entry = readdir(folder)) {
            if (!HasExtension(entry->d_name, ".lang")) {
                continue;
            }
            std::string path = name + "/" + entry->d_name;
            AddFile(path.c_str());
        }
        closedir(folder);
    }
}

int LanguageCatalog::AddFile(const char* path) {
    if (count >= LANGUAGE_SLOTS) {
        return 0;
    }
    std::unique_ptr<LanguageTable> table(new (std::nothrow) LanguageTable);
    if (table) {
        try {
            table->SetDefaults();
        } catch (const std::bad_alloc&) {
            table.reset();
        }
    }
    if (!table) {
        LogLine(LOG_NO_LANGUAGE_MEMORY);
        return 0;
    }
    if (table->LoadFile(path) == 1) {
        slots[count] = std::move(table);
        ++count;
    }
    return 1;
}

const char16_t* LanguageCatalog::Lookup(const char16_t* key) const {
    return current->Lookup(key);
}

std::uint32_t LanguageCatalog::CurrentNumber() const {
    for (std::uint32_t i = 0; i < count; ++i) {
        if (slots[i].get() == current) {
            return i;
        }
    }
    return 0;
}

int LanguageCatalog::SelectByName(const char16_t* name) {
    std::uint32_t command = COMMAND_LANGUAGE_FIRST;
    if (name != nullptr) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (SameStoredName(slots[i]->Lookup(u"LANG_NAME"), name)) {
                command = COMMAND_LANGUAGE_FIRST + i;
            }
        }
    }
    BuildMenu(command);
    return 1;
}

int LanguageCatalog::BuildMenu(std::uint32_t command) {
    // Only the Language submenu sends these commands, but a stray one must not
    // reach past the occupied slots.
    if (command < COMMAND_LANGUAGE_FIRST || command - COMMAND_LANGUAGE_FIRST >= count) {
        return 0;
    }
    current = slots[command - COMMAND_LANGUAGE_FIRST].get();
    if (user != nullptr) {
        char16_t name[NAME_CAPACITY];
        CopyText(name, current->Lookup(u"LANG_NAME"));
        user->LanguageChosen(name);
    }
    return 1;
}
