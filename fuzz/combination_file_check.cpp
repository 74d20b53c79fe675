// The property checks of the bytes of one combination file, read both ways and solved.
#include "fuzz/surface_checks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/combination_file.h"
#include "engine/size_table.h"
#include "engine/solver.h"
#include "fuzz/asset_readers.h"
#include "fuzz/check_support.h"

namespace nonogram::fuzz {
namespace {

// Compares the three forms in which a solve gives its grid: printed, flat and by cell. It judges
// their form and agreement, not whether the cells answer the clues.
std::string check_solved(const SolvedGrid& solved, std::int32_t n) {
    // This has to come first: it proves there are n * n codes besides the line feeds, which the
    // indexing into flat below relies on.
    if (!is_printed_grid(solved.printed_grid, n)) return "the printed grid is malformed";
    std::string flat = solved.printed_grid;
    std::erase(flat, '\n');
    if (solved.result_string != flat) return "the result string is not the printed grid without line feeds";
    for (std::int32_t row = 0; row < n; ++row) {
        for (std::int32_t column = 0; column < n; ++column) {
            const char printed =
                flat[static_cast<std::size_t>(row) * static_cast<std::size_t>(n) + static_cast<std::size_t>(column)];
            // The cell grid holds numbers and the print holds digits, so '5' is compared as 5.
            if (solved.grid.at(row, column) != printed - '0') return "the cell grid differs from the printed grid";
        }
    }
    if (solved.total < 0) return "negative total " + std::to_string(solved.total);
    if (solved.passes < 1 || solved.passes > max_passes) return std::to_string(solved.passes) + " passes";
    return "";
}

std::string same_solve(const SolveOutcome& a, const SolveOutcome& b) {
    // Once both hold the same alternative, the std::get calls on b below cannot throw.
    if (a.index() != b.index()) return "one solve failed, the other did not";
    if (const auto* error = std::get_if<LineLoadError>(&a)) {
        return error->message() == std::get<LineLoadError>(b).message() ? "" : "the two solves failed differently";
    }
    const auto& x = std::get<SolvedGrid>(a);
    const auto& y = std::get<SolvedGrid>(b);
    if (x.printed_grid != y.printed_grid || x.total != y.total || x.passes != y.passes) {
        return "a reused solver solved otherwise than a fresh one";
    }
    return "";
}

// A file in the format: arrangements of its clue in ascending order, each ended by one line feed.
bool is_well_formed(const std::string& content, const std::vector<std::string>& lines, std::int32_t n,
                    const std::vector<std::int64_t>& clue_blocks) {
    // The last line feed is checked on the content because lines_of gives the same lines with or
    // without it. The test for emptiness matters too: an empty file has no lines, and the loop
    // would find nothing wrong with it.
    bool well_formed = !content.empty() && content.back() == '\n';
    for (std::size_t i = 0; well_formed && i < lines.size(); ++i) {
        // The strict comparison refuses a repeated line as well as a descending one. Nothing here
        // counts the lines, so a file holding only some of the clue's arrangements is still
        // well-formed.
        well_formed = is_cells(lines[i], n) && runs_of(lines[i]) == clue_blocks && (i == 0 || lines[i - 1] < lines[i]);
    }
    return well_formed;
}

// One loading mode: a well-formed file is read as it stands, anything else refused as damaged,
// and what is accepted is arrangements of the clue, each after the one before.
std::string check_load(const SizeVariant& variant, const AssetReader& served, LoadMode mode, bool well_formed,
                       const std::vector<std::string>& lines, const std::vector<std::int64_t>& clue_blocks,
                       Load& loaded) {
    if (std::string fault = load(variant, served, mode, served_clue, loaded); !fault.empty()) return fault;
    // The path is served and the clue is fixed, so a missing file or a bad character cannot be the
    // reason; only the content can.
    if (loaded.failure && loaded.failure->kind != LoadFailureKind::DamagedFile) {
        return "a file that exists was not reported as damaged";
    }
    // The demand runs one way: a file that is not well-formed may still be accepted, as long as
    // the items read from it pass the loop below.
    if (well_formed && (loaded.failure || loaded.items != lines)) return "a well-formed file was not read as it stands";
    const std::vector<std::string>& items = loaded.items;
    for (std::size_t i = 0; !loaded.failure && i < items.size(); ++i) {
        if (runs_of(items[i]) != clue_blocks) return "the loader accepted " + items[i] + ", which does not fit";
        if (i > 0 && !(items[i - 1] < items[i])) return "the loader accepted lines out of order";
    }
    return "";
}

// One loading mode's solve of a puzzle whose line `number` of `kind` reads the served file: it
// fails exactly when the load does, naming that line and its clue, and a solver that solved
// something else first gives the same outcome.
std::string check_solve(const SizeVariant& variant, const AssetReader& served, LoadMode mode, const Load& loaded,
                        LineKind kind, std::int32_t number) {
    const std::int32_t n = variant.size;
    // Every line gets the clue "1", then the chosen one is given the served clue. Line numbers
    // start at 1, hence the subtraction when indexing.
    std::vector<std::string> rows(static_cast<std::size_t>(n), "1");
    std::vector<std::string> columns(static_cast<std::size_t>(n), "1");
    (kind == LineKind::Row ? rows : columns)[static_cast<std::size_t>(number - 1)] = served_clue;
    AppSolver fresh(variant, served, mode);
    const SolveOutcome outcome = fresh.solve(rows, columns);
    if (const auto* error = std::get_if<LineLoadError>(&outcome)) {
        // Together with the opposite test in the else branch, this ties the solve to the load made
        // earlier in the same mode: both fail or neither does.
        if (!loaded.failure) return "the solve failed on a file the loader accepts";
        if (error->kind != kind || error->number != number || error->clue_text != served_clue ||
            error->failure.kind != LoadFailureKind::DamagedFile) {
            return "the solve blamed another line: " + error->message();
        }
        const std::string message = error->message();
        if (message.find(line_name(kind, number)) == std::string::npos ||
            message.find("\"" + std::string(served_clue) + "\"") == std::string::npos) {
            return "the message names neither the line nor its clue: " + message;
        }
    } else {
        if (loaded.failure) return "the solve read a file the loader refuses";
        if (std::string fault = check_solved(std::get<SolvedGrid>(outcome), n); !fault.empty()) return fault;
    }
    // The first solve's result is dropped; it is run only to leave state behind in the solver. If
    // any of that reached the second solve, the outcome would differ from the fresh solver's.
    AppSolver reused(variant, served, mode);
    const std::vector<std::string> others(static_cast<std::size_t>(n), "1");
    (void)reused.solve(others, others);
    return same_solve(outcome, reused.solve(rows, columns));
}

}  // namespace

// The first byte picks the puzzle and the rest is the file's content. Bits 0 and 1 choose the
// size, bit 2 row or column, and the upper five bits the line, taken modulo n. Byte 13, for
// example, gives the second size, a column, and (1 % n) + 1 = 2, so column 2. An input of one byte
// is still checked, as an empty file.
std::string check_combination_file(std::string_view input, const AssetReader& assets) {
    if (input.empty()) return "";
    const auto selector = static_cast<unsigned char>(input[0]);
    const SizeVariant& variant = keypad_variants[selector & 3U];
    const std::int32_t n = variant.size;
    const LineKind kind = (selector & 4U) != 0 ? LineKind::Column : LineKind::Row;
    const std::int32_t number = static_cast<std::int32_t>((selector >> 3U) % static_cast<unsigned>(n)) + 1;
    const std::string content(input.substr(1));
    // The path is built from the folder of assets, which served reports as its own, so that it
    // matches the path looked up for this clue.
    const std::string path = combination_file_path(assets.folder(), n, clue_key_from_text(served_clue));
    const OneFileAssets served(assets, path, content);

    const std::vector<std::string> lines = lines_of(content);
    const std::vector<std::int64_t> clue_blocks = canonical_blocks(served_clue).value_or(std::vector<std::int64_t>{});
    const bool well_formed = is_well_formed(content, lines, n, clue_blocks);
    Load loads[2];
    const LoadMode modes[2] = {LoadMode::LineByLine, LoadMode::WholeText};
    for (int m = 0; m < 2; ++m) {
        if (std::string fault = check_load(variant, served, modes[m], well_formed, lines, clue_blocks, loads[m]);
            !fault.empty()) {
            return at_size(n, fault);
        }
    }
    // On a damaged file one mode may refuse what the other accepts; only when both accept it must
    // they have read the same items.
    if (!loads[0].failure && !loads[1].failure && loads[0].items != loads[1].items) {
        return at_size(n, "both modes accept the file but read different combinations");
    }
    // The solves come after both loads because each takes its own mode's load as the expected
    // result.
    for (int m = 0; m < 2; ++m) {
        if (std::string fault = check_solve(variant, served, modes[m], loads[m], kind, number); !fault.empty()) {
            return at_size(n, fault);
        }
    }
    return "";
}

}  // namespace nonogram::fuzz
