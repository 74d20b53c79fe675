// The property checks of a text through one format's reader: faults in one line within the text,
// every puzzle within the readers' promises, written back in its own format and as .non and read
// back alike, and on small grids line logic that never contradicts a goal that fits.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "complete/colour_solver.h"
#include "complete/solver.h"
#include "engine/puzzle_formats.h"
#include "fuzz/check_support.h"
#include "fuzz/surface_checks.h"
#include "support/colour_brute_force.h"

namespace nonogram::fuzz {
namespace {

// Grids up to this many cells are solved by line logic against their goal: cheap on any input.
constexpr std::int64_t solved_cells = 100;

std::string check_fault(const ParseError& fault, std::string_view input) {
    const std::string message = fault.message();
    if (message.empty() || message.find_first_of("\n\r") != std::string::npos) {
        return "a fault is not one line: " + quoted(message);
    }
    const auto lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n') +
                                                std::count(input.begin(), input.end(), '\r') + 1);
    if (fault.file_line > lines)
        return "a fault names line " + std::to_string(fault.file_line) + " of a text of " + std::to_string(lines);
    return "";
}

// Colours of one puzzle matched one to one with those of another, as the two are walked alike: a
// format may number the colours in another order (the .non reader puts black first, then the
// letters), and the puzzle is the same.
class ColourMatch {
public:
    bool match(std::int32_t a, std::int32_t b) {
        const auto [there, fresh] = forward_.emplace(a, b);
        const auto [back, fresh_back] = backward_.emplace(b, a);
        return there->second == b && back->second == a;
    }

private:
    std::map<std::int32_t, std::int32_t> forward_;
    std::map<std::int32_t, std::int32_t> backward_;
};

bool same_lines(const std::vector<PuzzleClue>& x, const std::vector<PuzzleClue>& y, ColourMatch& colours) {
    if (x.size() != y.size()) return false;
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (x[k].blocks != y[k].blocks) return false;
        for (std::size_t i = 0; i < x[k].blocks.size(); ++i) {
            if (!colours.match(block_colour(x[k], i), block_colour(y[k], i))) return false;
        }
    }
    return true;
}

std::vector<std::int32_t> goal_cells(const Puzzle& puzzle) {
    return puzzle.goal && puzzle.goal->fault.empty() ? puzzle.goal->cells : std::vector<std::int32_t>{};
}

// The same clues, block by block, and the same goal when `with_goal`, the colours matched one to one.
bool same_puzzle(const Puzzle& a, const Puzzle& b, bool with_goal) {
    ColourMatch colours;
    if (a.width != b.width || a.height != b.height || block_colour_count(a) != block_colour_count(b)) return false;
    if (!same_lines(a.rows, b.rows, colours) || !same_lines(a.columns, b.columns, colours)) return false;
    if (!with_goal) return true;
    const std::vector<std::int32_t> goal_a = goal_cells(a);
    const std::vector<std::int32_t> goal_b = goal_cells(b);
    if (goal_a.size() != goal_b.size()) return false;
    if (!colours.match(0, 0)) return false;
    for (std::size_t i = 0; i < goal_a.size(); ++i) {
        if (!colours.match(goal_a[i], goal_b[i])) return false;
    }
    return true;
}

// Written in `format`, read back in it: the same puzzle, its goal kept where the format has one.
std::string check_written(const Puzzle& puzzle, PuzzleFormat format) {
    const WriteOutcome written = write_puzzle(puzzle, format);
    if (std::holds_alternative<WriteFault>(written)) {
        const bool may_refuse =
            format != PuzzleFormat::Non && format != PuzzleFormat::WebpbnXml && format != PuzzleFormat::Olsak;
        if (!may_refuse && block_colour_count(puzzle) <= 27) {
            return std::string(format_name(format)) +
                   " refused to write a puzzle: " + std::get<WriteFault>(written).what;
        }
        return "";
    }
    const std::string& text = std::get<std::string>(written);
    if (detect_format(text) != format)
        return std::string(format_name(format)) + " output is told as another format: " + quoted(text);
    const std::variant<ReadPuzzles, ParseError> back = read_puzzles(text, SizeRule::AnySize, format);
    const auto* read = std::get_if<ReadPuzzles>(&back);
    if (read == nullptr || read->puzzles.size() != 1 ||
        !std::holds_alternative<Puzzle>(read->puzzles.front().outcome)) {
        return std::string(format_name(format)) + " output is not read back: " + quoted(text);
    }
    const Puzzle& again = std::get<Puzzle>(read->puzzles.front().outcome);
    if (!same_puzzle(puzzle, again, false))
        return std::string(format_name(format)) + " output reads other clues: " + quoted(text);
    const bool keeps_goal =
        format == PuzzleFormat::Non || format == PuzzleFormat::WebpbnXml || format == PuzzleFormat::Pbm;
    if (keeps_goal && !same_puzzle(puzzle, again, true))
        return std::string(format_name(format)) + " output lost the goal";
    return "";
}

