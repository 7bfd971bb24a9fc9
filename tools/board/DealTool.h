#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Deal.h"

struct DealRequest {
    std::string path;
    std::uint32_t division = 0;
    std::uint32_t level = 0;
    DealRules rules = DealRules::Classic;
    std::optional<std::uint32_t> start;
    std::optional<std::uint32_t> seed;
    std::uint32_t count = 1;
};

// Deals as the game deals, one after another from the seed: one line a deal
// with its number, the first cell opened and the mine cells. False, with the
// reason on the error stream, for a board that cannot be built or a first
// cell that is not on it.
bool PrintDeals(const DealRequest& request, std::ostream& out, std::ostream& errors);

// For each division: the twin cells (two cells each of which touches every
// neighbour of the other, so no number ever tells them apart), and for each
// level how many of that many random safe-start deals the solver cannot win
// from the first cell.
// The cell numbers of a comma-separated list ("3,17,40"; empty for none),
// each at most once; false with the problem for anything else.
bool ReadCellList(const std::string& text, std::vector<std::uint32_t>& cells, std::string& problem);

// Prints the 3BV of the layout with these mine cells on one line. False,
// with the reason on the error stream, for a board that cannot be built or a
// cell that is not on it.
bool PrintBoardValue(const std::string& path, std::uint32_t division,
                     const std::vector<std::uint32_t>& mines, std::ostream& out,
                     std::ostream& errors);

bool DescribeFairness(const std::string& path, std::uint32_t deals, std::ostream& out);
