#pragma once

#include <cstdint>
#include <string>

#include "core/Board.h"
#include "core/Decoder.h"

// Who plays on the object library's board: it lends the decoders and keeps
// the player's choice of board. Tools and tests may run a library without one.
class BoardUser {
  public:
    virtual ~BoardUser() = default;

    // The decoder table the builds decode with.
    virtual const Decoder* BoardDecoders() const = 0;
    // The name of the board chosen last, which a rebuild builds again.
    virtual const char16_t* ChosenBoardName() const = 0;
    // The library's board exists from now on, or is about to go.
    virtual void BoardReady(Board* board) = 0;
    virtual void BoardGone(const Board* board) = 0;
    // A build of object `current` (before it `previous`) at the division
    // replaced the board.
    virtual void BoardChosen(const std::u16string& name, std::uint32_t division,
                             std::int32_t previous, std::int32_t current) = 0;
};
