// The complete solver on the same puzzles with 1, 2 and every processor, so that a change to the
// search can be judged on a machine of two as well as of many: each solve runs, as
// `nonogram-solve --unique` does, with one search per processor it may use, its thread (and so
// every thread it starts) pinned to the first 1, 2 or all of them.
//
// The set is made here (random grids that need the search, of 30 x 30 to 200 x 200), plus every
// .non file of the folders given as arguments (`--puzzles=DIR`, not part of the project).
// `--timeout=SECONDS` bounds one solve (30 by default), `--runs=N` the solves of each puzzle at
// each count (3 by default; the median is printed), `--quick` keeps the generated puzzles that
// take under a second. Prints one row per puzzle: the verdict, the median wall times and the
// ratios of 1 and 2 processors over all of them; then the geometric means of those ratios over
// the puzzles that take 10 ms or more on one processor (below, start-up noise is all they show).
// A ratio near 1 says the search gains nothing from more processors; a large one that a small
// machine pays for what the race wins by luck.
#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bench/puzzle_files.h"
#include "complete/families.h"
#include "complete/solver.h"
#include "engine/puzzle_file.h"

namespace {

using nonogram::complete::Clue;
using nonogram::complete::Puzzle;
using nonogram::complete::SearchOptions;
using nonogram::complete::SearchResult;

struct Case {
    std::string name;
    Puzzle puzzle;
    bool quick = false;  // under a second on one processor
};

std::vector<Case> generated_cases() {
    struct Random {
        std::int32_t side;
        double density;
        std::uint64_t seed;
        bool quick;
    };
    // Densities where line logic leaves most cells open and the search does the work.
    const std::vector<Random> grids{
        {30, 0.4, 3, true}, {30, 0.4, 7, true},  {40, 0.45, 1, false}, {40, 0.45, 5, false}, {50, 0.5, 1, false},
        {50, 0.5, 3, true}, {50, 0.5, 10, true}, {100, 0.6, 2, true},  {200, 0.6, 1, false}, {200, 0.6, 2, false},
    };
    std::vector<Case> cases;
    for (const Random& grid : grids) {
        char name[64];
        std::snprintf(name, sizeof name, "random %dx%d %.0f%% seed %llu", grid.side, grid.side, grid.density * 100,
                      static_cast<unsigned long long>(grid.seed));
        cases.push_back({name,
                         nonogram::complete::puzzle_of(
                             nonogram::complete::random_grid(grid.side, grid.side, grid.density, grid.seed)),
                         grid.quick});
    }
    return cases;
}

using nonogram::bench::read_puzzle;

std::vector<Case> folder_cases(const std::string& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".non") paths.push_back(entry.path());
    }
    if (error) std::fprintf(stderr, "cannot list %s: %s\n", folder.c_str(), error.message().c_str());
    std::sort(paths.begin(), paths.end());
    std::vector<Case> cases;
    for (const auto& path : paths) {
        if (std::optional<Puzzle> puzzle = read_puzzle(path)) {
            cases.push_back({path.stem().string(), std::move(*puzzle), false});
        } else {
            std::fprintf(stderr, "skipped %s: not a puzzle\n", path.string().c_str());
        }
    }
    return cases;
}

// The processors this thread may run on, in order.
std::vector<int> allowed_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> processors;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) processors.push_back(cpu);
    }
    return processors;
}

