#include "lang/LanguageCatalog.h"

LanguageCatalog* theCatalog = nullptr;

const char16_t* LookupText(const char16_t* key) {
    return theCatalog != nullptr ? theCatalog->Lookup(key) : key;
}
