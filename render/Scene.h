#pragma once

#include <cstdint>

class Game;

// The viewport over the whole drawing area and the perspective projection
// of the view (45 degrees, the game's near and far distances); the size
// handler calls it on every size change. Needs the GL context.
void SetViewProjection(const Game& game, std::uint32_t width, std::uint32_t height);
