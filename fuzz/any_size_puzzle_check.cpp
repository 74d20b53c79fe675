// The property checks of a .non text of any size through nonogram-solve's complete-solver modes.
#include "fuzz/surface_checks.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/solve_command.h"
#include "complete/puzzle.h"
#include "complete/solver.h"
#include "engine/puzzle_file.h"
#include "engine/puzzle_formats.h"
#include "fuzz/check_support.h"
#include "screens/kept_clues.h"
#include "screens/messages.h"
#include "screens/puzzle_import.h"
#include "support/brute_force.h"
#include "support/memory_platform.h"

namespace nonogram::fuzz {
namespace {

using complete::Cell;
using complete::Grid;
using Verdict = complete::SearchResult::Verdict;

// Every run gives up after this long: a fuzzed puzzle may be hard, and a run that gives up is
// still checked for what it prints, only not compared with the others.
constexpr std::string_view time_limit = "20";
// The same limit as time_limit, which is the text handed to --timeout; direct calls of the solver
// take a duration instead. Change the two together so that both kinds of run give up after the
// same time.
constexpr std::chrono::seconds search_time_limit{20};

// Puzzles up to this many cells a side are also solved by listing every arrangement.
constexpr std::int32_t brute_force_side = 5;

// A search backend of the complete solver, chosen by what it sets in the options. Every backend
// must reach the verdicts of every other.
struct SearchBackend {
    // Starts every fault that check_search reports, so that a failure names the backend that
    // produced it.
    std::string_view name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*choose)(complete::SearchOptions& options);
};

// Where CaDiCaL is not built in, its entry runs the builtin search again.
constexpr std::array<SearchBackend, 3> search_backends{{
    {"automatic", [](complete::SearchOptions& options) { options.backend = complete::Backend::Automatic; }},
    {"builtin", [](complete::SearchOptions& options) { options.backend = complete::Backend::Builtin; }},
    {"CaDiCaL", [](complete::SearchOptions& options) { options.backend = complete::Backend::Cadical; }},
}};

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a verdict is added; the return after it serves only values outside the enumeration.
const char* verdict_name(Verdict verdict) {
    switch (verdict) {
        case Verdict::None: return "none";
        case Verdict::Unique: return "unique";
        case Verdict::Multiple: return "multiple";
        case Verdict::Found: return "found";
        case Verdict::TimedOut: return "timed out";
    }
    return "?";
}

std::string shown(const Grid& grid) { return quoted(print_grid(grid)); }

// The grid of `height` lines from `lines[first]` on, each `width` characters of `digits` ('1'
// filled, '0' empty, '5' unknown); nothing when they are not that.
std::optional<Grid> grid_at(const std::vector<std::string>& lines, std::size_t first, const complete::Puzzle& puzzle,
                            std::string_view digits) {
    // Returns nothing rather than a fault text, so each caller words its own message. Lines after
    // the grid are not looked at: a caller that wants the output to end there compares the line
    // count itself.
    const auto height = static_cast<std::size_t>(puzzle.height());
    const auto width = static_cast<std::size_t>(puzzle.width());
    if (lines.size() < first + height) return std::nullopt;
    Grid grid(puzzle.width(), puzzle.height());
    for (std::size_t r = 0; r < height; ++r) {
        const std::string& line = lines[first + r];
        // Once a line passes this test, the last branch of the cell choice below can only mean
        // '5', and with the digits "01" no cell of the grid can be Unknown.
        if (line.size() != width || line.find_first_not_of(digits) != std::string::npos) return std::nullopt;
        for (std::size_t c = 0; c < width; ++c) {
            const Cell cell = line[c] == '1' ? Cell::Filled : line[c] == '0' ? Cell::Empty : Cell::Unknown;
            grid.set(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c), cell);
        }
    }
    return grid;
}

