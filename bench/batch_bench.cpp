// Timing of nonogram-solve --batch on a collection: 1,000 random 25 x 25 grids of density 0.5
// (seeds 0 to 999), written as .non files into a temporary folder, each solved with its
// uniqueness checked, at one worker and at one per processor.
//
// The whole command runs in-process: the walk, the reads, the checks and the JSON lines (to a
// string). items_per_second is puzzles a second; the counters say what the collection held.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/solve_command.h"
#include "complete/families.h"
#include "complete/processors.h"
#include "support/temp_folder.h"

namespace {

constexpr std::int32_t puzzle_count = 1000;
constexpr std::int32_t side = 25;
constexpr double density = 0.5;

std::string clue_line(const nonogram::complete::Clue& clue) {
    if (clue.empty()) return "0";
    std::string text;
    for (std::size_t i = 0; i < clue.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(clue[i]);
    }
    return text;
}

std::string non_text(const nonogram::complete::Puzzle& puzzle) {
    std::string text = "width " + std::to_string(puzzle.width()) + "\nheight " + std::to_string(puzzle.height());
    text += "\nrows\n";
    for (const nonogram::complete::Clue& clue : puzzle.rows()) text += clue_line(clue) + "\n";
    text += "columns\n";
    for (const nonogram::complete::Clue& clue : puzzle.columns()) text += clue_line(clue) + "\n";
    return text;
}

// The collection, written once for every run.
const nonogram::testing::TempFolder& collection() {
    static const nonogram::testing::TempFolder folder;
    static const bool written = [] {
        for (std::int32_t seed = 0; seed < puzzle_count; ++seed) {
            const auto grid = nonogram::complete::random_grid(side, side, density, static_cast<std::uint64_t>(seed));
            std::string name = std::to_string(10000 + seed);
            name += ".non";
            nonogram::testing::write_text(folder.path() / name, non_text(nonogram::complete::puzzle_of(grid)));
        }
        return true;
    }();
    static_cast<void>(written);
    return folder;
}

std::int64_t count_of(const std::string& out, const std::string& piece) {
    std::int64_t count = 0;
    for (std::size_t at = out.find(piece); at != std::string::npos; at = out.find(piece, at + 1)) ++count;
    return count;
}

void batch(benchmark::State& state) {
    const std::string folder = collection().str();
    const std::vector<std::string> arguments{"--batch", "--jobs", std::to_string(state.range(0)), folder};
    std::string out;
    for (auto _ : state) {
        std::istringstream in;
        std::ostringstream lines;
        std::ostringstream summary;
        const int status = nonogram::cli::run_cli(arguments, in, lines, summary, "");
        if (status != 0) state.SkipWithError(summary.str().c_str());
        out = lines.str();
    }
    state.SetItemsProcessed(state.iterations() * puzzle_count);
    state.counters["unique"] = static_cast<double>(count_of(out, "\"verdict\":\"unique\""));
    state.counters["multiple"] = static_cast<double>(count_of(out, "\"verdict\":\"multiple\""));
    state.counters["line_solved"] = static_cast<double>(count_of(out, "\"line_solved\":true"));
}

void register_all() {
    const auto processors = static_cast<std::int64_t>(nonogram::complete::usable_processors());
    std::vector<std::int64_t> jobs{1};
    if (processors > 1) jobs.push_back(processors);
    for (const std::int64_t count : jobs) {
        benchmark::RegisterBenchmark("batch/random_25x25_d50_1000_puzzles/jobs", batch)
            ->Arg(count)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kSecond);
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
