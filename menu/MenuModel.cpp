#include "menu/MenuModel.h"

#include "board/ObjectLibrary.h"
#include "lang/LanguageCatalog.h"
#include "menu/MenuCommands.h"
#include "settings/Settings.h"

namespace {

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

void AddCommands(const LanguageCatalog& catalog, const StoredSettings& settings, MenuGroup group,
                 Menu& menu) {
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
    }
}

}  // namespace

MenuBarModel BuildMenuModel(const LanguageCatalog& catalog,
                            const std::vector<std::u16string>& boards, std::int32_t currentBoard,
                            const StoredSettings& settings) {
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
    AddCommands(catalog, settings, MenuGroup::Game, gameMenu);

    Menu boardMenu{catalog.Lookup(u"MENU_BOARD"), {}};
    for (std::size_t i = 0; i < boards.size(); ++i) {
        MenuItem item;
        item.command = COMMAND_BOARD_FIRST + static_cast<std::uint32_t>(i);
        item.text = boards[i];
        item.checkable = true;
        item.checked = static_cast<std::int32_t>(i) == currentBoard;
        boardMenu.items.push_back(item);
    }

    Menu toolsMenu{catalog.Lookup(u"MENU_TOOLS"), {}};
    MenuItem languages;
    languages.text = catalog.Lookup(u"TOOLS_LANGUAGE");
    languages.opensLanguageMenu = true;
    toolsMenu.items = {languages};
    AddCommands(catalog, settings, MenuGroup::Tools, toolsMenu);

    Menu helpMenu{catalog.Lookup(u"MENU_HELP"), {}};
    AddCommands(catalog, settings, MenuGroup::Help, helpMenu);

    model.menus = {gameMenu, boardMenu, toolsMenu, helpMenu};
    return model;
}
