#pragma once

#include <cstdint>
#include <functional>

#include "menu/MenuModel.h"

class QMenuBar;

// Turns the menu model into a Qt menu bar whose items report their command.
QMenuBar* MakeMenuBar(const MenuBarModel& model, std::function<void(std::uint32_t)> onCommand);

// Sets or clears the check mark of the item with that command, if any.
void SetMenuCheck(QMenuBar* bar, std::uint32_t command, bool checked);
