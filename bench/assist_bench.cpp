// Timing of Finish and Hint as the keypad screens run them.
//
// Finish: the search a runner's worker runs (`run_search`, two solutions asked, the screens' time
// limit), on every puzzle of 2 x 2 to 30 x 30 in the folder that NONOGRAM_PUZZLE_DIR names (.non
// files, read when the benchmark starts; without it those cases are left out), and on random
// 15 x 15 puzzles of 30 to 70 %, fifty of each density, with the slowest of them as a counter.
//
// Hint: whole presses on a 15 x 15 keypad screen of the in-memory platform (the step, the
// painting, the saved result), hint after hint from nothing to the picture; and `next_step` alone
// where it costs the most, at a grid where only a guess goes further (every open cell probed both
// ways, in vain), on 15 x 15 and 30 x 30, without a deadline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "complete/families.h"
#include "complete/next_step.h"
#include "engine/combination_file.h"
#include "engine/puzzle_file.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/screen_factory.h"
#include "screens/screen_host.h"
#include "screens/search_job.h"
#include "support/memory_platform.h"

namespace {

using nonogram::complete::Cell;
using nonogram::complete::Grid;
using nonogram::complete::NextStep;
using nonogram::complete::next_step;
using nonogram::complete::Puzzle;
using nonogram::complete::puzzle_of;
using nonogram::complete::random_grid;
using nonogram::screens::run_search;
using nonogram::screens::SearchReply;
using nonogram::screens::SearchRequest;

using Clock = std::chrono::steady_clock;

std::string clue_text_of(const std::vector<std::int32_t>& blocks) {
    std::string text;
    for (const std::int32_t block : blocks) text += (text.empty() ? "" : ".") + std::to_string(block);
    return text.empty() ? "0" : text;
}

SearchRequest request_of(const Puzzle& puzzle) {
    SearchRequest request;
    request.width = puzzle.width();
    request.height = puzzle.height();
    for (const auto& clue : puzzle.rows()) request.row_clues.push_back(clue_text_of(clue));
    for (const auto& clue : puzzle.columns()) request.column_clues.push_back(clue_text_of(clue));
    request.time_limit = nonogram::screens::finish_time_limit;
    request.solution_limit = 2;
    return request;
}

void report(benchmark::State& state, const SearchReply& reply) {
    using Verdict = SearchReply::Verdict;
    state.counters["unique"] = reply.verdict == Verdict::Unique ? 1 : 0;
    state.counters["multiple"] = reply.verdict == Verdict::Multiple ? 1 : 0;
    state.counters["none"] = reply.verdict == Verdict::None ? 1 : 0;
    state.counters["stopped"] = reply.verdict == Verdict::Stopped ? 1 : 0;
}

void finish_request(benchmark::State& state, const SearchRequest& request) {
    SearchReply last;
    for (auto _ : state) {
        last = run_search(request);
        benchmark::DoNotOptimize(last.verdict);
    }
    report(state, last);
}

// Fifty random puzzles of one density per iteration; the slowest single search as a counter.
void finish_random(benchmark::State& state, std::int32_t density_percent) {
    std::vector<SearchRequest> requests;
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        requests.push_back(request_of(puzzle_of(random_grid(15, 15, density_percent / 100.0, seed))));
    }
    double slowest_ms = 0;
    int unique = 0;
    for (auto _ : state) {
        unique = 0;
        for (const SearchRequest& request : requests) {
            const auto start = Clock::now();
            const SearchReply reply = run_search(request);
            slowest_ms = std::max(slowest_ms, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            unique += reply.verdict == SearchReply::Verdict::Unique ? 1 : 0;
        }
    }
    state.counters["slowest_ms"] = slowest_ms;
    state.counters["unique"] = unique;
}

// The public puzzles of the folder NONOGRAM_PUZZLE_DIR names, sides within the keypad screens'.
void register_public_puzzles() {
    const char* folder = std::getenv("NONOGRAM_PUZZLE_DIR");
    if (folder == nullptr) return;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".non") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto parsed = nonogram::parse_puzzle(text.str(), nonogram::SizeRule::AnySize);
        const auto* puzzle = std::get_if<nonogram::Puzzle>(&parsed);
        if (puzzle == nullptr || puzzle->width < 2 || puzzle->width > 30 || puzzle->height < 2 || puzzle->height > 30) {
            continue;
        }
        SearchRequest request;
        request.width = puzzle->width;
        request.height = puzzle->height;
        request.row_clues = nonogram::clue_texts(puzzle->rows);
        request.column_clues = nonogram::clue_texts(puzzle->columns);
        request.time_limit = nonogram::screens::finish_time_limit;
        const std::string name = "Finish/puzzle/" + std::to_string(puzzle->width) + "x" +
                                 std::to_string(puzzle->height) + "/" + file.stem().string();
        benchmark::RegisterBenchmark(name.c_str(), finish_request, request)->Unit(benchmark::kMillisecond);
    }
}

