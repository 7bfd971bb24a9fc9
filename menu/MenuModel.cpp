#include "menu/MenuModel.h"

#include "board/BoardFamily.h"
#include "board/ObjectLibrary.h"
#include "lang/LanguageCatalog.h"
#include "lang/MenuText.h"
#include "menu/MenuCommands.h"
#include "settings/Settings.h"

namespace {

// The text keys of the board families, in the order of BoardFamily.
constexpr const char16_t* BOARD_FAMILY_KEYS[BOARD_FAMILY_COUNT] = {
    u"BOARD_PLATONIC", u"BOARD_ARCHIMEDEAN", u"BOARD_CATALAN", u"BOARD_PRISMS",
    u"BOARD_SPHERES",  u"BOARD_TORI",        u"BOARD_OTHERS"};

MenuItem Item(const LanguageCatalog& catalog, std::uint32_t command, const char16_t* key) {
    MenuItem item;
    item.command = command;
    item.text = catalog.Lookup(key);
    return item;
}

MenuItem Checked(const LanguageCatalog& catalog, std::uint32_t command, const char16_t* key,
                 bool on) {
    MenuItem item = Item(catalog, command, key);
    item.checkable = true;
    item.checked = on;
    return item;
}

MenuItem Separator() {
    MenuItem item;
    item.separator = true;
    return item;
}

void AddCommands(const LanguageCatalog& catalog, const StoredSettings& settings,
                 const MenuState& state, MenuGroup group, Menu& menu) {
    for (const MenuCommand& command : MENU_COMMANDS) {
        if (command.group != group) {
            continue;
        }
        if (command.separatorBefore) {
            menu.items.push_back(Separator());
        }
        menu.items.push_back(command.shows
                                 ? Checked(catalog, command.id, command.textKey,
                                           SettingValue(settings, *command.shows) == command.choice)
                                 : Item(catalog, command.id, command.textKey));
        if (command.shortcut != nullptr) {
            menu.items.back().shortcut = command.shortcut;
        }
        menu.items.back().enabled = IsCommandAvailable(command.id, state);
    }
}

}  // namespace

MenuBarModel BuildMenuModel(const LanguageCatalog& catalog,
                            const std::vector<std::u16string>& boards, std::int32_t currentBoard,
                            const StoredSettings& settings, const MenuState& state) {
    MenuBarModel model;
    for (std::uint32_t slot = 0; slot < catalog.count; ++slot) {
        MenuItem item;
        item.command = COMMAND_LANGUAGE_FIRST + slot;
        item.text = catalog.slots[slot]->Lookup(u"LANG_NAME");
        item.checkable = true;
        item.checked = catalog.slots[slot].get() == catalog.current;
        model.languages.items.push_back(item);
    }
    model.languages.title = catalog.Lookup(u"TOOLS_LANGUAGE");

    Menu gameMenu{catalog.Lookup(u"MENU_GAME"), {}};
    AddCommands(catalog, settings, state, MenuGroup::Game, gameMenu);

    // The boards by family, each family a submenu in the fixed order; a
    // family without boards is left out.
    Menu boardMenu{catalog.Lookup(u"MENU_BOARD"), {}};
    for (std::uint32_t family = 0; family < BOARD_FAMILY_COUNT; ++family) {
        MenuItem group;
        group.text = catalog.Lookup(BOARD_FAMILY_KEYS[family]);
        std::u16string used;
        for (std::size_t i = 0; i < boards.size(); ++i) {
            if (static_cast<std::uint32_t>(FamilyOfBoard(boards[i])) != family) {
                continue;
            }
            MenuItem item;
            item.command = COMMAND_BOARD_FIRST + static_cast<std::uint32_t>(i);
            item.text = WithMnemonic(boards[i], used);
            item.checkable = true;
            item.checked = static_cast<std::int32_t>(i) == currentBoard;
            group.submenu.push_back(item);
        }
        if (!group.submenu.empty()) {
            boardMenu.items.push_back(group);
        }
    }

    Menu toolsMenu{catalog.Lookup(u"MENU_TOOLS"), {}};
    MenuItem languages;
    languages.text = catalog.Lookup(u"TOOLS_LANGUAGE");
    languages.opensLanguageMenu = true;
    toolsMenu.items = {languages};
    AddCommands(catalog, settings, state, MenuGroup::Tools, toolsMenu);

    Menu helpMenu{catalog.Lookup(u"MENU_HELP"), {}};
    AddCommands(catalog, settings, state, MenuGroup::Help, helpMenu);

    model.menus = {gameMenu, boardMenu, toolsMenu, helpMenu};
    return model;
}
