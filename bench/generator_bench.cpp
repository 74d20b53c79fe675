// Timing of the combination generator: the whole asset step, and buffered writing against one
// append per line, the write pattern the generator avoids.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "support/temp_folder.h"
#include "engine/combination_file.h"
#include "engine/size_table.h"
#include "library/file_system.h"
#include "library/generator.h"

namespace {

using nonogram::library::CombinationGenerator;
using nonogram::library::DiskFileSystem;
using nonogram::library::GeneratorError;
using nonogram::library::join_path;

// The benchmarks write into a fresh temporary folder, removed afterwards.
using ScratchFolder = nonogram::testing::TempFolder;

// The width must be a size in the table: the found iterator is dereferenced with no test for the
// end. The reference returned points into the table itself.
const nonogram::SizeVariant& variant_of(std::int64_t width) {
    return *std::find_if(nonogram::size_variants.begin(), nonogram::size_variants.end(),
                         [&](const nonogram::SizeVariant& v) { return v.size == width; });
}

// The whole build step: every width, master list to copied assets.
void BM_AssetGeneration(benchmark::State& state) {
    // Both folders outlive the timed loop, so from the second iteration on the generator works in
    // folders already used by the first.
    ScratchFolder work;
    ScratchFolder assets;
    DiskFileSystem files;
    for (auto _ : state) {
        for (std::int32_t width : nonogram::combination_widths) {
            // The generator is built inside the loop, so its construction counts in the time. The
            // lookup result is dereferenced at once, which needs a keypad variant for each of the
            // combination widths.
            CombinationGenerator generator(files, work.str(), *nonogram::keypad_variant_for_size(width));
            auto outcome = generator.generate_into(assets.str());
            if (std::holds_alternative<GeneratorError>(outcome)) {
                // The return is needed because SkipWithError only marks the run as failed and does
                // not leave a range-based loop.
                state.SkipWithError(std::get<GeneratorError>(outcome).message().c_str());
                return;
            }
        }
    }
}
BENCHMARK(BM_AssetGeneration)->Unit(benchmark::kMillisecond);

void BM_MasterList(benchmark::State& state) {
    ScratchFolder work;
    DiskFileSystem files;
    // Built before the loop, so that only the writing of the list is timed; the benchmark's
    // argument is the width.
    CombinationGenerator generator(files, work.str(), variant_of(state.range(0)));
    for (auto _ : state) {
        if (auto error = generator.Creer_la_liste_de_toute_les_combi()) state.SkipWithError(error->message().c_str());
    }
}
BENCHMARK(BM_MasterList)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond);

// The same master list written with one open, append and close per line.
void BM_MasterListOneAppendPerLine(benchmark::State& state) {
    ScratchFolder work;
    DiskFileSystem files;
    const auto width = static_cast<std::size_t>(state.range(0));
    const std::string path = join_path(work.str(), "ensemble_combinaisons.txt");
    for (auto _ : state) {
        (void)files.create_empty(path);
        // One buffer serves every line: the newline stays at index width, and the loop below
        // overwrites only the digits before it.
        std::string line(width + 1, '0');
        line[width] = '\n';
        // Every value of width bits is one line, so width 8 makes 256 appends and width 15 makes
        // 32768.
        for (std::size_t v = 0; v < (std::size_t{1} << width); ++v) {
            // The highest bit goes first: at width 8, v = 5 gives 00000101.
            for (std::size_t p = 0; p < width; ++p) line[p] = ((v >> (width - 1 - p)) & 1U) != 0 ? '1' : '0';
            (void)files.append(path, line);
        }
    }
}
BENCHMARK(BM_MasterListOneAppendPerLine)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_Split(benchmark::State& state) {
    ScratchFolder work;
    DiskFileSystem files;
    // The two steps that come before the split run once, ahead of the loop, so the figure covers
    // the split alone.
    CombinationGenerator generator(files, work.str(), variant_of(state.range(0)));
    (void)generator.Creer_la_liste_de_toute_les_combi();
    (void)generator.prepare_splitter_input();
    for (auto _ : state) {
        auto outcome = generator.Creation_des_sous_fichiers();
        if (std::holds_alternative<GeneratorError>(outcome)) {
            state.SkipWithError(std::get<GeneratorError>(outcome).message().c_str());
        }
    }
}
BENCHMARK(BM_Split)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond);

// The splitter's writes done per line: test for the file, create it when absent, append the line.
void BM_SplitOneAppendPerLine(benchmark::State& state) {
    ScratchFolder work;
    DiskFileSystem files;
    CombinationGenerator generator(files, work.str(), variant_of(state.range(0)));
    (void)generator.Creer_la_liste_de_toute_les_combi();
    (void)generator.prepare_splitter_input();
    const std::string folder = generator.subfolder_path();
    const auto width = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        // Clearing the folder is kept out of the time. It makes each iteration start without the
        // sub-files, so the creation branch below is taken again; the input is prepared after the
        // removal because the timed part reads it.
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        (void)generator.prepare_splitter_input();
        state.ResumeTiming();
        (void)files.read_lines(generator.splitter_input_path(), [&](std::string_view line) {
            // Lines with the same clue key get the same path, so each key's file is created at its
            // first line and only appended to afterwards.
            const std::string path = join_path(
                folder, nonogram::combination_file_name(generator.width(),
                                                         nonogram::clue_key_from_combination(line, width)));
            if (!files.exists(path)) (void)files.create_empty(path);
            std::string text(line);
            text += '\n';
            (void)files.append(path, text);
        });
    }
}
BENCHMARK(BM_SplitOneAppendPerLine)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

// The registrations above run during static initialisation, before this main reads the flags, so
// --benchmark_filter can choose among them.
BENCHMARK_MAIN();
