// nonogram-solve's run: option parsing, puzzle input, the engine solve or the complete solver's,
// and the two output forms.
#include "cli/solve_command.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

#include "complete/solver.h"
#include "engine/assets.h"
#include "engine/combination_file.h"
#include "engine/size_table.h"
#include "engine/solver.h"

namespace nonogram::cli {
namespace {

constexpr std::string_view program = "nonogram-solve";
constexpr std::string_view stdin_name = "<stdin>";

// Which solver runs: the app engine (squares of the combination files' sizes), or the complete
// solver's line fixpoint, whole solve or solution count (any size).
enum class Mode { App, Line, Full, Unique };

// --timeout beyond this many seconds is refused: it keeps the conversion to clock ticks in range.
constexpr double longest_timeout_seconds = 1e6;

struct Options {
    bool help = false;
    bool picture = false;
    bool stats = false;
    bool trace = false;
    Mode mode = Mode::App;
    std::optional<double> timeout_seconds;
    std::optional<std::string> assets;
    std::optional<std::string> input;  // a path, or "-" for standard input
};

// The value of an option given as "--name VALUE" or "--name=VALUE", or nothing when `argument`
// is not that option; `complaint` is set when the value is missing.
std::optional<std::string> option_value(std::span<const std::string> arguments, std::size_t& i, std::string_view name,
                                        std::string& complaint) {
    const std::string& argument = arguments[i];
    const std::string with_equals = std::string(name) + "=";
    if (argument.starts_with(with_equals)) return argument.substr(with_equals.size());
    if (argument != name) return std::nullopt;
    if (i + 1 >= arguments.size()) {
        complaint = std::string(name) + " needs a value";
        return std::string();
    }
    return arguments[++i];
}

// The options, or the one-line complaint about them.
std::variant<Options, std::string> parse_options(std::span<const std::string> arguments) {
    Options options;
    bool only_paths = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool is_option = !only_paths && argument.size() > 1 && argument.front() == '-';
        if (!is_option) {
            if (options.input) return "one puzzle at a time: both '" + *options.input + "' and '" + argument + "' given";
            options.input = argument;
        } else if (argument == "--") {
            only_paths = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--picture") {
            options.picture = true;
        } else if (argument == "--stats") {
            options.stats = true;
        } else if (argument == "--line" || argument == "--full" || argument == "--unique") {
            const Mode mode = argument == "--line" ? Mode::Line : argument == "--full" ? Mode::Full : Mode::Unique;
            if (options.mode != Mode::App && options.mode != mode) return "choose one of --line, --full and --unique";
            options.mode = mode;
        } else if (argument == "--trace") {
            options.trace = true;
        } else if (argument == "--timeout" || argument.starts_with("--timeout=")) {
            std::string complaint;
            const std::string value = option_value(arguments, i, "--timeout", complaint).value_or("");
            if (!complaint.empty()) return "--timeout needs a number of seconds";
            double seconds = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (value.empty() || error != std::errc{} || end != value.data() + value.size() || !(seconds > 0) ||
                seconds > longest_timeout_seconds) {
                return "--timeout needs a number of seconds above 0 and at most 1000000, not '" + value + "'";
            }
            if (options.timeout_seconds) return "--timeout given twice";
            options.timeout_seconds = seconds;
        } else if (argument == "--assets" || argument.starts_with("--assets=")) {
            std::string folder;
            if (argument == "--assets") {
                if (i + 1 >= arguments.size()) return "--assets needs a folder";
                folder = arguments[++i];
            } else {
                folder = argument.substr(std::string_view("--assets=").size());
            }
            if (folder.empty()) return "--assets needs a folder";
            if (options.assets) return "--assets given twice";
            options.assets = std::move(folder);
        } else {
            return "unknown option '" + argument + "' (see --help)";
        }
    }
    if (!options.help && !options.input) return "no puzzle given: name a .non file, or - for standard input (see --help)";
    if (options.mode == Mode::App && (options.trace || options.timeout_seconds)) {
        return "--trace and --timeout go with --line, --full or --unique";
    }
    return options;
}

struct Input {
    std::string name;  // shown in front of every message about the puzzle
    std::string text;
};

// Real puzzle files, even of 100 x 100 grids with comments and a goal line, stay far below this;
// the cap keeps the reader's memory bounded whatever is piped in.
constexpr std::size_t largest_puzzle_bytes = std::size_t{1} << 20;

std::string too_large(const std::string& name) {
    return name + " is larger than " + std::to_string(largest_puzzle_bytes >> 20) + " MiB: not a puzzle file";
}

std::variant<Input, std::string> read_input(const std::string& path, std::istream& in) {
    std::string text;
    char chunk[8192];
    if (path == "-") {
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            text.append(chunk, static_cast<std::size_t>(in.gcount()));
            if (text.size() > largest_puzzle_bytes) return too_large("standard input");
        }
        if (in.bad()) return "cannot read standard input";
        return Input{std::string(stdin_name), std::move(text)};
    }
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "cannot read " + path + ": " + std::strerror(errno);
    bool oversized = false;
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, n);
        if (text.size() > largest_puzzle_bytes) {
            oversized = true;
            break;
        }
    }
    // A directory opens but fails on the first read: report the system's reason for it.
    const int read_errno = errno;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (oversized) return too_large(path);
    if (failed) return "cannot read " + path + ": " + std::strerror(read_errno);
    return Input{path, std::move(text)};
}

