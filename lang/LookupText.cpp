#include "lang/LanguageCatalog.h"

LanguageCatalog* theCatalog = nullptr;

const char16_t* LookupText(const char16_t* key) {
    return theCatalog != nullptr ? theCatalog->Lookup(key) : key;
}

const char16_t* LanguageCatalog::Lookup(const char16_t* key) const {
    return current != nullptr ? current->Lookup(key) : key;
}

const char16_t* LanguageTable::Lookup(const char16_t* key) const {
    auto found = entries.find(key);
    return found != entries.end() ? found->second.c_str() : key;
}
