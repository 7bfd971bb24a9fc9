#include "lang/LanguageCatalog.h"

// Linked only while the tree has no language catalogue of its own: the Game
// constructor asks for one text, and the key is what a missing text yields.
const char16_t* LanguageCatalog::Lookup(const char16_t* key) const { return key; }
