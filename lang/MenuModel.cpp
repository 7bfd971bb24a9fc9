#include "lang/MenuModel.h"

#include "board/ObjectLibrary.h"
#include "core/Game.h"
#include "lang/LanguageCatalog.h"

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

}  // namespace

MenuBarModel BuildMenuModel(const LanguageCatalog& catalog,
                            const std::vector<std::u16string>& boards, std::int32_t currentBoard,
                            const Game& game) {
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
    gameMenu.items = {
        Item(catalog, 40001, u"GAME_NEW"),
        Separator(),
        Checked(catalog, 40002, u"GAME_BEGINNER", game.level == 0),
        Checked(catalog, 40003, u"GAME_INTERMEDIATE", game.level == 1),
        Checked(catalog, 40004, u"GAME_EXPERT", game.level == 2),
        Separator(),
        Checked(catalog, 40005, u"GAME_SUBDIVISION_1", game.division == 0),
        Checked(catalog, 40006, u"GAME_SUBDIVISION_2", game.division == 1),
        Checked(catalog, 40007, u"GAME_SUBDIVISION_3", game.division == 2),
        Checked(catalog, 40008, u"GAME_SUBDIVISION_4", game.division == 3),
        Separator(),
        Item(catalog, 40013, u"GAME_TABLE"),
        Separator(),
        Item(catalog, 40014, u"GAME_EXIT"),
    };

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
    toolsMenu.items = {languages, Separator(),
                       Checked(catalog, 40009, u"TOOLS_MARKS", game.marks == 1), Separator(),
                       Item(catalog, 114, u"TOOLS_OPTIONS")};

    Menu helpMenu{catalog.Lookup(u"MENU_HELP"), {}};
    helpMenu.items = {Item(catalog, 40015, u"HELP_CONTENTS"), Separator(),
                      Item(catalog, 40017, u"HELP_ABOUT")};

    model.menus = {gameMenu, boardMenu, toolsMenu, helpMenu};
    return model;
}