// The first cell that `known` settles otherwise than `solution`, as a fault; empty when none.
std::string settled_against(const Grid& known, const Grid& solution, std::string_view what) {
    // The loops run over the solution's sides, so `known` must be at least that large;
    // check_search compares the sizes before it calls this. A cell still Unknown in `known` is
    // never a fault, since leaving a cell open contradicts nothing.
    for (std::int32_t r = 0; r < solution.height(); ++r) {
        for (std::int32_t c = 0; c < solution.width(); ++c) {
            if (known.at(r, c) != Cell::Unknown && known.at(r, c) != solution.at(r, c)) {
                return std::string(what) + " settles cell (" + std::to_string(r + 1) + ", " + std::to_string(c + 1) +
                       ") against the solution " + shown(solution);
            }
        }
    }
    return "";
}

// What one run of a complete-solver mode printed, read back.
struct ModeRun {
    CliRun run;
    // Set when the run gave up. The verdict then keeps its initial None, which does not mean "no
    // solution", so test this flag before reading the verdict.
    bool timed_out = false;
    // Holds a value whenever read_line_run returned no fault, a contradiction or a time-out
    // included. The later checks dereference it on that ground.
    std::optional<Grid> grid;     // --line: the grid as far as it got
    Verdict verdict = Verdict::None;  // --full and --unique
    // One grid for a found or unique solution, two for multiple, and none after a contradiction or
    // a time-out, so loops over it pass over such runs by themselves.
    std::vector<Grid> solutions;  // --full and --unique
};

// Standard error of a run without --trace: nothing, or the one line its status calls for.
std::string check_messages(const CliRun& run, bool traced) {
    // Takes any exit status: one that is neither solved, contradiction nor time-out needs only a
    // message that ends in a line feed, and the read functions judge the status itself.
    const std::vector<std::string> messages = lines_of(run.err);
    if (run.status == cli::exit_solved) {
        if (!traced && !run.err.empty()) return "messages on a solve: " + quoted(run.err);
        return "";
    }
    if (messages.empty() || run.err.back() != '\n') return "no message for exit status " + std::to_string(run.status);
    // Only the last line is compared, because with --trace other lines may stand before it.
    // Without --trace the count test further down makes it the only line.
    if (run.status == cli::exit_contradiction && messages.back() != screens::impossible_message) {
        return "no contradiction message: " + quoted(messages.back());
    }
    if (run.status == cli::exit_timed_out && messages.back().find("time limit") == std::string::npos) {
        return "no time-out message: " + quoted(messages.back());
    }
    if (!traced && messages.size() != 1) return "more than one message: " + quoted(run.err);
    return "";
}

std::string read_line_run(const complete::Puzzle& puzzle, bool traced, ModeRun& mode) {
    // A reference into `mode`, so the fields set below sit beside the run they were read from.
    const CliRun& run = mode.run;
    if (run.status != cli::exit_solved && run.status != cli::exit_contradiction && run.status != cli::exit_timed_out) {
        return "exit status " + std::to_string(run.status) + ": " + quoted(run.err);
    }
    if (std::string fault = check_messages(run, traced); !fault.empty()) return fault;
    mode.timed_out = run.status == cli::exit_timed_out;
    const std::vector<std::string> lines = lines_of(run.out);
    // The grid is wanted for all three statuses, so a contradiction must print one too. The digit
    // '5' is allowed because line solving may stop with cells still unknown.
    mode.grid = grid_at(lines, 0, puzzle, "015");
    // The grid is tested first: once it is there the output held lines, so back() has a character
    // to look at. The exact line count rules out anything printed after the grid.
    if (!mode.grid || lines.size() != static_cast<std::size_t>(puzzle.height()) || run.out.back() != '\n') {
        return "standard output is not the grid: " + quoted(run.out);
    }
    return "";
}

// Every solution fits the clues; two are different.
std::string check_solutions(const complete::Puzzle& puzzle, const std::vector<Grid>& solutions) {
    for (const Grid& solution : solutions) {
        if (!complete::satisfies(puzzle, solution)) return "a solution breaks the clues: " + shown(solution);
    }
    // Two is the most that is ever passed in: --unique prints at most two grids and the direct
    // searches run with a limit of 2.
    if (solutions.size() == 2 && solutions[0] == solutions[1]) return "the two solutions are the same";
    return "";
}

