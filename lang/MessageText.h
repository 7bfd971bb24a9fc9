#pragma once

#include <string>

#include "core/GameMessage.h"

// The message line's text in the current language: each part's text with its
// values in their places, the parts one after another.
std::u16string MessageText(const GameMessage& message);
