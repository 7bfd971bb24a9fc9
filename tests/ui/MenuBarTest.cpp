#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <vector>

#include "platform/MenuBar.h"

namespace {

QAction* ActionOf(QMenuBar& bar, std::uint32_t command) {
    for (QAction* title : bar.actions()) {
        for (QAction* action : title->menu()->actions()) {
            if (!action->isSeparator() && action->data().toUInt() == command) {
                return action;
            }
        }
    }
    return nullptr;
}

MenuItem Item(std::uint32_t command, const char16_t* text, const char* shortcut, bool enabled) {
    MenuItem item;
    item.command = command;
    item.text = text;
    item.shortcut = shortcut;
    item.enabled = enabled;
    return item;
}

// The real bar greys what the model greys, greys afresh from the state each
// time a menu opens, and a greyed item's key gives no command.
TEST(MenuBar, ItemsAreGreyedAsTheStateIsWhenTheMenuOpensAndTheirKeysGoDead) {
    MenuBarModel model;
    model.menus = {Menu{u"&Game",
                        {Item(COMMAND_NEW, u"&New", "F2", true),
                         Item(COMMAND_REPLAY_SPEED, u"Replay spee&d", "S", false)}}};
    MenuState state;
    std::vector<std::uint32_t> given;
    QMainWindow window;
    auto* bar = MakeMenuBar(
        model, [&given](std::uint32_t command) { given.push_back(command); },
        [&state] { return state; });
    window.setMenuBar(bar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAction* speed = ActionOf(*bar, COMMAND_REPLAY_SPEED);
    ASSERT_NE(speed, nullptr);
    EXPECT_FALSE(speed->isEnabled());
    EXPECT_TRUE(ActionOf(*bar, COMMAND_NEW)->isEnabled());

    QTest::keyClick(&window, Qt::Key_S);
    EXPECT_TRUE(given.empty()) << "a greyed item's key gave its command";

    state.replayPlaying = true;
    QMenu* game = bar->actions().first()->menu();
    Q_EMIT game->aboutToShow();
    EXPECT_TRUE(speed->isEnabled());
    QTest::keyClick(&window, Qt::Key_S);
    EXPECT_EQ(given, std::vector<std::uint32_t>{COMMAND_REPLAY_SPEED});

    SetMenuAvailability(bar, MenuState{});
    EXPECT_FALSE(speed->isEnabled());
    EXPECT_TRUE(ActionOf(*bar, COMMAND_NEW)->isEnabled());
}

}  // namespace