// Sorts the run by exit status, since each status promises another standard output: known cells
// for a time-out, nothing for a contradiction, a finished grid for a solve.
std::string read_full_run(const complete::Puzzle& puzzle, ModeRun& mode) {
    const CliRun& run = mode.run;
    if (std::string fault = check_messages(run, false); !fault.empty()) return fault;
    const std::vector<std::string> lines = lines_of(run.out);
    if (run.status == cli::exit_timed_out) {
        mode.timed_out = true;
        // Only the shape of the partial grid is checked; it is not kept, and no later check
        // compares it with a solution.
        if (!grid_at(lines, 0, puzzle, "015") || lines.size() != static_cast<std::size_t>(puzzle.height())) {
            return "a time-out did not print the known cells: " + quoted(run.out);
        }
        return "";
    }
    if (run.status == cli::exit_contradiction) {
        if (!run.out.empty()) return "no solution, yet standard output holds " + quoted(run.out);
        mode.verdict = Verdict::None;
        return "";
    }
    if (run.status != cli::exit_solved) return "exit status " + std::to_string(run.status) + ": " + quoted(run.err);
    // Here '5' is not accepted: a solution has to settle every cell.
    const std::optional<Grid> solution = grid_at(lines, 0, puzzle, "01");
    if (!solution || lines.size() != static_cast<std::size_t>(puzzle.height())) {
        return "standard output is not a solution: " + quoted(run.out);
    }
    // Found says that a solution exists, not that it is the only one. That is why
    // check_modes_agree compares this verdict with --unique's only on whether it is None.
    mode.verdict = Verdict::Found;
    mode.solutions = {*solution};
    return check_solutions(puzzle, mode.solutions);
}

// Serves --unique with and without --trace: `traced` only loosens the check of standard error,
// while standard output must have the same form in both.
std::string read_unique_run(const complete::Puzzle& puzzle, bool traced, ModeRun& mode) {
    const CliRun& run = mode.run;
    if (std::string fault = check_messages(run, traced); !fault.empty()) return fault;
    const std::vector<std::string> lines = lines_of(run.out);
    const auto height = static_cast<std::size_t>(puzzle.height());
    if (run.status == cli::exit_timed_out) {
        mode.timed_out = true;
        if (!grid_at(lines, 0, puzzle, "015") || lines.size() != height) {
            return "a time-out did not print the known cells: " + quoted(run.out);
        }
        return "";
    }
    if (run.status != cli::exit_solved && run.status != cli::exit_contradiction) {
        return "exit status " + std::to_string(run.status) + ": " + quoted(run.err);
    }
    // front() on an empty vector is undefined, so a run that printed nothing yields an empty word
    // here and ends in the fault for a missing verdict.
    const std::string first = lines.empty() ? std::string() : lines.front();
    if (run.status == cli::exit_contradiction) {
        // Unlike --full, which prints nothing for a contradiction, this mode prints a verdict
        // word, and nothing else may follow it.
        if (run.out != "none\n") return "no solution, yet standard output holds " + quoted(run.out);
        mode.verdict = Verdict::None;
        return "";
    }
    // The line count belongs to the test: the word takes one line and the solution `height` more,
    // so for height 3 exactly 4 lines are accepted.
    if (first == "unique" && lines.size() == 1 + height) {
        mode.verdict = Verdict::Unique;
        mode.solutions = {grid_at(lines, 1, puzzle, "01").value_or(Grid())};
    } else if (first == "multiple" && lines.size() == 2 + 2 * height && lines[1 + height].empty()) {
        mode.verdict = Verdict::Multiple;
        // The word, a grid, an empty line and a second grid make 2 + 2 * height lines. For height
        // 3 that is 8: the word at index 0, the first grid at 1 to 3, the empty line at 4 and the
        // second grid from 5, which is 2 + height.
        mode.solutions = {grid_at(lines, 1, puzzle, "01").value_or(Grid()),
                          grid_at(lines, 2 + height, puzzle, "01").value_or(Grid())};
    } else {
        return "standard output is not a verdict and its solutions: " + quoted(run.out);
    }
    return check_solutions(puzzle, mode.solutions);
}

