// Timing of the colour solve on random colour pictures of 15 x 15 to 200 x 200, two to six
// colours, with each search: .../builtin, .../cadical where CaDiCaL is built in, .../automatic
// (the builtin search first, then CaDiCaL), and .../race (the automatic choice with a search per
// processor). Line solving alone is timed too.
//
// A picture's cells are background with the chance 1 - density, else one of its colours, each as
// likely (seed 1 unless said). Each solve asks for two solutions, as `nonogram-solve --unique`
// does, within a deadline, so that a hard case reports a time-out instead of running for ever;
// the counters say what each run found.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "complete/colour_solver.h"
#include "complete/processors.h"
#include "complete/solver.h"

namespace {

using nonogram::complete::Backend;
using nonogram::complete::ColourGrid;
using nonogram::complete::ColourPuzzle;
using nonogram::complete::ColourSearchOptions;
using nonogram::complete::ColourSearchResult;
using nonogram::complete::SearchResult;

constexpr auto deadline_after = std::chrono::seconds(10);

ColourPuzzle random_colour_puzzle(std::int32_t side, std::int32_t colours, std::int32_t density_percent,
                                  std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> percent(0, 99);
    std::uniform_int_distribution<std::int32_t> colour(1, colours);
    ColourGrid picture(side, side, 0);
    for (nonogram::complete::Colours& cell : picture.cells()) {
        cell = nonogram::complete::colour_bit(percent(random) < density_percent ? colour(random) : 0);
    }
    return nonogram::complete::colour_puzzle_of(picture, colours);
}

enum class Way { Builtin, Cadical, Automatic, Race };

void solve(benchmark::State& state, std::int32_t side, std::int32_t colours, std::int32_t density, Way way) {
    const ColourPuzzle puzzle = random_colour_puzzle(side, colours, density, 1);
    ColourSearchResult last;
    for (auto _ : state) {
        ColourSearchOptions options;
        options.solution_limit = 2;
        options.backend = way == Way::Builtin   ? Backend::Builtin
                          : way == Way::Cadical ? Backend::Cadical
                                                : Backend::Automatic;
        options.searches_at_once = way == Way::Race ? nonogram::complete::usable_processors() : 1;
        options.deadline = std::chrono::steady_clock::now() + deadline_after;
        last = nonogram::complete::solve_colour(puzzle, options);
        benchmark::DoNotOptimize(last.verdict);
    }
    using Verdict = SearchResult::Verdict;
    state.counters["unique"] = last.verdict == Verdict::Unique ? 1 : 0;
    state.counters["multiple"] = last.verdict == Verdict::Multiple ? 1 : 0;
    state.counters["timed_out"] = last.verdict == Verdict::TimedOut ? 1 : 0;
    state.counters["searched_cells"] = static_cast<double>(last.stats.searched_cells);
}

void lines(benchmark::State& state, std::int32_t side, std::int32_t colours, std::int32_t density) {
    const ColourPuzzle puzzle = random_colour_puzzle(side, colours, density, 1);
    for (auto _ : state) benchmark::DoNotOptimize(nonogram::complete::solve_colour_by_lines(puzzle).line_solves);
}

struct Case {
    std::int32_t side;
    std::int32_t colours;
    std::int32_t density;
};

// From the easy (many colours, dense: line logic settles them) to the hard (two colours, sparse).
constexpr Case cases[] = {{15, 2, 50}, {15, 4, 70}, {30, 2, 50},  {30, 3, 60},  {30, 4, 70},
                          {50, 2, 40}, {50, 4, 70}, {100, 3, 60}, {100, 6, 80}, {200, 4, 70}};

const bool registered = [] {
    for (const Case c : cases) {
        const std::string name = std::to_string(c.side) + "x" + std::to_string(c.side) + "/" +
                                 std::to_string(c.colours) + "_colours/" + std::to_string(c.density) + "%";
        benchmark::RegisterBenchmark(("ColourLines/" + name).c_str(), lines, c.side, c.colours, c.density)
            ->Unit(benchmark::kMillisecond);
        const auto add = [&](const char* way_name, Way way) {
            benchmark::RegisterBenchmark(("Colour/" + name + "/" + way_name).c_str(), solve, c.side, c.colours,
                                         c.density, way)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        };
        add("builtin", Way::Builtin);
        if (nonogram::complete::cadical_available()) add("cadical", Way::Cadical);
        add("automatic", Way::Automatic);
        add("race", Way::Race);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
