#include "core/Deal.h"

#include <algorithm>

#include "core/MinePlacement.h"
#include "core/Solver.h"

namespace {

constexpr std::uint64_t SEED_SPAN = std::uint64_t{1} << DEAL_SEED_BITS;
constexpr std::uint64_t START_SPAN = std::uint64_t{1} << 16;
constexpr std::uint32_t LEVEL_COUNT = 3;
constexpr std::uint32_t DIVISIONS = 4;

}  // namespace

std::uint64_t DealNumber(const Deal& deal) {
    std::uint64_t start = deal.rules == DealRules::Classic || deal.start < 0
                              ? 0
                              : static_cast<std::uint64_t>(deal.start) + 1;
    std::uint64_t rest =
        (static_cast<std::uint64_t>(deal.division) * LEVEL_COUNT + deal.level) * DEAL_RULES_COUNT +
        static_cast<std::uint64_t>(deal.rules);
    return deal.seed + SEED_SPAN * (start + START_SPAN * rest);
}

bool DealFromNumber(std::uint64_t number, Deal& deal) {
    Deal read;
    read.seed = static_cast<std::uint32_t>(number % SEED_SPAN);
    number /= SEED_SPAN;
    std::uint64_t start = number % START_SPAN;
    number /= START_SPAN;
    read.rules = static_cast<DealRules>(number % DEAL_RULES_COUNT);
    number /= DEAL_RULES_COUNT;
    read.level = static_cast<std::uint32_t>(number % LEVEL_COUNT);
    number /= LEVEL_COUNT;
    if (number >= DIVISIONS || (read.rules == DealRules::Classic && start != 0)) {
        return false;
    }
    read.division = static_cast<std::uint32_t>(number);
    read.start = start == 0 ? NO_START_CELL : static_cast<std::int32_t>(start - 1);
    deal = read;
    return true;
}

bool ParseDealNumber(const std::u16string& text, Deal& deal) {
    std::uint64_t number = 0;
    bool digits = false;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\t') {
            continue;
        }
        if (c < u'0' || c > u'9') {
            return false;
        }
        std::uint64_t digit = static_cast<std::uint64_t>(c - u'0');
        // Anything past 19 digits is no deal.
        if (number > (UINT64_MAX - digit) / 10) {
            return false;
        }
        number = number * 10 + digit;
        digits = true;
    }
    return digits && DealFromNumber(number, deal);
}

std::u16string DealNumberText(const Deal& deal) {
    std::u16string text;
    std::uint64_t number = DealNumber(deal);
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
    } while (number != 0);
    return text;
}

std::uint32_t LayDeal(Board& board, const Deal& deal, std::uint32_t attempts) {
    Random random;
    random.state = deal.seed;
    if (deal.rules == DealRules::Classic || deal.start < 0) {
        return PlaceMines(board, random, attempts);
    }
    std::vector<std::uint8_t> zone =
        SafeZone(board, static_cast<std::uint16_t>(deal.start), attempts);
    return PlaceMines(board, random, attempts, &zone);
}

NoGuessSearch SearchNoGuess(Board& board, std::uint32_t seed, std::uint32_t attempts,
                            std::uint16_t start, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<std::uint8_t> zone = SafeZone(board, start, attempts);
    NoGuessSearch search;
    search.after.state = seed;
    do {
        const std::uint32_t tried = search.after.state & DEAL_SEED_MASK;
        search.mines = PlaceMines(board, search.after, attempts, &zone);
        ++search.tried;
        if (SolveFrom(board, search.mines, start) == SolverOutcome::Found) {
            search.found = true;
            search.seed = tried;
            return search;
        }
    } while (std::chrono::steady_clock::now() < deadline);
    Random first;
    first.state = seed;
    search.seed = seed;
    search.mines = PlaceMines(board, first, attempts, &zone);
    return search;
}

namespace {

std::uint32_t CellsOf(const Board& board) {
    return std::min<std::uint32_t>(board.cellCount, static_cast<std::uint32_t>(board.cells.size()));
}

}  // namespace

DealStep BeginDeal(Board& board, Random& generator, DealRules rules, std::uint32_t level,
                   std::uint32_t division) {
    DealStep step;
    step.deal.seed = generator.state & DEAL_SEED_MASK;
    step.deal.rules = rules;
    step.deal.level = level;
    step.deal.division = division;
    const std::uint32_t attempts = MineCountFor(CellsOf(board), level);
    if (rules == DealRules::Classic) {
        step.mines = PlaceMines(board, generator, attempts);
        return step;
    }
    PlaceMines(board, generator, 0);
    for (std::uint32_t i = 0; i < attempts; ++i) {
        generator.Next();
    }
    // Until the first cell is opened, the counter shows what will be laid.
    step.mines = attempts;
    return step;
}

DealStep CompleteDeal(Board& board, const Deal& pending, std::uint16_t start, Random* generator) {
    DealStep step;
    step.deal = pending;
    step.deal.start = start;
    const std::uint32_t attempts = MineCountFor(CellsOf(board), pending.level);
    if (pending.rules != DealRules::NoGuess) {
        step.mines = LayDeal(board, step.deal, attempts);
        return step;
    }
    NoGuessSearch search = SearchNoGuess(board, pending.seed, attempts, start, NO_GUESS_TIME_LIMIT);
    step.mines = search.mines;
    step.deal.seed = search.seed;
    if (!search.found) {
        step.deal.rules = DealRules::SafeStart;
        step.noGuessMissed = true;
    }
    if (generator != nullptr) {
        generator->state = search.after.state;
    }
    return step;
}
