// Timing of the complete solver on every public puzzle of a folder of .non files, in-process,
// asking for two solutions as `nonogram-solve --unique` does, beside the whole-process figures
// measured earlier for another public solver on this machine.
//
// The puzzles are not part of the project: their folder is the first of `--puzzles=DIR`, the
// environment variable NONOGRAM_PUZZLES, or `shared/puzzles` beside the checkout. Without it
// the program says so and runs nothing. `--backend=builtin|cadical|automatic` picks the search
// (automatic by default), `--timeout=SECONDS` the limit of one solve (60 by default),
// `--searches=N` how many searches may race on one puzzle (1 by default), `--symmetry=S` turns
// every puzzle first (see complete/symmetry.h).
//
// After the Google Benchmark output it prints one table, a row per puzzle: our median time,
// the other solver's, and their ratio (below 1 is faster than it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bench/puzzle_files.h"
#include "complete/solver.h"
#include "complete/symmetry.h"
#include "engine/puzzle_file.h"

#ifndef NONOGRAM_SOURCE_DIR
#define NONOGRAM_SOURCE_DIR "."
#endif

namespace {

using nonogram::complete::Backend;
using nonogram::complete::Clue;
using nonogram::complete::Puzzle;
using nonogram::complete::SearchOptions;
using nonogram::complete::SearchResult;

// The other solver's whole-process times of `--unique` on this machine, in ms; a negative
// figure -t is "still running after t ms".
const std::map<std::string, double>& peer_figures() {
    static const std::map<std::string, double> figures{
        {"webpbn_signed", 56.6},       {"pynogram_lancaster", 14.1}, {"thomasr_octopus", 37.7},
        {"pynogram_winter", 6.1},      {"pynogram_xmas", 7.4},       {"pynogram_einstein", 12.3},
        {"webpbn_swing529", 10.8},     {"webpbn_mm", 107},           {"webpbn_9dom", 10638},
        {"webpbn_thing", -60000},      {"webpbn_sierp12548", -60000}, {"webpbn_gettys", -60000},
        {"pynogram_frans_faase", -60000},
    };
    return figures;
}

using nonogram::bench::read_puzzle;

struct Row {
    std::string name;
    std::string size;
    std::string verdict;
    std::vector<double> ms;
};

std::vector<Row>& rows_measured() {
    static std::vector<Row> rows;
    return rows;
}

std::string verdict_name(const SearchResult& result) {
    switch (result.verdict) {
        case SearchResult::Verdict::None: return "none";
        case SearchResult::Verdict::Unique: return "unique";
        case SearchResult::Verdict::Multiple: return "multiple";
        case SearchResult::Verdict::Found: return "found";
        case SearchResult::Verdict::TimedOut: return "timed out";
    }
    return {};
}

struct Setting {
    Backend backend = Backend::Automatic;
    double timeout = 60;
    std::int32_t solutions = 2;
    bool probe = false;
    std::int32_t searches_at_once = 1;
};

void solve_puzzle(benchmark::State& state, const Puzzle& puzzle, std::size_t row, Setting setting) {
    SearchResult last;
    for (auto _ : state) {
        SearchOptions options;
        options.solution_limit = setting.solutions;
        options.backend = setting.backend;
        options.probe = setting.probe;
        options.searches_at_once = setting.searches_at_once;
        const auto start = std::chrono::steady_clock::now();
        options.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(setting.timeout));
        last = solve_complete(puzzle, options);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        rows_measured()[row].ms.push_back(took.count());
        benchmark::DoNotOptimize(last.verdict);
    }
    rows_measured()[row].verdict = verdict_name(last);
    state.counters["searched_cells"] = static_cast<double>(last.stats.searched_cells);
    state.counters["probes"] = static_cast<double>(last.stats.probes);
    state.counters["line_solves"] = static_cast<double>(last.stats.line_solves);
    state.counters["conflicts"] = static_cast<double>(last.stats.conflicts);
    state.counters["decisions"] = static_cast<double>(last.stats.decisions);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string figure(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, ms >= 100 ? "%.0f" : ms >= 10 ? "%.1f" : "%.2f", ms);
    return text;
}

