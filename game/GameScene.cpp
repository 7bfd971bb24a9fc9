#include "game/Game.h"
#include "render/Frame.h"
#include "render/Picking.h"
#include "render/Rotation.h"
#include "render/Scene.h"
#include "render/ViewControl.h"

int Game::SetupScene(std::uint32_t width, std::uint32_t height) {
    return Render::SetupScene(*this, width, height);
}

int Game::DrawFrame() {
    return Render::DrawFrame(board, *this, *host, hintShown ? &hint : nullptr);
}

void Game::RotateView(std::int16_t x, std::int16_t y) {
    Render::RotateView(*this, *this, *host, x, y);
}

void Game::UpdateViewInverse() {
    Render::UpdateViewInverse(*this);
}

std::int32_t Game::PickCell() {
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
    const std::uint32_t move = Rules::TakeHint(*this);
    if (move != 0 && !hint.cells.empty()) {
        // The move and the numbers that prove it in sight; a count argument
        // can name every number on the board, and then the move alone.
        constexpr std::size_t MOST_NUMBERS_IN_SIGHT = 24;
        std::vector<std::uint16_t> sight = {hint.cells.front()};
        if (hint.proof.numbers.size() <= MOST_NUMBERS_IN_SIGHT) {
            sight.insert(sight.end(), hint.proof.numbers.begin(), hint.proof.numbers.end());
        }
        Render::LookAt(*this, board, sight);
    }
    return move;
}