// The complete solver called directly with one backend, with or without probing: its verdict
// and solutions agree with --unique's, and its known cells hold in every solution.
std::string check_search(const complete::Puzzle& puzzle, const ModeRun& unique, const SearchBackend& backend,
                         bool probe) {
    // Put before every fault, for example "builtin with probing: ", as the same check runs for
    // each pair of backend and probing.
    const std::string where = std::string(backend.name) + (probe ? " with probing: " : " without probing: ");
    complete::SearchOptions options;
    // A second solution is all it takes to tell a multiple puzzle from a unique one, so the search
    // need not list more.
    options.solution_limit = 2;
    options.probe = probe;
    // Counted from now, so each search gets the whole limit however long the runs before it took.
    options.deadline = std::chrono::steady_clock::now() + search_time_limit;
    backend.choose(options);
    const complete::SearchResult result = complete::solve_complete(puzzle, options);
    // A search that gave up has no verdict to hold against --unique's, so it passes without
    // further checks.
    if (result.verdict == Verdict::TimedOut) return "";
    // The number of solutions each verdict must come with. Found has no place in a search for two
    // solutions: it falls through to 99, a count that the limit of 2 leaves out of reach, and so
    // ends as a fault.
    const std::size_t expected_count = result.verdict == Verdict::None       ? 0
                                       : result.verdict == Verdict::Unique   ? 1
                                       : result.verdict == Verdict::Multiple ? 2
                                                                             : 99;
    if (result.solutions.size() != expected_count) {
        return where + "verdict " + verdict_name(result.verdict) + " with " + std::to_string(result.solutions.size()) +
               " solutions";
    }
    if (std::string fault = check_solutions(puzzle, result.solutions); !fault.empty()) return where + fault;
    if (!unique.timed_out && result.verdict != unique.verdict) {
        return where + "verdict " + verdict_name(result.verdict) + ", --unique says " + verdict_name(unique.verdict);
    }
    // Solutions are compared only for a unique puzzle. When there are several, two searches may
    // rightly return different pairs.
    if (result.verdict == Verdict::Unique && !unique.timed_out && result.solutions != unique.solutions) {
        return where + "another unique solution than --unique's: " + shown(result.solutions.front());
    }
    // Has to precede the loop below, which reads the known grid at every coordinate of the
    // solution.
    if (result.known.width() != puzzle.width() || result.known.height() != puzzle.height()) {
        return where + "the known cells are not the puzzle's size";
    }
    for (const Grid& solution : result.solutions) {
        if (std::string fault = settled_against(result.known, solution, "the known grid"); !fault.empty()) {
            return where + fault;
        }
    }
    // Stronger than the loop above, which lets unknown cells pass: with a single solution every
    // cell is determined, so none may stay Unknown.
    if (result.verdict == Verdict::Unique && result.known != result.solutions.front()) {
        return where + "the known cells of a unique puzzle are not its solution";
    }
    return "";
}

// The complete solver called directly: verdicts with and without probing, on every backend.
std::string check_searches(const complete::Puzzle& puzzle, const ModeRun& unique) {
    for (const SearchBackend& backend : search_backends) {
        for (const bool probe : {false, true}) {
            if (std::string fault = check_search(puzzle, unique, backend, probe); !fault.empty()) return fault;
        }
    }
    return "";
}

// The five runs of nonogram-solve on one text.
struct ModeRuns {
    ModeRun line;         // --line
    ModeRun traced_line;  // --line --trace
    ModeRun full;         // --full
    ModeRun unique;       // --unique
    ModeRun probed;       // --unique --trace
};

