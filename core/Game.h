#pragma once

#include <cstdint>

#include "core/Board.h"
#include "core/Constants.h"
#include "core/Decoder.h"
#include "core/GameHost.h"
#include "core/Random.h"
#include "render/BackgroundSphere.h"

// The central object. Its fields come in groups; each group's operations live
// in the folder of the subsystem that owns them.
class Game {
  public:
    // Loads the settings through the registry store (store/GameSettings.cpp).
    Game();
    ~Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- Game state and counters (core) ---
    std::uint32_t state = 0;
    std::int32_t minesLeft = 0;
    std::uint32_t face = FACE_NORMAL;
    std::uint32_t clock = 0;
    std::int32_t selectedCell = -1;

    // The board in play (owned by the object library) and the window side.
    Board* board = nullptr;
    GameHost* host = &NullGameHost();
    Random random;

    // --- Decoder table (board) ---
    Decoder decoders[DECODER_SLOTS] = {};

    // --- View (render) ---
    double nearDistance = 0.5;
    double farDistance = 11.6;
    double viewDistance = 2.6;
    double viewRotation[16] = {};
    double viewInverse[16] = {};
    double dragStartRotation[16] = {};
    BackgroundSphere background;

    // --- Window and input (app) ---
    void* helpWindow = nullptr;
    void* deviceContext = nullptr;
    void* glContext = nullptr;
    std::uint32_t dragging = 0;
    std::uint32_t mouseButtons = 0;
    std::int16_t mouseX = 0;
    std::int16_t mouseY = 0;

    // --- Persisted settings (store) ---
    char16_t languageName[NAME_CAPACITY] = {};
    std::uint32_t marks = 0;
    char16_t boardName[NAME_CAPACITY] = {};
    std::uint32_t level = 0;
    std::uint32_t division = 0;

    // --- Best times of the current board, division and level (store) ---
    char16_t bestNames[BEST_TIMES_COUNT][NAME_CAPACITY] = {};
    std::uint32_t bestTimes[BEST_TIMES_COUNT] = {};

    // Rules (core). Each action returns 1 when it acted, 0 when it did nothing.
    std::uint32_t NewGame();
    std::uint32_t OpenCell(std::int32_t index);
    std::uint32_t MarkCell(std::int32_t index);
    std::uint32_t Chord(std::int32_t index);
    std::uint32_t PressCell();
    std::uint32_t ReleaseCells();
    void CheckEnd();
    void Tick();

    // View, picking and drawing (render).
    int SetupScene(std::uint32_t width, std::uint32_t height);
    int DrawFrame();
    void RotateView(std::int16_t x, std::int16_t y);
    void UpdateViewInverse();
    std::int32_t PickCell();

    // Best times (store).
    void LoadBestTimes();
    void SaveBestTimes();

  private:
    bool BeginAction(std::int32_t index);
    void Lose(Cell& cell);
    void FloodFrom(std::int32_t root);
};

extern Game* theGame;
