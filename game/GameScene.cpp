/*
 * Joins the Game to the drawing and view code, which keeps no reference to the Game's layout: each
 * method passes on the parts needed, such as the view, the board pointer or the host. The methods
 * hold little logic of their own. The exceptions are PickCell, which stores what it finds, and
 * ShowHint, which asks the rules for a move and then turns the view to it.
 */
#include "game/Game.h"
#include "render/CellCursor.h"
#include "render/Frame.h"
#include "render/Picking.h"
#include "render/Rotation.h"
#include "render/Scene.h"
#include "render/ViewControl.h"

int Game::SetupScene(std::uint32_t width, std::uint32_t height) {
    return Render::SetupScene(*this, width, height);
}

int Game::DrawFrame() {
    // The hint goes along only while it is shown; otherwise a null pointer tells the drawing that
    // there is none.
    return Render::DrawFrame(board, *this, *host, Render::FrameLook{paused, dimFinished != 0},
                             hintShown ? &hint : nullptr);
}

void Game::RotateView(std::int16_t x, std::int16_t y) {
    // The turn scale is worked out again on each call, so a drag follows a zoom made in between.
    Render::RotateView(*this, *this, *host, x, y, TurnScale());
}

void Game::UpdateViewInverse() {
    Render::UpdateViewInverse(*this);
}

std::int32_t Game::PickCell() {
    // Without a ready board that has cells, the answer is -1 and selectedCell keeps its last
    // value.
    if (board == nullptr || !board->IsReady() || !board->HasCells()) {
        return -1;
    }
    selectedCell = CellAt(mouseX, mouseY);
    return selectedCell;
}

std::int32_t Game::CellAt(std::int16_t x, std::int16_t y) const {
    return Render::CellAt(board, *this, x, y);
}

bool Game::HoverAt(std::int16_t x, std::int16_t y) {
    return Render::HoverAt(*this, board, x, y);
}

bool Game::ClearHover() {
    return Render::ClearHover(*this);
}

bool Game::RefreshHover() {
    return Render::RefreshHover(*this, board);
}

bool Game::ZoomView(int steps) {
    return Render::ZoomView(*this, board, steps);
}

bool Game::TurnView(double rightDegrees, double upDegrees) {
    return Render::TurnView(*this, board, rightDegrees, upDegrees);
}

bool Game::ResetView() {
    return Render::ResetView(*this, board);
}

std::uint32_t Game::ShowHint() {
    // A replay shows what its player saw, and its turns are its own.
    if (watching) {
        return 0;
    }
    const std::uint32_t move = Rules::TakeHint(*this);
    // The move faces the viewer; the numbers that prove it are its
    // neighbours or close by, and come into sight with it.
    if (move != 0 && !hint.cells.empty()) {
        Render::LookAt(*this, board, {hint.cells.front()});
    }
    return move;
}

double Game::FitDistance() const {
    return Render::FitDistance(*this, board);
}

bool Game::FitView() {
    return Render::FitView(*this, board);
}

bool Game::FollowView() {
    return Render::FollowView(*this, board);
}

bool Game::ZoomViewAt(int steps, std::int16_t x, std::int16_t y) {
    return Render::ZoomViewAt(*this, board, steps, x, y);
}

double Game::TurnScale() const {
    return Render::TurnScale(*this, board);
}

bool Game::CursorOn() {
    return Render::CursorOn(*this, board);
}

bool Game::CursorOff() {
    return Render::CursorOff(*this);
}

bool Game::MoveCursor(double right, double up) {
    return Render::MoveCursor(*this, board, right, up);
}

bool Game::CursorTo(std::int32_t cell, bool toFront) {
    return Render::CursorTo(*this, board, cell, toFront);
}

std::int32_t Game::NextWorkCell(std::int32_t after) const {
    return Render::NextWorkCell(board, after);
}

bool Game::IsFinishedNumber(std::int32_t cell) const {
    // IsFinishedNumber takes a reference, so a null board has to be caught before it is
    // dereferenced; no board means no finished number.
    return board != nullptr && Render::IsFinishedNumber(*board, cell);
}