std::string located(const Input& input, std::size_t file_line) {
    return file_line == 0 ? input.name : input.name + ":" + std::to_string(file_line);
}

// The engine's account of a failed load, with the line of the file that gave the clue and the
// combination file the engine looked for.
std::string load_error_text(const Input& input, const Puzzle& puzzle, const LineLoadError& error) {
    const std::vector<PuzzleClue>& clues = error.kind == LineKind::Row ? puzzle.rows : puzzle.columns;
    const auto index = static_cast<std::size_t>(error.number - 1);
    const std::size_t file_line = index < clues.size() ? clues[index].file_line : 0;
    const std::string& path = error.failure.path;
    std::string text = located(input, file_line) + ": " + error.message();
    if (path.empty()) return text;
    text += error.failure.kind == LoadFailureKind::UnreadableFile ? " (" + path + " is missing)" : " (" + path + ")";
    return text;
}

// The picture's symbol of a digit of the printed grid.
char picture_symbol(char digit) {
    if (digit == '1') return '#';
    if (digit == '0') return '.';
    return '?';
}

std::size_t digits(std::int32_t number) { return std::to_string(number).size(); }

std::string right_aligned(std::string_view text, std::size_t width) {
    std::string field(width > text.size() ? width - text.size() : 0, ' ');
    field += text;
    return field;
}

void trim_trailing_spaces(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

std::string usage_text() {
    return "usage: nonogram-solve [--picture] [--stats] [--assets DIR] PUZZLE.non\n"
           "       nonogram-solve (--line | --full | --unique) [--timeout SECONDS] [--trace] [--picture]\n"
           "                      [--stats] PUZZLE.non\n"
           "       nonogram-solve [options] -          (the puzzle on standard input)\n"
           "\n"
           "Solves a square nonogram of 8, 10, 12 or 15 cells a side, given in the .non text format\n"
           "(width, height, rows, columns; one clue per line, numbers separated by commas, 0 for an\n"
           "empty line), by line logic alone: cells no line can settle stay undetermined.\n"
           "\n"
           "Prints the grid as N lines of N digits: 1 filled, 0 empty, 5 undetermined.\n"
           "  --picture     print it for people instead: '#' filled, '.' empty, '?' undetermined,\n"
           "                with the column clues above and each row's clue at its right\n"
           "  --stats       also write the final total of combinations and the passes to stderr\n"
           "  --assets DIR  read the combination files from DIR (default: ../assets beside the\n"
           "                folder of this program)\n"
           "  --help        this text\n"
           "\n"
           "Puzzles of any width and height up to 200 x 200, printed as H lines of W digits:\n"
           "  --line        line logic alone, as above, by the complete solver\n"
           "  --full        the whole solution, by line logic, counting and search; none: a message\n"
           "  --unique      'unique' and the solution, 'multiple' and two solutions, or 'none'\n"
           "  --timeout S   give up after S seconds: a message, and the cells known so far\n"
           "  --trace       each deduction on stderr, one line each (also probes cells before any\n"
           "                search, so that more of the grid is explained step by step)\n"
           "\n"
           "Exit status: 0 solved (cells may stay undetermined); 1 the clues contradict each other\n"
           "(the grid is still printed by default and by --line); 2 input error (nothing printed, one\n"
           "line on stderr); 4 the time limit ran out.\n";
}

std::string draw_picture(const Puzzle& puzzle, std::string_view printed_grid) {
    // A puzzle built with its size alone is a square.
    const auto height = static_cast<std::size_t>(puzzle.height > 0 ? puzzle.height : puzzle.size);
    const auto width = static_cast<std::size_t>(puzzle.width > 0 ? puzzle.width : puzzle.size);
    std::vector<std::vector<std::int32_t>> stacks;  // each column's numbers, "0" for an empty column
    std::size_t depth = 1;
    std::size_t widest = 1;
    for (const PuzzleClue& clue : puzzle.columns) {
        stacks.push_back(clue.blocks.empty() ? std::vector<std::int32_t>{0} : clue.blocks);
        if (stacks.back().size() > depth) depth = stacks.back().size();
        for (std::int32_t block : stacks.back()) widest = digits(block) > widest ? digits(block) : widest;
    }
    // One space more than the widest number keeps neighbouring numbers apart.
    const std::size_t column_width = widest + 1;

    std::string picture;
    for (std::size_t level = 0; level < depth; ++level) {
        std::string line;
        for (const std::vector<std::int32_t>& stack : stacks) {
            const std::size_t blank_levels = depth - stack.size();
            line += level < blank_levels ? std::string(column_width, ' ')
                                         : right_aligned(std::to_string(stack[level - blank_levels]), column_width);
        }
        trim_trailing_spaces(line);
        picture += line;
        picture += '\n';
    }
    for (std::size_t row = 0; row < height && row < puzzle.rows.size(); ++row) {
        std::string line;
        for (std::size_t column = 0; column < width; ++column) {
            // Cell (row, column) of the printed grid, lines of `width` digits each ended by a line feed.
            const std::size_t at = row * (width + 1) + column;
            line += std::string(column_width - 1, ' ');
            line += picture_symbol(at < printed_grid.size() ? printed_grid[at] : '5');
        }
        line += "  ";
        const PuzzleClue& clue = puzzle.rows[row];
        if (clue.blocks.empty()) line += '0';
        for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
            if (i > 0) line += ' ';
            line += std::to_string(clue.blocks[i]);
        }
        picture += line;
        picture += '\n';
    }
    return picture;
}

