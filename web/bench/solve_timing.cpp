// Times the engine's solve of one puzzle, natively or as WebAssembly under node, over the
// combination files made in memory: bench.mjs runs both builds on the same puzzles.
// Usage: solve_timing REPETITIONS N ROW_1 .. ROW_N COLUMN_1 .. COLUMN_N (clue texts "3.1.2")
// Prints: <median µs> <fastest µs> <generation ms> <result string>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include "engine/size_table.h"
#include "engine/solver.h"
#include "library/memory_files.h"

namespace {

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

int run(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: solve_timing REPETITIONS N ROWS... COLUMNS...\n");
        return 2;
    }
    const int repetitions = std::atoi(argv[1]);
    const int n = std::atoi(argv[2]);
    const std::optional<nonogram::SizeVariant> variant = nonogram::keypad_variant_for_size(n);
    if (!variant || repetitions < 1 || argc != 3 + 2 * n) {
        std::fprintf(stderr, "solve_timing: N must be 8, 10, 12 or 15, followed by 2N clues\n");
        return 2;
    }
    const std::vector<std::string> rows(argv + 3, argv + 3 + n);
    const std::vector<std::string> columns(argv + 3 + n, argv + 3 + 2 * n);

    const auto generation_start = std::chrono::steady_clock::now();
    auto generated = nonogram::library::GeneratedAssets::generate(nonogram::combination_widths);
    const double generation_us = since(generation_start);
    if (auto* error = std::get_if<nonogram::library::GeneratorError>(&generated)) {
        std::fprintf(stderr, "solve_timing: %s\n", error->message().c_str());
        return 1;
    }
    const auto& assets = std::get<nonogram::library::GeneratedAssets>(generated);

    std::vector<double> times;
    std::string result;
    for (int i = 0; i < repetitions; ++i) {
        nonogram::AppSolver solver(*variant, assets, nonogram::LoadMode::LineByLine);
        const auto start = std::chrono::steady_clock::now();
        nonogram::SolveOutcome outcome = solver.solve(rows, columns);
        times.push_back(since(start));
        if (auto* error = std::get_if<nonogram::LineLoadError>(&outcome)) {
            std::fprintf(stderr, "solve_timing: %s\n", error->message().c_str());
            return 1;
        }
        result = std::get<nonogram::SolvedGrid>(outcome).result_string;
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f %.1f %.1f %s\n", times[times.size() / 2], times.front(), generation_us / 1000.0, result.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        // Only memory can run out here: the copies of the clues, the times, the combination files.
        std::fprintf(stderr, "solve_timing: %s\n", error.what());
        return 1;
    }
}