ModeRuns run_modes(std::string_view input) {
    // Adds what the five runs share after the mode's own flags: the time limit, and "-" so that
    // the puzzle is read from standard input.
    const auto run = [&](std::vector<std::string> arguments) {
        // data() can stand in for a C string here only because time_limit views a whole literal,
        // which ends in a null character.
        for (const char* argument : {"--timeout", time_limit.data(), "-"}) arguments.emplace_back(argument);
        ModeRun mode;
        // The assets folder is meant not to exist: these modes have to work without combination
        // files, so one that came to depend on them would show up as a fault.
        mode.run = run_tool(std::move(arguments), input, "/nonexistent-assets");
        return mode;
    };
    ModeRuns runs;
    runs.line = run({"--line"});
    runs.traced_line = run({"--line", "--trace"});
    runs.full = run({"--full"});
    runs.unique = run({"--unique"});
    runs.probed = run({"--unique", "--trace"});
    return runs;
}

// A text the reader refuses: every mode says so in the reader's one line.
std::string check_refused(const ParseError& error, const ModeRuns& runs) {
    // "<stdin>:7: what", or "<stdin>: what" for something missing.
    const std::string line_part = error.file_line == 0 ? std::string() : ":" + std::to_string(error.file_line);
    const std::string expected = "<stdin>" + line_part + ": " + error.what + "\n";
    // All five runs must give the identical message, print nothing on standard output and exit
    // with the input error status; tracing adds no line, as nothing was solved.
    for (const ModeRun* mode : {&runs.line, &runs.traced_line, &runs.full, &runs.unique, &runs.probed}) {
        if (mode->run.status != cli::exit_input_error || !mode->run.out.empty() || mode->run.err != expected) {
            return "a text the reader refuses (" + quoted(error.message()) + ") gave exit status " +
                   std::to_string(mode->run.status) + " and " + quoted(mode->run.err);
        }
    }
    return "";
}

// What each mode printed reads back as its promises say.
std::string read_runs(const complete::Puzzle& puzzle, ModeRuns& runs) {
    // Besides checking, these calls fill in the grid, verdict and solutions of each run. The
    // comparisons between modes rely on that, so this function must come before them and return no
    // fault.
    if (std::string fault = read_line_run(puzzle, false, runs.line); !fault.empty()) return "--line: " + fault;
    if (std::string fault = read_line_run(puzzle, true, runs.traced_line); !fault.empty()) {
        return "--line --trace: " + fault;
    }
    if (std::string fault = read_full_run(puzzle, runs.full); !fault.empty()) return "--full: " + fault;
    if (std::string fault = read_unique_run(puzzle, false, runs.unique); !fault.empty()) return "--unique: " + fault;
    if (std::string fault = read_unique_run(puzzle, true, runs.probed); !fault.empty()) {
        return "--unique --trace: " + fault;
    }
    return "";
}

// Tracing neither changes what line solving reaches nor, though it probes, the verdict; --full
// finds a solution exactly when there is one, the unique one when it is unique.
std::string check_modes_agree(const ModeRuns& runs) {
    const ModeRun& line = runs.line;
    const ModeRun& traced_line = runs.traced_line;
    const ModeRun& full = runs.full;
    const ModeRun& unique = runs.unique;
    const ModeRun& probed = runs.probed;
    // A run that gave up may have stopped anywhere, so two runs are compared only when both
    // finished. The same guard stands before each comparison below.
    if (!line.timed_out && !traced_line.timed_out &&
        (line.run.status != traced_line.run.status || line.run.out != traced_line.run.out)) {
        return "--line --trace reached another grid than --line";
    }
    if (!unique.timed_out && !probed.timed_out) {
        if (unique.verdict != probed.verdict || unique.solutions.size() != probed.solutions.size()) {
            return std::string("--unique says ") + verdict_name(unique.verdict) + ", with probing " +
                   verdict_name(probed.verdict);
        }
        // For a multiple puzzle the pairs may differ, as probing can lead the search to other
        // solutions first; only the verdict and the count must match then.
        if (unique.verdict == Verdict::Unique && unique.solutions != probed.solutions) {
            return "--unique found another unique solution with probing";
        }
    }
    if (!full.timed_out && !unique.timed_out) {
        // Compares only whether a solution exists: Found against Multiple agrees, since neither is
        // None, while Found against None is a fault.
        if ((full.verdict == Verdict::None) != (unique.verdict == Verdict::None)) {
            return std::string("--full says ") + verdict_name(full.verdict) + ", --unique " +
                   verdict_name(unique.verdict);
        }
        if (unique.verdict == Verdict::Unique && full.solutions != unique.solutions) {
            return "--full found another solution than the unique one";
        }
    }
    return "";
}

