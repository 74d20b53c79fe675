// Timing of the engine on 15 x 15 puzzles: the whole solve with its 30 file loads from the
// generated assets folder, the solve alone with every file already in memory, and the 30 loads
// alone from memory (what checking a file's content costs).
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "support/pictures.h"
#include "engine/assets.h"
#include "engine/size_table.h"
#include "engine/solver.h"

namespace {

using nonogram::AssetReader;
using nonogram::FilesystemAssets;
using nonogram::LoadMode;
using nonogram::AppSolver;

struct Puzzle {
    std::string name;
    std::vector<std::string> rows;
    std::vector<std::string> columns;
};

Puzzle from_picture(std::string name, const std::vector<std::string>& picture) {
    nonogram::testing::PictureClues clues = nonogram::testing::clues_of_picture(picture);
    return Puzzle{std::move(name), std::move(clues.rows), std::move(clues.columns)};
}

// A random 15 x 15 picture: each cell filled with the given chance in percent.
Puzzle random_puzzle(std::uint32_t seed, std::uint32_t percent) {
    std::mt19937 random(seed);
    std::vector<std::string> picture(15, std::string(15, '0'));
    for (std::string& row : picture) {
        for (char& cell : row) cell = random() % 100 < percent ? '1' : '0';
    }
    return from_picture("random_" + std::to_string(seed) + "_" + std::to_string(percent), picture);
}

// A cup with a handle and steam, solved completely by line logic in five passes.
const std::vector<std::string> cup_15{
    "000100100100000", "001001001000000", "000100100100000", "000000000000000", "011111111111000",
    "011111111111110", "011111111110011", "011111111110011", "011111111110011", "001111111100110",
    "001111111111100", "000111111110000", "000011111100000", "111111111111111", "011111111111110",
};

std::vector<Puzzle> puzzles() {
    return {from_picture("cup", cup_15), random_puzzle(1, 50), random_puzzle(2, 60), random_puzzle(3, 40),
            random_puzzle(4, 70), random_puzzle(5, 30)};
}

// Every file the solves ask for, read once from disk and then served from memory.
class PreloadedAssets final : public AssetReader {
public:
    /// `generated_files`: what `holds_generated_files` answers, as the app's and the CLI's readers do.
    explicit PreloadedAssets(const AssetReader& source, bool generated_files = false)
        : source_(&source), generated_files_(generated_files) {}

    void preload(const Puzzle& puzzle, LoadMode mode) {
        AppSolver loader(nonogram::Resolution_x15, *this, mode);
        recording_ = true;
        (void)loader.solve(puzzle.rows, puzzle.columns);
        recording_ = false;
    }

    [[nodiscard]] std::string folder() const override { return source_->folder(); }
    [[nodiscard]] nonogram::AssetText read_whole(const std::string& path, std::size_t max_bytes) const override {
        const std::string* text = find(path, max_bytes);
        if (text == nullptr) return nonogram::AssetFault{nonogram::AssetFaultKind::Missing, {}};
        return nonogram::serve_whole(*text, max_bytes);
    }
    [[nodiscard]] std::optional<nonogram::AssetFault> read_lines(
        const std::string& path, std::size_t max_bytes,
        const std::function<void(std::string_view)>& on_line) const override {
        const std::string* text = find(path, max_bytes);
        if (text == nullptr) return nonogram::AssetFault{nonogram::AssetFaultKind::Missing, {}};
        return nonogram::serve_lines(*text, max_bytes, on_line);
    }
    [[nodiscard]] bool holds_generated_files() const override { return generated_files_; }

private:
    const std::string* find(const std::string& path, std::size_t max_bytes) const {
        auto found = files_.find(path);
        if (found == files_.end() && recording_) {
            nonogram::AssetText text = nonogram::read_file(path, max_bytes);
            std::string* read = std::get_if<std::string>(&text);
            if (read == nullptr) return nullptr;
            found = files_.emplace(path, std::move(*read)).first;
        }
        return found == files_.end() ? nullptr : &found->second;
    }

    const AssetReader* source_;
    bool generated_files_;
    bool recording_ = false;
    mutable std::map<std::string, std::string> files_;
};

void run_solves(benchmark::State& state, const AssetReader& assets, const Puzzle& puzzle, LoadMode mode) {
    AppSolver solver(nonogram::Resolution_x15, assets, mode);
    std::int32_t passes = 0;
    for (auto _ : state) {
        nonogram::SolveOutcome outcome = solver.solve(puzzle.rows, puzzle.columns);
        if (const auto* error = std::get_if<nonogram::LineLoadError>(&outcome)) {
            state.SkipWithError(error->message().c_str());
            return;
        }
        passes = std::get<nonogram::SolvedGrid>(outcome).passes;
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["passes"] = passes;
}

// The 30 loads of one solve and nothing else.
void run_loads(benchmark::State& state, const AssetReader& assets, const Puzzle& puzzle, LoadMode mode) {
    const AppSolver solver(nonogram::Resolution_x15, assets, mode);
    std::string set;
    std::int32_t count = 0;
    for (auto _ : state) {
        for (const std::vector<std::string>* clues : {&puzzle.rows, &puzzle.columns}) {
            for (const std::string& clue : *clues) {
                if (const std::optional<nonogram::LoadFailure> failure = solver.Lecteur_de_combinaison(clue, set, count)) {
                    state.SkipWithError(("cannot load " + clue + ": " + failure->detail).c_str());
                    return;
                }
                benchmark::DoNotOptimize(set.data());
            }
        }
    }
}

const char* mode_name(LoadMode mode) { return mode == LoadMode::WholeText ? "whole_text" : "line_by_line"; }

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    static const FilesystemAssets disk(NONOGRAM_ASSETS_DIR);
    static const std::vector<Puzzle> all = puzzles();
    static std::vector<std::unique_ptr<PreloadedAssets>> preloaded;
    for (const Puzzle& puzzle : all) {
        for (LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) {
            std::string whole = "WholeSolve15/" + puzzle.name + "/" + mode_name(mode);
            benchmark::RegisterBenchmark(whole.c_str(), [&puzzle, mode](benchmark::State& state) {
                run_solves(state, disk, puzzle, mode);
            })->Unit(benchmark::kMicrosecond);
        }
        auto& memory = preloaded.emplace_back(std::make_unique<PreloadedAssets>(disk));
        memory->preload(puzzle, LoadMode::LineByLine);
        std::string alone = "SolveOnly15/" + puzzle.name;
        benchmark::RegisterBenchmark(alone.c_str(), [&puzzle, assets = memory.get()](benchmark::State& state) {
            run_solves(state, *assets, puzzle, LoadMode::LineByLine);
        })->Unit(benchmark::kMicrosecond);
        for (const bool complete : {false, true}) {
            auto& files = preloaded.emplace_back(std::make_unique<PreloadedAssets>(disk, complete));
            files->preload(puzzle, LoadMode::LineByLine);
            for (LoadMode mode : {LoadMode::LineByLine, LoadMode::WholeText}) {
                std::string loads = "LoadOnly15/" + puzzle.name + "/" + mode_name(mode) + (complete ? "/complete" : "/any");
                benchmark::RegisterBenchmark(loads.c_str(), [&puzzle, mode, assets = files.get()](benchmark::State& state) {
                    run_loads(state, *assets, puzzle, mode);
                })->Unit(benchmark::kMicrosecond);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
