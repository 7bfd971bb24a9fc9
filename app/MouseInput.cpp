/*
 * Turns mouse moves and button changes into calls on the Game: a left click opens a cell, a right
 * press marks one, the two buttons together chord, and a left drag rotates the view. The handlers
 * share the stored pointer position, the drag flag and the last button mask, all kept in the Game.
 * ResetFace reads that mask once a frame, from the main loop.
 */
#include "app/MouseInput.h"

#include <cstdlib>

#include "game/Game.h"

namespace {

void Store(Game& game, std::int16_t x, std::int16_t y) {
    game.mouseX = x;
    game.mouseY = y;
}

std::int32_t Pick(Game& game) {
    return game.host->PickCell();
}

constexpr std::uint32_t ANY_BUTTON = MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE;

// With no button held the cell under the pointer is marked; a held button
// takes the mark away until every button is up again.
void Hover(Game& game, std::int16_t x, std::int16_t y, std::uint32_t keys) {
    if ((keys & ANY_BUTTON) == 0) {
        game.HoverAt(x, y);
    } else {
        game.ClearHover();
    }
}

}  // namespace

void MouseMove(Game& game, std::int16_t x, std::int16_t y, std::uint32_t keys) {
    Hover(game, x, y, keys);
    if ((keys & MOUSE_LEFT) != 0) {
        // Measured from the press point or the last rotation step: the move
        // itself is not stored, so a slow drag still starts.
        if (game.dragging == 0 &&
            (std::abs(x - game.mouseX) > 1 || std::abs(y - game.mouseY) > 1)) {
            // After a press at (100, 100), a move to (101, 101) is still a click, while (102, 100)
            // starts the drag.
            game.dragging = 1;
        }
        game.ReleaseCells();
        if (game.dragging == 1) {
            game.RotateView(x, y);
        }
    }
    game.mouseButtons = keys;
}

void LeftButtonDown(Game& game, std::int16_t x, std::int16_t y, std::uint32_t keys) {
    Store(game, x, y);
    if (game.dragging == 0) {
        if ((keys & MOUSE_RIGHT) != 0) {
            game.Chord(Pick(game));
        } else {
            game.PressCell();
        }
    }
    game.dragging = 0;
    game.mouseButtons = keys;
    Hover(game, x, y, keys);
}

void LeftButtonUp(Game& game, std::int16_t x, std::int16_t y, std::uint32_t keys) {
    Store(game, x, y);
    // A release that ends a drag opens nothing, so the flag is cleared only after this test.
    if (game.dragging == 0) {
        // With the right button still down the pair has already chorded on the press; letting go
        // only releases the cells.
        if ((keys & MOUSE_RIGHT) != 0) {
            game.ReleaseCells();
        } else {
            game.OpenCell(Pick(game));
        }
    }
    game.dragging = 0;
    game.mouseButtons = keys;
    Hover(game, x, y, keys);
}

void RightButtonDown(Game& game, std::int16_t x, std::int16_t y, std::uint32_t keys) {
    Store(game, x, y);
    std::int32_t cell = Pick(game);
    if ((keys & MOUSE_LEFT) != 0) {
        game.Chord(cell);
    } else {
        game.MarkCell(cell);
    }
    game.mouseButtons = keys;
    Hover(game, x, y, keys);
}

void RightButtonUp(Game& game, std::int16_t x, std::int16_t y, std::uint32_t keys) {
    Store(game, x, y);
    if ((keys & MOUSE_LEFT) != 0) {
        game.ReleaseCells();
    }
    game.mouseButtons = keys;
    Hover(game, x, y, keys);
}

void ResetFace(Game& game) {
    // A face set during a press stays until every button is up; testing for a change avoids a
    // redraw each frame.
    if (game.mouseButtons == 0 && game.state != 0 && game.face != FACE_NORMAL) {
        game.face = FACE_NORMAL;
        game.host->RedrawFace();
    }
}