// Line solving never settles a cell against a solution, and finds no contradiction in a
// puzzle that has one.
std::string check_line_keeps_solutions(const ModeRuns& runs) {
    // An unfinished line solve is left out altogether, even though its partial grid was read.
    if (runs.line.timed_out) return "";
    for (const ModeRun* mode : {&runs.full, &runs.unique, &runs.probed}) {
        for (const Grid& solution : mode->solutions) {
            // One solution from any mode is proof enough: each has already been checked against
            // the clues, so a contradiction from line solving cannot be right.
            if (runs.line.run.status == cli::exit_contradiction) {
                return "--line found a contradiction in a puzzle with a solution";
            }
            if (std::string fault = settled_against(*runs.line.grid, solution, "--line"); !fault.empty()) return fault;
        }
    }
    return "";
}

// Up to 5 x 5: the verdict and the line fixpoint of listing every arrangement.
std::string check_against_listing(const complete::Puzzle& puzzle, const ModeRuns& runs) {
    // Listing grows exponentially with the number of cells: 5 x 5 already has 2^25, about 33
    // million, ways to fill the grid. Both sides must be within the limit.
    if (puzzle.width() > brute_force_side || puzzle.height() > brute_force_side) return "";
    const ModeRun& unique = runs.unique;
    const ModeRun& line = runs.line;
    // At most two solutions are asked for, so a list of two stands for "two or more".
    const std::vector<Grid> listed = complete::testing::brute_force_solutions(puzzle, 2);
    const Verdict listed_verdict = listed.empty()        ? Verdict::None
                                   : listed.size() == 1 ? Verdict::Unique
                                                        : Verdict::Multiple;
    if (!unique.timed_out && unique.verdict != listed_verdict) {
        return std::string("--unique says ") + verdict_name(unique.verdict) + ", listing every arrangement " +
               verdict_name(listed_verdict);
    }
    if (!unique.timed_out && listed_verdict == Verdict::Unique && unique.solutions != listed) {
        return "--unique found another solution than listing every arrangement: " + shown(listed.front());
    }
    if (line.timed_out) return "";
    // No value means that some line was left without an arrangement, which --line must report as a
    // contradiction.
    const std::optional<Grid> fixpoint = complete::testing::brute_force_line_fixpoint(puzzle);
    if (!fixpoint) {
        if (line.run.status != cli::exit_contradiction) return "--line missed a line left without arrangements";
    } else if (line.run.status != cli::exit_solved || *line.grid != *fixpoint) {
        // The fixpoint may still hold unknown cells, and --line must then exit as solved all the
        // same: that status says that no contradiction was found, not that the grid is complete.
        return "--line reached " + quoted(line.run.out) + ", narrowing every line by listing gives " + shown(*fixpoint);
    }
    return "";
}

}  // namespace

