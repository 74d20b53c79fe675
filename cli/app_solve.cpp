// The app's solver run from the command line: the assets folder, the solve, and a failed load
// traced back to the line of the puzzle file that gave the clue.
#include "cli/app_solve.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <variant>
#include <vector>

#include "cli/picture.h"
#include "cli/solve_status.h"
#include "engine/assets.h"
#include "engine/shown_name.h"
#include "engine/size_table.h"
#include "engine/solver.h"

namespace nonogram::cli {
namespace {

// The engine's account of a failed load, with the line of the file that gave the clue and the
// combination file the engine looked for.
std::string load_error_text(const Input& input, const Puzzle& puzzle, const LineLoadError& error) {
    const std::vector<PuzzleClue>& clues = error.kind == LineKind::Row ? puzzle.rows : puzzle.columns;
    const auto index = static_cast<std::size_t>(error.number - 1);
    const std::size_t file_line = index < clues.size() ? clues[index].file_line : 0;
    std::string text = located(input, file_line) + ": " + error.message();
    if (error.failure.path.empty()) return text;
    const std::string path = shown_name(error.failure.path);
    text += error.failure.kind == LoadFailureKind::UnreadableFile ? " (" + path + " is missing)" : " (" + path + ")";
    return text;
}

}  // namespace

int run_app_solver(const Options& options, const Input& input, const Puzzle& puzzle, const std::string& assets_folder,
                   std::ostream& out, std::ostream& err) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(assets_folder, ignored)) {
        err << program_name << ": no assets folder at " << shown_name(assets_folder)
            << " (build the combination files, or give --assets DIR)\n";
        return exit_input_error;
    }

    // The parser lets through only squares of the size table's sizes.
    const std::optional<SizeVariant> variant =
        puzzle.width == puzzle.height ? keypad_variant_for_size(puzzle.width) : std::nullopt;
    if (!variant) {
        err << located(input, 0) << ": no solver for a grid of " << puzzle.width << '\n';
        return exit_input_error;
    }
    const FilesystemAssets assets(assets_folder, /*generated_files=*/true);
    AppSolver solver(*variant, assets, LoadMode::LineByLine);
    const std::vector<std::string> row_clues = clue_texts(puzzle.rows);
    const std::vector<std::string> column_clues = clue_texts(puzzle.columns);
    SolveOutcome solved = solver.solve(row_clues, column_clues);
    if (const LineLoadError* failure = std::get_if<LineLoadError>(&solved)) {
        err << load_error_text(input, puzzle, *failure) << '\n';
        return exit_input_error;
    }
    const SolvedGrid& result = std::get<SolvedGrid>(solved);

    // Flushed before anything goes to `err`, so that a failed write (which throws) is all it says.
    out << (options.picture ? draw_picture(puzzle, result.printed_grid) : result.printed_grid) << std::flush;
    if (options.stats) {
        err << "final total: " << result.total << " combinations after " << result.passes
            << (result.passes == 1 ? " pass\n" : " passes\n");
    }
    if (result.total == 0) {
        err << impossible_message << '\n';
        return exit_contradiction;
    }
    return exit_solved;
}

}  // namespace nonogram::cli