// Pins this thread to the first `count` of `processors`; threads it starts inherit that.
bool pin(const std::vector<int>& processors, std::size_t count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (std::size_t i = 0; i < count && i < processors.size(); ++i) CPU_SET(processors[i], &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

struct Timing {
    double seconds = 0;  // the median
    std::string verdict;
};

std::string verdict_name(SearchResult::Verdict verdict) {
    switch (verdict) {
        case SearchResult::Verdict::None: return "none";
        case SearchResult::Verdict::Unique: return "unique";
        case SearchResult::Verdict::Multiple: return "multiple";
        case SearchResult::Verdict::Found: return "found";
        case SearchResult::Verdict::TimedOut: return "timeout";
    }
    return "?";
}

Timing time_solves(const Puzzle& puzzle, std::int32_t searches, double timeout, int runs) {
    std::vector<double> seconds;
    Timing timing;
    for (int run = 0; run < runs; ++run) {
        SearchOptions options;
        options.solution_limit = 2;
        options.searches_at_once = searches;
        const auto start = std::chrono::steady_clock::now();
        options.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(timeout));
        const SearchResult result = nonogram::complete::solve_complete(puzzle, options);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const std::string verdict = verdict_name(result.verdict);
        // A verdict that changes between runs is worth seeing: "multiple/timeout".
        if (timing.verdict.empty()) {
            timing.verdict = verdict;
        } else if (timing.verdict.find(verdict) == std::string::npos) {
            timing.verdict += "/" + verdict;
        }
        if (result.verdict == SearchResult::Verdict::TimedOut) break;  // the others would too
    }
    std::sort(seconds.begin(), seconds.end());
    timing.seconds = seconds[seconds.size() / 2];
    return timing;
}

struct Settings {
    double timeout = 30;
    int runs = 3;
    bool quick = false;
    std::vector<std::string> folders;
};

std::optional<Settings> settings_of(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--timeout=")) {
            settings.timeout = std::atof(argv[i] + 10);
        } else if (argument.starts_with("--runs=")) {
            settings.runs = std::max(1, std::atoi(argv[i] + 7));
        } else if (argument == "--quick") {
            settings.quick = true;
        } else if (argument.starts_with("--puzzles=")) {
            settings.folders.emplace_back(argument.substr(10));
        } else {
            std::fprintf(stderr, "usage: %s [--timeout=SECONDS] [--runs=N] [--quick] [--puzzles=DIR]...\n", argv[0]);
            return std::nullopt;
        }
    }
    return settings;
}

constexpr double least_compared_seconds = 0.01;

// One row: the puzzle at each processor count; adds the logarithms of its ratios to `logs`, and
// one to `compared`, when it takes long enough to compare. False when the thread could not be
// pinned.
bool report_case(const Case& each, const std::vector<int>& processors, const std::vector<std::size_t>& counts,
                 const Settings& settings, std::array<double, 2>& logs, int& compared) {
    std::vector<Timing> timings;
    for (const std::size_t count : counts) {
        if (!pin(processors, count)) {
            std::fprintf(stderr, "cannot pin to %zu processors\n", count);
            return false;
        }
        timings.push_back(time_solves(each.puzzle, static_cast<std::int32_t>(count), settings.timeout, settings.runs));
    }
    pin(processors, processors.size());
    std::string verdict = timings.front().verdict;
    for (const Timing& timing : timings) {
        if (timing.verdict != verdict) verdict = "differs";
    }
    std::printf("%-36s %-10s", each.name.c_str(), verdict.c_str());
    for (const Timing& timing : timings) {
        std::printf(" %10.1f%s", 1000 * timing.seconds, timing.verdict == "timeout" ? "+" : " ");
    }
    const double all = std::max(timings.back().seconds, 1e-6);
    const double one = timings.front().seconds / all;
    const double two = timings[std::min<std::size_t>(1, timings.size() - 1)].seconds / all;
    std::printf("  %8.2f %8.2f\n", one, two);
    std::fflush(stdout);  // a row at a time: a whole run takes minutes
    if (timings.front().seconds >= least_compared_seconds) {
        logs[0] += std::log(one);
        logs[1] += std::log(two);
        ++compared;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Settings> settings = settings_of(argc, argv);
    if (!settings) return 2;
    const std::vector<int> processors = allowed_processors();
    if (processors.empty()) {
        std::fprintf(stderr, "cannot read this thread's processors\n");
        return 1;
    }
    std::vector<Case> cases;
    for (Case& each : generated_cases()) {
        if (!settings->quick || each.quick) cases.push_back(std::move(each));
    }
    for (const std::string& folder : settings->folders) {
        for (Case& each : folder_cases(folder)) cases.push_back(std::move(each));
    }

    std::vector<std::size_t> counts{1, 2, processors.size()};
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    std::printf("%zu processors; median of %d runs, %.0f s at most each; times in ms\n", processors.size(),
                settings->runs, settings->timeout);
    std::printf("%-36s %-10s", "puzzle", "verdict");
    for (const std::size_t count : counts) std::printf(" %7zu cpu", count);
    std::printf("  %8s %8s\n", "1/all", "2/all");
    std::array<double, 2> logs{};
    int compared = 0;
    for (const Case& each : cases) {
        if (!report_case(each, processors, counts, *settings, logs, compared)) return 1;
    }
    if (compared > 0) {
        std::printf(
            "geometric means of the ratios over the %d puzzles of 10 ms or more: 1/all %.2f, 2/all %.2f "
            "(a time-out, \"+\", counts as its limit)\n",
            compared, std::exp(logs[0] / compared), std::exp(logs[1] / compared));
    }
    return 0;
}