namespace {

// The puzzle for the complete solver, or why it cannot take it.
std::variant<complete::Puzzle, std::string> complete_puzzle(const Puzzle& puzzle) {
    std::vector<complete::Clue> rows;
    std::vector<complete::Clue> columns;
    for (const PuzzleClue& clue : puzzle.rows) rows.push_back(clue.blocks);
    for (const PuzzleClue& clue : puzzle.columns) columns.push_back(clue.blocks);
    return complete::Puzzle::make(std::move(rows), std::move(columns));
}

// --line, --full and --unique: the complete solver's run and what it prints. Rectangular grids
// print `height` lines of `width` digits.
int run_complete(const Options& options, const Input& input, const Puzzle& parsed, std::ostream& out,
                 std::ostream& err) {
    std::variant<complete::Puzzle, std::string> made = complete_puzzle(parsed);
    if (const std::string* fault = std::get_if<std::string>(&made)) {
        err << located(input, 0) << ": " << *fault << '\n';
        return exit_input_error;
    }
    const complete::Puzzle& puzzle = std::get<complete::Puzzle>(made);
    std::optional<complete::Deadline> deadline;
    if (options.timeout_seconds) {
        deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(*options.timeout_seconds));
    }
    complete::TraceHook trace;
    if (options.trace) {
        trace = [&err, &puzzle](const complete::Deduction& deduction) {
            err << complete::describe(deduction, puzzle) << '\n';
        };
    }
    const auto printed = [&](const complete::Grid& grid) {
        const std::string printed_grid = print_grid(grid);
        return options.picture ? draw_picture(parsed, printed_grid) : printed_grid;
    };
    const auto written = [&]() {
        out << std::flush;
        if (out) return true;
        err << program << ": cannot write the result to standard output\n";
        return false;
    };
    std::ostringstream timeout_message;
    if (options.timeout_seconds) {
        timeout_message << program << ": the time limit of " << *options.timeout_seconds
                        << " s ran out; the grid holds the cells known so far (5 or ? not yet known)\n";
    }

    if (options.mode == Mode::Line) {
        const complete::LineSolveResult result = complete::solve_by_lines(puzzle, deadline, trace);
        out << printed(result.grid);
        if (!written()) return exit_input_error;
        if (options.stats) err << "line solves: " << result.line_solves << '\n';
        if (result.status == complete::LineSolveResult::Status::TimedOut) {
            err << timeout_message.str();
            return exit_timed_out;
        }
        if (result.status == complete::LineSolveResult::Status::Contradiction) {
            err << impossible_message << '\n';
            return exit_contradiction;
        }
        return exit_solved;
    }

