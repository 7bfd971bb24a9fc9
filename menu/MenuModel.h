#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/StoredSettings.h"
#include "menu/MenuCommands.h"

class LanguageCatalog;

// The menu bar as plain data, built from the current language, the board
// names and the settings the check items show; the window side turns it into real menus.
struct MenuItem {
    std::uint32_t command = 0;
    std::u16string text;
    bool checkable = false;
    bool checked = false;
    bool separator = false;
    // A greyed item shows what the player cannot do now.
    bool enabled = true;
    bool opensLanguageMenu = false;
    // The key shown beside the text, in the portable form of a key
    // sequence; empty for none.
    std::string shortcut;
    // A submenu in the item's place (the Board menu's families).
    std::vector<MenuItem> submenu;
};

struct Menu {
    std::u16string title;
    std::vector<MenuItem> items;
};

struct MenuBarModel {
    // Game, Board, Tools and Help, in bar order.
    std::vector<Menu> menus;
    // The submenu that the Tools menu's first item opens.
    Menu languages;
};

// Every text is looked up in the catalogue's current table, except the
// language names (each in its own table) and the board names (not keys).
MenuBarModel BuildMenuModel(const LanguageCatalog& catalog,
                            const std::vector<std::u16string>& boards, std::int32_t currentBoard,
                            const StoredSettings& settings, const MenuState& state = {});