void print_table(double timeout) {
    std::printf("\n| puzzle | size | verdict | ours ms (in-process median) | other solver ms (whole process) | ratio |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Row& row : rows_measured()) {
        if (row.ms.empty()) continue;
        const double ours = median(row.ms);
        std::string peer = "";
        std::string ratio = "";
        const auto found = peer_figures().find(row.name);
        if (found != peer_figures().end()) {
            const double theirs = found->second;
            peer = theirs < 0 ? "> " + figure(-theirs) : figure(theirs);
            char text[32];
            std::snprintf(text, sizeof text, theirs < 0 ? "< %.3g" : "%.3g", ours / (theirs < 0 ? -theirs : theirs));
            ratio = text;
        }
        const std::string shown = row.verdict == "timed out" ? "> " + figure(timeout * 1000) : figure(ours);
        std::printf("| %s | %s | %s | %s | %s | %s |\n", row.name.c_str(), row.size.c_str(), row.verdict.c_str(),
                    shown.c_str(), peer.c_str(), ratio.c_str());
    }
}

std::string option_value(int argc, char** argv, std::string_view name) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=') {
            return std::string(argument.substr(name.size() + 1));
        }
    }
    return {};
}

std::filesystem::path puzzle_folder(int argc, char** argv) {
    std::string folder = option_value(argc, argv, "--puzzles");
    if (folder.empty()) {
        const char* variable = std::getenv("NONOGRAM_PUZZLES");
        if (variable != nullptr) folder = variable;
    }
    if (folder.empty()) folder = std::string(NONOGRAM_SOURCE_DIR) + "/../shared/puzzles";
    return folder;
}

Backend backend_of(const std::string& name) {
    if (name == "builtin") return Backend::Builtin;
    if (name == "cadical") return Backend::Cadical;
    return Backend::Automatic;
}

// Drops this program's own options, which Google Benchmark would refuse.
int without_own_options(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--puzzles=") || argument.starts_with("--backend=") ||
            argument.starts_with("--timeout=") || argument.starts_with("--solutions=") ||
            argument.starts_with("--symmetry=") || argument.starts_with("--searches=") || argument == "--probe") {
            continue;
        }
        argv[kept++] = argv[i];
    }
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = puzzle_folder(argc, argv);
    Setting setting;
    setting.backend = backend_of(option_value(argc, argv, "--backend"));
    const std::string timeout_text = option_value(argc, argv, "--timeout");
    if (!timeout_text.empty()) setting.timeout = std::atof(timeout_text.c_str());
    for (int i = 1; i < argc; ++i) setting.probe = setting.probe || std::string_view(argv[i]) == "--probe";
    const std::string symmetry_text = option_value(argc, argv, "--symmetry");
    const int symmetry = symmetry_text.empty() ? 0 : std::atoi(symmetry_text.c_str()) & 7;
    const std::string solutions_text = option_value(argc, argv, "--solutions");
    if (!solutions_text.empty()) setting.solutions = std::max(1, std::atoi(solutions_text.c_str()));
    const std::string searches_text = option_value(argc, argv, "--searches");
    if (!searches_text.empty()) setting.searches_at_once = std::max(1, std::atoi(searches_text.c_str()));
    argc = without_own_options(argc, argv);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::printf("No puzzle folder at %s (give --puzzles=DIR or NONOGRAM_PUZZLES): nothing to time.\n",
                    folder.string().c_str());
        return 0;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".non") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    static std::vector<Puzzle> puzzles;
    puzzles.reserve(files.size());
    for (const auto& file : files) {
        std::optional<Puzzle> puzzle = read_puzzle(file);
        if (!puzzle) {
            std::printf("skipped %s: not a puzzle this reader takes\n", file.string().c_str());
            continue;
        }
        puzzles.push_back(nonogram::complete::turned(*puzzle, symmetry));
        const Puzzle& added = puzzles.back();
        const std::string name = file.stem().string();
        rows_measured().push_back(
            Row{name, std::to_string(added.width()) + "x" + std::to_string(added.height()), "", {}});
        benchmark::RegisterBenchmark(("Puzzle/" + name).c_str(), solve_puzzle, std::cref(added),
                                     rows_measured().size() - 1, setting)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_table(setting.timeout);
    return 0;
}