// Line logic keeps every colour of a goal that fits the clues.
std::string check_goal_kept(const Puzzle& puzzle) {
    if (!puzzle.goal || goal_mismatch(puzzle)) return "";
    if (static_cast<std::int64_t>(puzzle.width) * puzzle.height > solved_cells) return "";
    const std::vector<std::int32_t>& goal = puzzle.goal->cells;
    if (is_multicolour(puzzle)) {
        std::vector<complete::ColourClue> rows;
        std::vector<complete::ColourClue> columns;
        for (auto [from, to] : {std::pair{&puzzle.rows, &rows}, std::pair{&puzzle.columns, &columns}}) {
            for (const PuzzleClue& clue : *from) {
                complete::ColourClue blocks;
                for (std::size_t i = 0; i < clue.blocks.size(); ++i)
                    blocks.push_back({clue.blocks[i], block_colour(clue, i)});
                to->push_back(std::move(blocks));
            }
        }
        const auto made = complete::ColourPuzzle::make(std::move(rows), std::move(columns), block_colour_count(puzzle));
        const complete::ColourLineSolveResult lines =
            complete::solve_colour_by_lines(std::get<complete::ColourPuzzle>(made));
        if (lines.status != complete::LineSolveResult::Status::Fixpoint)
            return "line logic contradicts a goal that fits";
        for (std::size_t i = 0; i < goal.size(); ++i) {
            if ((lines.grid.cells()[i] & complete::colour_bit(goal[i])) == 0)
                return "line logic took the goal's colour from cell " + std::to_string(i);
        }
        return "";
    }
    std::vector<complete::Clue> rows;
    std::vector<complete::Clue> columns;
    for (const PuzzleClue& clue : puzzle.rows) rows.push_back(clue.blocks);
    for (const PuzzleClue& clue : puzzle.columns) columns.push_back(clue.blocks);
    const complete::LineSolveResult lines = complete::solve_by_lines(
        std::get<complete::Puzzle>(complete::Puzzle::make(std::move(rows), std::move(columns))));
    if (lines.status != complete::LineSolveResult::Status::Fixpoint) return "line logic contradicts a goal that fits";
    for (std::size_t i = 0; i < goal.size(); ++i) {
        const complete::Cell cell = lines.grid.cells()[i];
        if (cell != complete::Cell::Unknown && (cell == complete::Cell::Filled) != (goal[i] != 0)) {
            return "line logic settled cell " + std::to_string(i) + " against the goal";
        }
    }
    return "";
}

// Grids of up to this many cells a side are solved whole, on each search, against a listing of
// every arrangement: a colour puzzle read from any format exercises the colour solve too. A side,
// not an area: a line of 25 cells can have millions of arrangements, one of 5 a few dozen.
constexpr std::int32_t listed_side = 5;

complete::ColourPuzzle colour_puzzle_of(const Puzzle& puzzle) {
    std::vector<complete::ColourClue> rows;
    std::vector<complete::ColourClue> columns;
    for (auto [from, to] : {std::pair{&puzzle.rows, &rows}, std::pair{&puzzle.columns, &columns}}) {
        for (const PuzzleClue& clue : *from) {
            complete::ColourClue blocks;
            for (std::size_t i = 0; i < clue.blocks.size(); ++i)
                blocks.push_back({clue.blocks[i], block_colour(clue, i)});
            to->push_back(std::move(blocks));
        }
    }
    return std::get<complete::ColourPuzzle>(
        complete::ColourPuzzle::make(std::move(rows), std::move(columns), block_colour_count(puzzle)));
}

// The colour solve's verdict on each search, and the probing one, is the listing's; every
// solution fits.
std::string check_colour_solve(const Puzzle& puzzle) {
    if (!is_multicolour(puzzle) || puzzle.width > listed_side || puzzle.height > listed_side) return "";
    const complete::ColourPuzzle solved = colour_puzzle_of(puzzle);
    const std::size_t listed = complete::testing::brute_force_colour_solutions(solved, 2).size();
    std::vector<complete::Backend> backends{complete::Backend::Builtin};
    if (complete::cadical_available()) backends.push_back(complete::Backend::Cadical);
    for (const complete::Backend backend : backends) {
        for (const bool probe : {false, true}) {
            complete::ColourSearchOptions options;
            options.solution_limit = 2;
            options.backend = backend;
            options.probe = probe;
            const complete::ColourSearchResult result = complete::solve_colour(solved, options);
            if (result.solutions.size() != std::min<std::size_t>(listed, 2)) {
                return "the colour solve found " + std::to_string(result.solutions.size()) +
                       " solutions, the listing " + std::to_string(listed);
            }
            for (const complete::ColourGrid& solution : result.solutions) {
                if (!complete::satisfies(solved, solution)) return "a colour solution does not fit its clues";
            }
        }
    }
    return "";
}

std::string check_puzzle(const Puzzle& puzzle, PuzzleFormat format) {
    if (std::optional<ParseError> bad = check_puzzle(puzzle, SizeRule::AnySize))
        return "a puzzle read breaks the readers' promises: " + bad->message();
    if (std::string fault = check_written(puzzle, format); !fault.empty()) return fault;
    if (format != PuzzleFormat::Non) {
        if (std::string fault = check_written(puzzle, PuzzleFormat::Non); !fault.empty()) return fault;
    }
    if (std::string fault = check_goal_kept(puzzle); !fault.empty()) return fault;
    return check_colour_solve(puzzle);
}

}  // namespace

std::string check_puzzle_format(PuzzleFormat format, std::string_view input) {
    (void)detect_format(input);
    const std::variant<ReadPuzzles, ParseError> read = read_puzzles(input, SizeRule::AnySize, format);
    if (const ParseError* fault = std::get_if<ParseError>(&read)) return check_fault(*fault, input);
    for (const BundledPuzzle& each : std::get<ReadPuzzles>(read).puzzles) {
        std::string fault = std::holds_alternative<ParseError>(each.outcome)
                                ? check_fault(std::get<ParseError>(each.outcome), input)
                                : check_puzzle(std::get<Puzzle>(each.outcome), format);
        if (!fault.empty()) return fault;
    }
    return "";
}

std::string check_clue_list(std::string_view input) {
    if (input.empty()) return "";
    constexpr PuzzleFormat formats[] = {PuzzleFormat::Mk, PuzzleFormat::Nin, PuzzleFormat::Cwd};
    return check_puzzle_format(formats[static_cast<unsigned char>(input.front()) % 3], input.substr(1));
}

}  // namespace nonogram::fuzz
