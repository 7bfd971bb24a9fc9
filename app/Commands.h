#pragma once

#include <cstdint>

class Game;

inline constexpr std::uint32_t COMMAND_NEW = 40001;
inline constexpr std::uint32_t COMMAND_BEGINNER = 40002;
inline constexpr std::uint32_t COMMAND_INTERMEDIATE = 40003;
inline constexpr std::uint32_t COMMAND_EXPERT = 40004;
inline constexpr std::uint32_t COMMAND_SUBDIVISION_FIRST = 40005;
inline constexpr std::uint32_t COMMAND_MARKS = 40009;
inline constexpr std::uint32_t COMMAND_EXIT = 40014;
inline constexpr std::uint32_t COMMAND_HELP_CONTENTS = 40015;
inline constexpr std::uint32_t COMMAND_ABOUT = 40017;
inline constexpr std::uint32_t COMMAND_OPTIONS = 114;

// The board items (COMMAND_BOARD_FIRST + n) and the language items
// (COMMAND_LANGUAGE_FIRST + n) are numbered by their owners.
// The main window's command table: menu items, and the best-times command
// that a victory posts. Every other identifier does nothing.
void ExecuteCommand(Game& game, std::uint32_t command);
