// Timing of the complete solver on random grids of 30 x 30 to 100 x 100 and the domino family.
//
// Each solve asks for two solutions (uniqueness), with a deadline so that a hard case reports a
// time-out instead of running for ever; the counters say what each run found. Line solving alone
// is timed too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "complete/families.h"
#include "complete/solver.h"

namespace {

using nonogram::complete::Deadline;
using nonogram::complete::domino_puzzle;
using nonogram::complete::Puzzle;
using nonogram::complete::puzzle_of;
using nonogram::complete::random_grid;
using nonogram::complete::SearchOptions;
using nonogram::complete::SearchResult;
using nonogram::complete::solve_by_lines;
using nonogram::complete::solve_complete;

constexpr auto deadline_after = std::chrono::seconds(10);

void report(benchmark::State& state, const SearchResult& result) {
    using Verdict = SearchResult::Verdict;
    state.counters["unique"] = result.verdict == Verdict::Unique ? 1 : 0;
    state.counters["multiple"] = result.verdict == Verdict::Multiple ? 1 : 0;
    state.counters["timed_out"] = result.verdict == Verdict::TimedOut ? 1 : 0;
    state.counters["searched_cells"] = static_cast<double>(result.stats.searched_cells);
}

void solve(benchmark::State& state, const Puzzle& puzzle, std::int32_t limit) {
    SearchResult last;
    for (auto _ : state) {
        SearchOptions options;
        options.solution_limit = limit;
        options.deadline = std::chrono::steady_clock::now() + deadline_after;
        last = solve_complete(puzzle, options);
        benchmark::DoNotOptimize(last.verdict);
    }
    report(state, last);
}

void random_puzzle(benchmark::State& state, std::int32_t side, std::int32_t density_percent) {
    solve(state, puzzle_of(random_grid(side, side, density_percent / 100.0, 1)), 2);
}

void domino(benchmark::State& state, std::int32_t order) { solve(state, domino_puzzle(order), 2); }

void lines_only(benchmark::State& state, std::int32_t side, std::int32_t density_percent) {
    const Puzzle puzzle = puzzle_of(random_grid(side, side, density_percent / 100.0, 1));
    for (auto _ : state) benchmark::DoNotOptimize(solve_by_lines(puzzle).grid);
}

void register_all() {
    for (const std::int32_t side : {30, 50, 75, 100}) {
        for (const std::int32_t density : {30, 50, 70}) {
            const std::string name = "Random/" + std::to_string(side) + "x" + std::to_string(side) + "/density_" +
                                     std::to_string(density);
            benchmark::RegisterBenchmark(name.c_str(), random_puzzle, side, density)->Unit(benchmark::kMillisecond);
        }
    }
    for (const std::int32_t order : {10, 15, 20, 24, 50, 99}) {
        const std::int32_t side = 2 * order + 1;
        const std::string name = "Domino/order_" + std::to_string(order) + "_" + std::to_string(side) + "x" +
                                 std::to_string(side);
        benchmark::RegisterBenchmark(name.c_str(), domino, order)->Unit(benchmark::kMillisecond);
    }
    for (const std::int32_t side : {15, 50, 100}) {
        const std::string name = "Lines/" + std::to_string(side) + "x" + std::to_string(side) + "/density_60";
        benchmark::RegisterBenchmark(name.c_str(), lines_only, side, 60)->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