// A 15 x 15 keypad screen of the in-memory platform with the clues of `picture` in its labels.
struct HintScreen {
    explicit HintScreen(const Grid& picture) {
        host.start("SampleScene");
        const Puzzle puzzle = puzzle_of(picture);
        for (std::int32_t k = 0; k < 15; ++k) {
            ui.set_text(nonogram::screens::row_label_name(k + 1), clue_text_of(puzzle.rows()[static_cast<std::size_t>(k)]));
            ui.set_text(nonogram::screens::column_label_name(k + 1),
                        clue_text_of(puzzle.columns()[static_cast<std::size_t>(k)]));
        }
    }
    void press_hint() {
        auto* screen = dynamic_cast<nonogram::screens::KeypadScreen*>(host.current());
        host.run([screen] { screen->hint(); });
    }

    nonogram::screens::MemoryUi ui;
    nonogram::screens::MemoryLayouts layouts{ui};
    nonogram::screens::MemorySettings settings;
    nonogram::screens::MemoryInput input;
    nonogram::screens::MemorySystem system;
    nonogram::FilesystemAssets assets{NONOGRAM_ASSETS_DIR};
    // Hints bounded as on a device.
    nonogram::screens::MemorySearchRunner search = [] {
        nonogram::screens::MemorySearchRunner runner;
        runner.step_limit = nonogram::screens::hint_time_limit;
        return runner;
    }();
    nonogram::screens::ScreenHost host{layouts, ui, settings, input, system, assets,
                                       nonogram::screens::screen_factory({}), search};
};

// Hint after hint on a fresh screen until the picture is whole (or only a guess goes further);
// the time is per press, the slowest press a counter.
void hint_presses(benchmark::State& state, std::int32_t density_percent, std::uint64_t seed) {
    const Grid picture = random_grid(15, 15, density_percent / 100.0, seed);
    double slowest_ms = 0;
    double total_ms = 0;
    std::int64_t presses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HintScreen screen(picture);
        state.ResumeTiming();
        std::string before;
        for (int press = 0; press < 225; ++press) {
            const auto start = Clock::now();
            screen.press_hint();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            slowest_ms = std::max(slowest_ms, ms);
            total_ms += ms;
            ++presses;
            const std::string now = screen.ui.text("Resultats").value_or("");
            if (now == before) break;  // settled, or stuck
            before = now;
        }
    }
    state.counters["presses"] = static_cast<double>(presses) / static_cast<double>(state.iterations());
    state.counters["mean_press_ms"] = total_ms / static_cast<double>(presses);
    state.counters["slowest_ms"] = slowest_ms;
}

// The grid of a multiple-solution puzzle where hints stop: every step taken, only a guess left.
std::optional<std::pair<Puzzle, Grid>> stuck_point(std::int32_t side) {
    for (std::uint64_t seed = 1; seed < 200; ++seed) {
        const Puzzle puzzle = puzzle_of(random_grid(side, side, 0.4, seed));
        Grid known(side, side);
        for (int step = 0; step < side * side; ++step) {
            const NextStep next = next_step(puzzle, known);
            if (next.status == NextStep::Status::Stuck && known.unknown_count() >= side) return std::pair{puzzle, known};
            if (next.status != NextStep::Status::Found) break;
            for (const auto& [cell, value] : next.settled) known.set(cell.row, cell.column, value);
        }
    }
    return std::nullopt;
}

void next_step_stuck(benchmark::State& state, std::int32_t side) {
    const std::optional<std::pair<Puzzle, Grid>> point = stuck_point(side);
    if (!point) {
        state.SkipWithError("no stuck puzzle found");
        return;
    }
    for (auto _ : state) {
        const NextStep step = next_step(point->first, point->second);
        benchmark::DoNotOptimize(step.status);
    }
    state.counters["open_cells"] = static_cast<double>(point->second.unknown_count());
}

}  // namespace

int main(int argc, char** argv) {
    register_public_puzzles();
    for (const std::int32_t density : {30, 40, 50, 60, 70}) {
        const std::string name = "Finish/random_15x15/density_" + std::to_string(density) + "/50_puzzles";
        benchmark::RegisterBenchmark(name.c_str(), finish_random, density)->Unit(benchmark::kMillisecond);
    }
    for (const std::int32_t density : {40, 50, 60}) {
        const std::string name = "Hint/presses_15x15/density_" + std::to_string(density);
        benchmark::RegisterBenchmark(name.c_str(), hint_presses, density, std::uint64_t{1})->Unit(benchmark::kMillisecond);
    }
    for (const std::int32_t side : {15, 30}) {
        const std::string name = "NextStep/stuck/" + std::to_string(side) + "x" + std::to_string(side);
        benchmark::RegisterBenchmark(name.c_str(), next_step_stuck, side)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
