#include "platform/MenuBar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>

namespace {

QString ToQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void Fill(QMenu* menu, const Menu& model, QMenu* languages,
          const std::function<void(std::uint32_t)>& onCommand) {
    for (const MenuItem& item : model.items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        if (item.opensLanguageMenu) {
            languages->setTitle(ToQString(item.text));
            menu->addMenu(languages);
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* submenu = menu->addMenu(ToQString(item.text));
            Fill(submenu, Menu{item.text, item.submenu}, languages, onCommand);
            continue;
        }
        QAction* action = menu->addAction(ToQString(item.text));
        if (!item.shortcut.empty()) {
            action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        action->setData(static_cast<uint>(item.command));
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
        std::uint32_t command = item.command;
        QObject::connect(action, &QAction::triggered, menu,
                         [onCommand, command, action, checkable = item.checkable](bool) {
                             // The rules own every check mark: undo Qt's own toggle and let the
                             // command set the mark it wants.
                             if (checkable) {
                                 action->setChecked(!action->isChecked());
                             }
                             onCommand(command);
                         });
    }
}

void SetCheck(QMenu* menu, std::uint32_t command, bool checked) {
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            SetCheck(action->menu(), command, checked);
        } else if (!action->isSeparator() && action->data().toUInt() == command) {
            action->setCheckable(true);
            action->setChecked(checked);
        }
    }
}

void SetAvailability(QMenu* menu, const MenuState& state) {
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            SetAvailability(action->menu(), state);
        } else if (!action->isSeparator()) {
            action->setEnabled(IsCommandAvailable(action->data().toUInt(), state));
        }
    }
}

}  // namespace

QMenuBar* MakeMenuBar(const MenuBarModel& model, std::function<void(std::uint32_t)> onCommand,
                      std::function<MenuState()> stateNow) {
    auto* bar = new QMenuBar;
    // After Alt the bar takes the keys with its first title marked; the
    // style draws that mark only while a menu is open, so it is drawn here
    // too, and the player sees where the keys go.
    bar->setStyleSheet(
        QStringLiteral("QMenuBar::item:selected { background: palette(highlight); "
                       "color: palette(highlighted-text); }"));
    auto* languages = new QMenu(bar);
    Fill(languages, model.languages, nullptr, onCommand);
    for (const Menu& menuModel : model.menus) {
        QMenu* menu = bar->addMenu(ToQString(menuModel.title));
        Fill(menu, menuModel, languages, onCommand);
        if (stateNow) {
            QObject::connect(menu, &QMenu::aboutToShow, menu,
                             [menu, stateNow] { SetAvailability(menu, stateNow()); });
        }
    }
    return bar;
}

void SetMenuAvailability(QMenuBar* bar, const MenuState& state) {
    if (bar == nullptr) {
        return;
    }
    for (QAction* action : bar->actions()) {
        if (action->menu() != nullptr) {
            SetAvailability(action->menu(), state);
        }
    }
}

void SetMenuCheck(QMenuBar* bar, std::uint32_t command, bool checked) {
    if (bar == nullptr) {
        return;
    }
    for (QAction* action : bar->actions()) {
        if (action->menu() != nullptr) {
            SetCheck(action->menu(), command, checked);
        }
    }
}
