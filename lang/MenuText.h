#pragma once

#include <string>
#include <string_view>

// A menu text as shown outside a menu (a dialog title, a list entry): each
// mnemonic mark "&" goes, "&&" stands for one ampersand, and a mark written
// as "(&X)" after the text, the way languages without such letters write
// it, goes whole.
std::u16string WithoutMnemonics(std::u16string_view text);

// The title of the dialog that a menu item opens: its text without mnemonic
// marks and without the "..." that announces a dialog in the menu.
std::u16string DialogTitleFromMenu(std::u16string_view text);

// A name that is no language text (a board's) as a menu item: an "&" in it
// is doubled, and the first letter or digit not yet in used (compared without
// case) is marked as its mnemonic and added to used; the start of a word is
// taken first. A name with no free character gets no mark.
std::u16string WithMnemonic(std::u16string_view name, std::u16string& used);

// The mnemonic of a menu or dialog text, folded to lower case, or 0 for none.
char16_t MnemonicOf(std::u16string_view text);
