#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/Game.h"
#include "render/ViewSize.h"

// Rotation and picking read the view size and the game's view fields: a fresh
// game on the initial 500 x 432 drawing area, and the size put back after.
class ViewFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        savedWidth = viewWidth;
        savedHeight = viewHeight;
        viewWidth = 500;
        viewHeight = 432;
        game = std::make_unique<Game>();
    }
    void TearDown() override {
        viewWidth = savedWidth;
        viewHeight = savedHeight;
    }

    std::unique_ptr<Game> game;

  private:
    std::int32_t savedWidth = 0;
    std::int32_t savedHeight = 0;
};
