/*
 * Moves the best times between the Game's own arrays and the store, under the current level,
 * division, board name and rules. InsertBestTime and ResetBestTimes change the arrays first and
 * then save them through SaveBestTimes, so the store is written from the finished list.
 */
#include "game/GameBestTimes.h"

#include <algorithm>
#include <iterator>

#include "settings/BestTimeList.h"

void Game::LoadBestTimes() {
    const BestTimeTable table = ReadBestTimes(level, division, boardName, bestRules);
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        std::copy(std::begin(table.names[n]), std::end(table.names[n]), std::begin(bestNames[n]));
        bestTimes[n] = table.times[n];
    }
}

void Game::SaveBestTimes() {
    WriteBestTimes(*this, level, division, boardName, bestRules);
}

int InsertBestTime(Game& game, const std::u16string& name) {
    const int position = InsertIntoBestTimes(game, game.clock, name);
    if (position >= 0) {
        game.SaveBestTimes();
    }
    // The first of a list keeps its replay.
    if (position == 0) {
        game.bestReplay = true;
    }
    return position;
}

void ResetBestTimes(Game& game) {
    ClearBestTimes(game);
    game.SaveBestTimes();
}
