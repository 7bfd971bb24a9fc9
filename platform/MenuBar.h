#pragma once

#include <cstdint>
#include <functional>

#include "menu/MenuModel.h"

class QMenuBar;

// Turns the menu model into a Qt menu bar whose items report their command.
// Each menu greys its items afresh from the state as it opens.
QMenuBar* MakeMenuBar(const MenuBarModel& model, std::function<void(std::uint32_t)> onCommand,
                      std::function<MenuState()> stateNow = {});

// Greys or enables every item as the state allows; a greyed item's key does
// nothing either.
void SetMenuAvailability(QMenuBar* bar, const MenuState& state);

// Sets or clears the check mark of the item with that command, if any.
void SetMenuCheck(QMenuBar* bar, std::uint32_t command, bool checked);
