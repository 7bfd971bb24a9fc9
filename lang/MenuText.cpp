#include "lang/MenuText.h"

std::u16string WithoutMnemonics(std::u16string_view text) {
    std::u16string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit != u'&') {
            shown += unit;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'&') {
            shown += u'&';
            ++i;
            continue;
        }
        // "(&X)": the letter has no place in the text itself.
        if (!shown.empty() && shown.back() == u'(' && i + 2 < text.size() && text[i + 2] == u')') {
            shown.pop_back();
            while (!shown.empty() && shown.back() == u' ') {
                shown.pop_back();
            }
            i += 2;
        }
    }
    return shown;
}

std::u16string DialogTitleFromMenu(std::u16string_view text) {
    std::u16string title = WithoutMnemonics(text);
    for (std::u16string_view ellipsis :
         {std::u16string_view(u"..."), std::u16string_view(u"\u2026")}) {
        if (title.size() >= ellipsis.size() &&
            std::u16string_view(title).substr(title.size() - ellipsis.size()) == ellipsis) {
            title.erase(title.size() - ellipsis.size());
            break;
        }
    }
    while (!title.empty() && title.back() == u' ') {
        title.pop_back();
    }
    return title;
}

namespace {

bool IsMnemonicCandidate(char16_t unit) {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'a' && unit <= u'z') ||
           (unit >= 0x00C0 && unit <= 0x024F && unit != 0x00D7 && unit != 0x00F7) ||
           (unit >= 0x0400 && unit <= 0x04FF);
}

// Lower case for the letters a mnemonic may be: ASCII, Latin-1 and Latin
// Extended-A pairs, and Cyrillic.
char16_t Folded(char16_t unit) {
    if (unit >= u'A' && unit <= u'Z') {
        return static_cast<char16_t>(unit + 32);
    }
    if (unit >= 0x00C0 && unit <= 0x00DE && unit != 0x00D7) {
        return static_cast<char16_t>(unit + 32);
    }
    if (unit >= 0x0100 && unit <= 0x017F) {
        return static_cast<char16_t>(unit | 1u);
    }
    if (unit >= 0x0410 && unit <= 0x042F) {
        return static_cast<char16_t>(unit + 32);
    }
    if (unit >= 0x0400 && unit <= 0x040F) {
        return static_cast<char16_t>(unit + 80);
    }
    return unit;
}

}  // namespace

std::u16string WithMnemonic(std::u16string_view name, std::u16string& used) {
    std::size_t chosen = name.size();
    for (int pass = 0; pass < 2 && chosen == name.size(); ++pass) {
        for (std::size_t i = 0; i < name.size(); ++i) {
            const bool wordStart = i == 0 || name[i - 1] == u' ' || name[i - 1] == u'-';
            if ((pass == 0 && !wordStart) || !IsMnemonicCandidate(name[i]) ||
                used.find(Folded(name[i])) != std::u16string::npos) {
                continue;
            }
            chosen = i;
            break;
        }
    }
    std::u16string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i == chosen) {
            shown += u'&';
            used += Folded(name[i]);
        }
        shown += name[i];
        if (name[i] == u'&') {
            shown += u'&';
        }
    }
    return shown;
}

char16_t MnemonicOf(std::u16string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') {
            continue;
        }
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return Folded(text[i + 1]);
    }
    return 0;
}
