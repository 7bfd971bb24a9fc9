#pragma once

// Who follows the catalogue's current language: told of each choice, after
// the catalogue has switched to it. Tools and tests may run a catalogue
// without one.
class LanguageUser {
  public:
    virtual ~LanguageUser() = default;

    // name: the language's LANG_NAME as the setting keeps it (cut to fit).
    virtual void LanguageChosen(const char16_t* name) = 0;
};
