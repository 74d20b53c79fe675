// Timing of the complete solver on random grids of 30 x 30 to 100 x 100, the app's sizes and the
// domino family, with each search: .../builtin and, where CaDiCaL is built in, .../cadical. The
// times are wall times: CaDiCaL runs on a thread of its own.
//
// Each solve asks for two solutions (uniqueness), with a deadline so that a hard case reports a
// time-out instead of running for ever; the counters say what each run found. Line solving alone
// is timed too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "complete/families.h"
#include "complete/solver.h"

namespace {

using nonogram::complete::Backend;
using nonogram::complete::backend_name;
using nonogram::complete::cadical_available;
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

void solve(benchmark::State& state, const Puzzle& puzzle, std::int32_t limit, Backend backend) {
    SearchResult last;
    for (auto _ : state) {
        SearchOptions options;
        options.solution_limit = limit;
        options.backend = backend;
        options.deadline = std::chrono::steady_clock::now() + deadline_after;
        last = solve_complete(puzzle, options);
        benchmark::DoNotOptimize(last.verdict);
    }
    report(state, last);
}

void random_puzzle(benchmark::State& state, std::int32_t side, std::int32_t density_percent, Backend backend) {
    solve(state, puzzle_of(random_grid(side, side, density_percent / 100.0, 1)), 2, backend);
}

void domino(benchmark::State& state, std::int32_t order, Backend backend) {
    solve(state, domino_puzzle(order), 2, backend);
}

// The app's sizes: fifty random puzzles of one side and density per iteration, each solved
// for two solutions; the counter is the slowest single solve seen.
void app_sizes(benchmark::State& state, std::int32_t side, std::int32_t density_percent, Backend backend) {
    std::vector<Puzzle> puzzles;
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        puzzles.push_back(puzzle_of(random_grid(side, side, density_percent / 100.0, seed)));
    }
    double slowest = 0;
    for (auto _ : state) {
        for (const Puzzle& puzzle : puzzles) {
            const auto start = std::chrono::steady_clock::now();
            SearchOptions options;
            options.solution_limit = 2;
            options.backend = backend;
            options.deadline = start + deadline_after;
            benchmark::DoNotOptimize(solve_complete(puzzle, options).verdict);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
        }
    }
    state.counters["slowest_ms"] = slowest;
}

void lines_only(benchmark::State& state, std::int32_t side, std::int32_t density_percent) {
    const Puzzle puzzle = puzzle_of(random_grid(side, side, density_percent / 100.0, 1));
    for (auto _ : state) benchmark::DoNotOptimize(solve_by_lines(puzzle).grid);
}

// Line logic alone on four random puzzles (seeds 1 to 4) of one side and density, the rate of
// line solves over all four: the figure to set beside another solver's 62 000 line solves per
// second on 200 x 200 puzzles of 70 %.
void line_solve_rate(benchmark::State& state, std::int32_t side, std::int32_t density_percent) {
    std::vector<Puzzle> puzzles;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        puzzles.push_back(puzzle_of(random_grid(side, side, density_percent / 100.0, seed)));
    }
    std::int64_t solves = 0;
    for (auto _ : state) {
        for (const Puzzle& puzzle : puzzles) {
            const nonogram::complete::LineSolveResult result = solve_by_lines(puzzle);
            solves += result.line_solves;
            benchmark::DoNotOptimize(result.grid);
        }
    }
    state.counters["line_solves"] =
        benchmark::Counter(static_cast<double>(solves) / static_cast<double>(puzzles.size()), benchmark::Counter::kAvgIterations);
    state.counters["line_solves_per_s"] = benchmark::Counter(static_cast<double>(solves), benchmark::Counter::kIsRate);
}

void register_all() {
    std::vector<Backend> backends{Backend::Builtin};
    if (cadical_available()) backends.push_back(Backend::Cadical);
    for (const std::int32_t side : {30, 50, 75, 100}) {
        for (const std::int32_t density : {30, 50, 70}) {
            for (const Backend backend : backends) {
                const std::string name = "Random/" + std::to_string(side) + "x" + std::to_string(side) + "/density_" +
                                         std::to_string(density) + "/" + backend_name(backend);
                benchmark::RegisterBenchmark(name.c_str(), random_puzzle, side, density, backend)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
    for (const std::int32_t side : {15, 30}) {
        for (const std::int32_t density : {30, 40, 50, 60, 70}) {
            for (const Backend backend : backends) {
                const std::string name = "AppSizes/" + std::to_string(side) + "x" + std::to_string(side) +
                                         "/density_" + std::to_string(density) + "/50_puzzles/" + backend_name(backend);
                benchmark::RegisterBenchmark(name.c_str(), app_sizes, side, density, backend)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
    for (const std::int32_t order : {10, 15, 20, 24, 50, 99}) {
        for (const Backend backend : backends) {
            const std::int32_t side = 2 * order + 1;
            const std::string name = "Domino/order_" + std::to_string(order) + "_" + std::to_string(side) + "x" +
                                     std::to_string(side) + "/" + backend_name(backend);
            benchmark::RegisterBenchmark(name.c_str(), domino, order, backend)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    for (const std::int32_t side : {15, 50, 100}) {
        const std::string name = "Lines/" + std::to_string(side) + "x" + std::to_string(side) + "/density_60";
        benchmark::RegisterBenchmark(name.c_str(), lines_only, side, 60)->Unit(benchmark::kMicrosecond);
    }
    // The Go of the app's keypad screens without combination files is line logic alone.
    for (const std::int32_t side : {30, 200}) {
        const std::string name = "LineSolveRate/" + std::to_string(side) + "x" + std::to_string(side) + "/density_70/4_puzzles";
        benchmark::RegisterBenchmark(name.c_str(), line_solve_rate, side, 70)->Unit(benchmark::kMicrosecond);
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