namespace {

// The app's import of the same text: the reader's message for a text it refuses, the size
// message for a grid without a keypad screen, else the grid's kept clues, each one the keypad
// screen restores, in the clue notation of the labels.
std::string check_import(std::string_view input, const ParseOutcome& parsed) {
    screens::MemorySettings settings;
    const screens::ImportOutcome imported = screens::import_puzzle_text(input, settings);
    const auto* refusal = std::get_if<screens::ImportRefusal>(&imported);
    if (input.size() > screens::largest_import_bytes) {
        return refusal != nullptr && refusal->message == screens::import_too_long_message ? "" : "a long text imported";
    }
    if (const auto* error = std::get_if<ParseError>(&parsed)) {
        if (refusal == nullptr || refusal->message != screens::not_a_puzzle_message(*error))
            return "the import of a refused text does not say why";
        return "";
    }
    const Puzzle& read = std::get<Puzzle>(parsed);
    const std::optional<KeypadSize> size = KeypadSize::of(read.width, read.height);
    if (!size) {
        const std::string message = screens::puzzle_size_message(read.width, read.height);
        return refusal != nullptr && refusal->message == message ? "" : "a grid without a screen imported";
    }
    if (refusal != nullptr) return "a puzzle of " + size->size_text() + " refused: " + refusal->message;
    if (std::get<KeypadSize>(imported) != *size) return "the import opens another grid";
    const std::optional<std::string> kept = settings.get_text(size->kept_clues_key());
    const std::optional<screens::KeptClues> clues =
        kept ? screens::decode_kept_clues(*kept, size->width(), size->height()) : std::nullopt;
    if (!clues || clues->columns != clue_texts(read.columns) || clues->rows != clue_texts(read.rows)) {
        return "the kept clues are not the puzzle's";
    }
    for (const std::string& clue : clues->columns) {
        if (!screens::is_keypad_clue(clue, size->height())) return "a kept column clue the screen does not restore";
    }
    for (const std::string& clue : clues->rows) {
        if (!screens::is_keypad_clue(clue, size->width())) return "a kept row clue the screen does not restore";
    }
    return "";
}

// The text as nonogram-solve's modes read it: in the format its content tells, one puzzle, the
// first fault of any, or the refusal of a file of several.
ParseOutcome read_as_the_modes_do(std::string_view input) {
    std::variant<ReadPuzzles, ParseError> read = read_puzzles(input, SizeRule::AnySize);
    if (const auto* fault = std::get_if<ParseError>(&read)) return *fault;
    const ReadPuzzles& puzzles = std::get<ReadPuzzles>(read);
    for (const BundledPuzzle& each : puzzles.puzzles) {
        if (std::holds_alternative<ParseError>(each.outcome)) return each.outcome;
    }
    if (puzzles.puzzles.size() > 1) {
        return ParseError{0, std::to_string(puzzles.puzzles.size()) +
                                 " puzzles in one file: one is solved at a time (--batch checks each)"};
    }
    return puzzles.puzzles.front().outcome;
}

}  // namespace

std::string check_any_size_puzzle(std::string_view input) {
    // The app's import reads .non texts alone; the modes read every format.
    if (std::string fault = check_import(input, parse_puzzle(input, SizeRule::AnySize)); !fault.empty()) return fault;
    const ParseOutcome parsed = read_as_the_modes_do(input);
    ModeRuns runs = run_modes(input);
    if (const auto* error = std::get_if<ParseError>(&parsed)) return check_refused(*error, runs);

    const Puzzle& read = std::get<Puzzle>(parsed);
    // Colour puzzles are the reader targets' to check against a listing (puzzle_formats_check).
    if (is_multicolour(read)) return "";
    std::vector<complete::Clue> rows;
    std::vector<complete::Clue> columns;
    for (const PuzzleClue& clue : read.rows) rows.push_back(clue.blocks);
    for (const PuzzleClue& clue : read.columns) columns.push_back(clue.blocks);
    std::variant<complete::Puzzle, std::string> made = complete::Puzzle::make(std::move(rows), std::move(columns));
    if (const auto* fault = std::get_if<std::string>(&made)) {
        return "the complete solver refuses a puzzle the reader accepts: " + *fault;
    }
    const complete::Puzzle& puzzle = std::get<complete::Puzzle>(made);
    if (puzzle.width() != read.width || puzzle.height() != read.height) return "the puzzle's sides are not the file's";

    if (std::string fault = read_runs(puzzle, runs); !fault.empty()) return fault;
    if (std::string fault = check_modes_agree(runs); !fault.empty()) return fault;
    if (std::string fault = check_line_keeps_solutions(runs); !fault.empty()) return fault;
    if (std::string fault = check_searches(puzzle, runs.unique); !fault.empty()) return fault;
    return check_against_listing(puzzle, runs);
}

}  // namespace nonogram::fuzz