    complete::SearchOptions search;
    search.solution_limit = options.mode == Mode::Unique ? 2 : 1;
    search.deadline = deadline;
    search.trace = trace;
    // Probing explains, one reported step at a time, much of what the search would settle silently.
    search.probe = options.trace;
    const complete::SearchResult result = complete::solve_complete(puzzle, search);
    using Verdict = complete::SearchResult::Verdict;
    if (result.verdict == Verdict::TimedOut) {
        out << printed(result.known);
    } else if (options.mode == Mode::Unique) {
        out << (result.verdict == Verdict::None ? "none\n" : result.verdict == Verdict::Unique ? "unique\n" : "multiple\n");
        for (std::size_t i = 0; i < result.solutions.size(); ++i) {
            if (i > 0) out << '\n';
            out << printed(result.solutions[i]);
        }
    } else if (!result.solutions.empty()) {
        out << printed(result.solutions.front());
    }
    if (!written()) return exit_input_error;
    if (options.stats) {
        err << "line solves: " << result.stats.line_solves << ", counting rounds: " << result.stats.count_rounds
            << ", probes: " << result.stats.probes << ", cells searched: " << result.stats.searched_cells
            << ", search calls: " << result.stats.search_calls << '\n';
    }
    if (result.verdict == Verdict::TimedOut) {
        err << timeout_message.str();
        return exit_timed_out;
    }
    if (result.verdict == Verdict::None) {
        err << impossible_message << '\n';
        return exit_contradiction;
    }
    return exit_solved;
}

}  // namespace

int run_cli(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& err,
            const std::string& default_assets) {
    try {
        std::variant<Options, std::string> parsed = parse_options(arguments);
        if (const std::string* complaint = std::get_if<std::string>(&parsed)) {
            err << program << ": " << *complaint << '\n';
            return exit_input_error;
        }
        const Options& options = std::get<Options>(parsed);
        if (options.help) {
            out << usage_text() << std::flush;
            return out ? exit_solved : exit_input_error;
        }

        std::variant<Input, std::string> read = read_input(*options.input, in);
        if (const std::string* complaint = std::get_if<std::string>(&read)) {
            err << program << ": " << *complaint << '\n';
            return exit_input_error;
        }
        const Input& input = std::get<Input>(read);

        ParseOutcome outcome =
            parse_puzzle(input.text, options.mode == Mode::App ? SizeRule::AppSizes : SizeRule::AnySize);
        if (const ParseError* fault = std::get_if<ParseError>(&outcome)) {
            err << located(input, fault->file_line) << ": " << fault->what << '\n';
            return exit_input_error;
        }
        const Puzzle& puzzle = std::get<Puzzle>(outcome);
        if (options.mode != Mode::App) return run_complete(options, input, puzzle, out, err);

        const std::string folder = options.assets.value_or(default_assets);
        std::error_code ignored;
        if (!std::filesystem::is_directory(folder, ignored)) {
            err << program << ": no assets folder at " << folder
                << " (build the combination files, or give --assets DIR)\n";
            return exit_input_error;
        }

        const std::optional<SizeVariant> variant = keypad_variant_for_size(puzzle.size);
        if (!variant) {  // the parser lets through only sizes of the size table
            err << located(input, 0) << ": no solver for a grid of " << puzzle.size << '\n';
            return exit_input_error;
        }
        const FilesystemAssets assets(folder, /*complete_files=*/true);
        AppSolver solver(*variant, assets, LoadMode::LineByLine);
        const std::vector<std::string> row_clues = clue_texts(puzzle.rows);
        const std::vector<std::string> column_clues = clue_texts(puzzle.columns);
        SolveOutcome solved = solver.solve(row_clues, column_clues);
        if (const LineLoadError* failure = std::get_if<LineLoadError>(&solved)) {
            err << load_error_text(input, puzzle, *failure) << '\n';
            return exit_input_error;
        }
        const SolvedGrid& result = std::get<SolvedGrid>(solved);

        out << (options.picture ? draw_picture(puzzle, result.printed_grid) : result.printed_grid) << std::flush;
        if (!out) {
            err << program << ": cannot write the result to standard output\n";
            return exit_input_error;
        }
        if (options.stats) {
            err << "final total: " << result.total << " combinations after " << result.passes
                << (result.passes == 1 ? " pass\n" : " passes\n");
        }
        if (result.total == 0) {
            err << impossible_message << '\n';
            return exit_contradiction;
        }
        return exit_solved;
    } catch (const std::exception& failure) {
        err << program << ": " << failure.what() << '\n';
    } catch (...) {
        err << program << ": unexpected failure\n";
    }
    return exit_input_error;
}

std::string assets_beside_executable(const char* fallback_argv0) {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) {
        // Without /proc, argv[0] names the program when it was started by a path.
        if (fallback_argv0 == nullptr || std::strchr(fallback_argv0, '/') == nullptr) return "assets";
        executable = std::filesystem::absolute(fallback_argv0, error);
        if (error) return "assets";
    }
    return (executable.parent_path() / ".." / "assets").lexically_normal().string();
}

}  // namespace nonogram::cli
