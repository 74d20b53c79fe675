// Parsing nonogram-solve's options, and its usage text.
#include "cli/options.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "engine/shown_name.h"

namespace nonogram::cli {
namespace {

// Why the arguments cannot be taken; nothing while they can.
using Complaint = std::optional<std::string>;

// True for `name` given as "--name" or "--name=VALUE".
bool is_option_with_value(const std::string& argument, std::string_view name) {
    return argument.starts_with(name) && (argument.size() == name.size() || argument[name.size()] == '=');
}

// The value of option `name` at `i`, given as "--name=VALUE" or as "--name VALUE" (then `i` moves
// on to the value); nothing when "--name" is the last argument.
std::optional<std::string> option_value(std::span<const std::string> arguments, std::size_t& i, std::string_view name) {
    const std::string& argument = arguments[i];
    if (argument.size() > name.size()) return argument.substr(name.size() + 1);
    if (i + 1 >= arguments.size()) return std::nullopt;
    return arguments[++i];
}

// An option that stands alone: true when `argument` is one, which is then set in `options`.
bool take_flag(const std::string& argument, Options& options) {
    bool* flag = nullptr;
    if (argument == "--help" || argument == "-h") flag = &options.help;
    if (argument == "--picture") flag = &options.picture;
    if (argument == "--stats") flag = &options.stats;
    if (argument == "--trace") flag = &options.trace;
    if (argument == "--batch") flag = &options.batch;
    if (flag == nullptr) return false;
    *flag = true;
    return true;
}

std::optional<Mode> mode_of(const std::string& argument) {
    if (argument == "--line") return Mode::Line;
    if (argument == "--full") return Mode::Full;
    if (argument == "--unique") return Mode::Unique;
    return std::nullopt;
}

Complaint take_mode(Mode mode, Options& options) {
    if (options.mode != Mode::App && options.mode != mode) return "choose one of --line, --full and --unique";
    options.mode = mode;
    return std::nullopt;
}

Complaint take_timeout(const std::optional<std::string>& value, Options& options) {
    if (!value) return "--timeout needs a number of seconds";
    double seconds = 0;
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data(), end, seconds);
    if (value->empty() || error != std::errc{} || stop != end || !(seconds > 0) || seconds > longest_timeout_seconds) {
        return "--timeout needs a number of seconds above 0 and at most 1000000, not " + quoted_name(*value);
    }
    if (options.timeout_seconds) return "--timeout given twice";
    options.timeout_seconds = seconds;
    return std::nullopt;
}

Complaint take_assets(const std::optional<std::string>& folder, Options& options) {
    if (!folder || folder->empty()) return "--assets needs a folder";
    if (options.assets) return "--assets given twice";
    options.assets = *folder;
    return std::nullopt;
}

Complaint take_jobs(const std::optional<std::string>& value, Options& options) {
    if (!value) return "--jobs needs a number of puzzles";
    std::int32_t jobs = 0;
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data(), end, jobs);
    if (value->empty() || error != std::errc{} || stop != end || jobs < 1 || jobs > most_jobs) {
        return "--jobs needs a whole number from 1 to " + std::to_string(most_jobs) + ", not " + quoted_name(*value);
    }
    if (options.jobs) return "--jobs given twice";
    options.jobs = jobs;
    return std::nullopt;
}

Complaint take_picture(const std::optional<std::string>& path, Options& options) {
    if (!path || path->empty()) return "--from-picture needs a picture file (PNG or JPEG)";
    if (options.from_picture) return "--from-picture given twice";
    options.from_picture = *path;
    return {};
}

Complaint take_format(const std::optional<std::string>& value, std::string_view option,
                      std::optional<PuzzleFormat>& target) {
    if (!value) return std::string(option) + " needs a format: " + format_names();
    const std::optional<PuzzleFormat> format = format_named(*value);
    if (!format) return std::string(option) + " takes one of " + format_names() + ", not " + quoted_name(*value);
    if (target) return std::string(option) + " given twice";
    target = format;
    return std::nullopt;
}

// Takes the option at `i`, and its value when it has one.
Complaint take_option(std::span<const std::string> arguments, std::size_t& i, Options& options) {
    const std::string& argument = arguments[i];
    if (take_flag(argument, options)) return std::nullopt;
    if (const std::optional<Mode> mode = mode_of(argument)) return take_mode(*mode, options);
    if (is_option_with_value(argument, "--timeout")) return take_timeout(option_value(arguments, i, "--timeout"), options);
    if (is_option_with_value(argument, "--assets")) return take_assets(option_value(arguments, i, "--assets"), options);
    if (is_option_with_value(argument, "--jobs")) return take_jobs(option_value(arguments, i, "--jobs"), options);
    if (is_option_with_value(argument, "--from-picture")) {
        return take_picture(option_value(arguments, i, "--from-picture"), options);
    }
    if (is_option_with_value(argument, "--format")) {
        return take_format(option_value(arguments, i, "--format"), "--format", options.format);
    }
    if (is_option_with_value(argument, "--convert")) {
        return take_format(option_value(arguments, i, "--convert"), "--convert", options.convert);
    }
    return "unknown option " + quoted_name(argument) + " (see --help)";
}

// What --batch cannot take, once all options are read.
Complaint batch_fault(const Options& options) {
    if (options.mode != Mode::App || options.picture || options.stats || options.trace || options.assets ||
        options.convert) {
        return "--batch checks every puzzle in one way: it takes --jobs, --timeout and --format only";
    }
    if (!options.help && options.inputs.empty()) return "no puzzles given: name .non files or folders of them (see --help)";
    for (const std::string& input : options.inputs) {
        if (input == "-") return "--batch reads files and folders, not standard input";
    }
    return std::nullopt;
}

// What --from-picture cannot take, once all options are read.
Complaint picture_fault(const Options& options) {
    if (options.batch) return "--from-picture reads one puzzle: it does not go with --batch";
    if (!options.inputs.empty()) {
        return "--from-picture reads the puzzle from the picture: name no puzzle file as well (" +
               quoted_name(options.inputs.front()) + " given)";
    }
    if (options.mode == Mode::App && (options.picture || options.stats || options.trace || options.timeout_seconds)) {
        return "--from-picture alone prints the puzzle read; --picture, --stats, --trace and --timeout go with "
               "--line, --full or --unique, which solve it";
    }
    if (options.assets)
        return "--assets does not go with --from-picture: the puzzle read is solved by --line, --full or --unique";
    if (options.jobs) return "--jobs goes with --batch";
    if (options.format || options.convert) return "--format and --convert read puzzle files, not pictures";
    return std::nullopt;
}

// What the options cannot do together, once all are read.
Complaint combination_fault(const Options& options) {
    if (options.from_picture && !options.help) return picture_fault(options);
    if (options.batch) return batch_fault(options);
    if (options.jobs) return "--jobs goes with --batch";
    if (options.convert && (options.mode != Mode::App || options.picture || options.stats || options.trace ||
                            options.timeout_seconds || options.assets)) {
        return "--convert writes the puzzle in another format and solves nothing: it takes --format only";
    }
    if (!options.help && options.inputs.empty()) {
        return "no puzzle given: name a .non file, or - for standard input (see --help)";
    }
    if (options.inputs.size() > 1) {
        return "one puzzle at a time: both " + quoted_name(options.inputs[0]) + " and " +
               quoted_name(options.inputs[1]) + " given (--batch checks many)";
    }
    if (options.mode == Mode::App && (options.trace || options.timeout_seconds)) {
        return "--trace and --timeout go with --line, --full or --unique";
    }
    if (options.mode != Mode::App && options.assets) {
        return "--assets goes with the default mode only: --line, --full and --unique read no combination files";
    }
    return std::nullopt;
}

}  // namespace

std::variant<Options, std::string> parse_options(std::span<const std::string> arguments) {
    Options options;
    bool only_paths = false;  // after "--", every argument is a path
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        Complaint complaint;
        if (only_paths || argument.size() < 2 || argument.front() != '-') {
            options.inputs.push_back(argument);
        } else if (argument == "--") {
            only_paths = true;
        } else {
            complaint = take_option(arguments, i, options);
        }
        if (complaint) return *complaint;
    }
    if (Complaint complaint = combination_fault(options)) return *complaint;
    return options;
}

bool reads_picture(std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") return false;
        if (is_option_with_value(argument, "--from-picture")) return true;
    }
    return false;
}

std::string usage_text() {
    return "usage: nonogram-solve [--picture] [--stats] [--assets DIR] PUZZLE.non\n"
           "       nonogram-solve (--line | --full | --unique) [--timeout SECONDS] [--trace] [--picture]\n"
           "                      [--stats] PUZZLE.non\n"
           "       nonogram-solve [options] -          (the puzzle on standard input)\n"
           "       nonogram-solve --batch [--jobs N] [--timeout SECONDS] [--format NAME] FILE|DIR ...\n"
           "       nonogram-solve --convert FORMAT [--format NAME] PUZZLE\n"
           "       nonogram-solve --from-picture IMAGE [(--line | --full | --unique) [options]]\n"
           "\n"
           "Solves a square nonogram of 8, 10, 12 or 15 cells a side, given in the .non text format\n"
           "(width, height, rows, columns; one clue per line, numbers separated by commas or spaces,\n"
           "0 for an empty line), by line logic alone: cells no line can settle stay undetermined.\n"
           "\n"
           "Prints the grid as N lines of N digits: 1 filled, 0 empty, 5 undetermined.\n"
           "  --picture     print it for people instead: '#' filled, '.' empty, '?' undetermined,\n"
           "                with the column clues above and each row's clue at its right\n"
           "  --stats       also write the final total of combinations and the passes to stderr\n"
           "  --assets DIR  read the combination files from DIR (default: ../assets beside the\n"
           "                folder of this program); the modes below read none and refuse it\n"
           "  --format NAME read the puzzle in this format, whatever its content looks like: non\n"
           "                (.non, .nonpack bundles), xml (webpbn's export), g, mk, nin, cwd, pbm\n"
           "                (a picture whose black cells are the solution), gameid (Pattern's\n"
           "                '15x15:2/1.1/...'); without it the content tells, else the file's\n"
           "                name (x.g, x.xml, ...), else .non\n"
           "  --convert F   write the puzzle in format F on stdout instead of solving it\n"
           "  --help        this text\n"
           "\n"
           "Puzzles of any width and height up to 200 x 200, printed as H lines of W digits; a colour\n"
           "puzzle (blocks of two colours or more: '3b,1d') as H lines of W characters, 0 for the\n"
           "background, a letter per colour, ? undetermined, in colour on a terminal unless NO_COLOR\n"
           "is set:\n"
           "  --line        line logic alone, as above, by the complete solver\n"
           "  --full        the whole solution, by line logic, counting and search; none: a message\n"
           "  --unique      'unique' and the solution, 'multiple' and two solutions, or 'none'\n"
           "  --timeout S   give up after S seconds: a message, and the cells known so far\n"
           "  --trace       each deduction on stderr, one line each (also probes cells before any\n"
           "                search, so that more of the grid is explained step by step)\n"
           "\n"
           "Exit status: 0 solved (cells may stay undetermined); 1 the clues contradict each other\n"
           "(the grid is still printed by default and by --line); 2 input error (nothing printed, one\n"
           "line on stderr); 4 the time limit ran out.\n"
           "\n"
           "Many puzzles of any size, each solved and checked for a second solution:\n"
           "  --batch       check every FILE, and every puzzle file in each DIR and its subfolders\n"
           "                (*.non, *.nonpack, *.xml, *.pbn, *.g, *.mk, *.nin, *.cwd, *.pbm;\n"
           "                each puzzle of a file of several is its own line, FILE#1, FILE#2, ...)\n"
           "                (links followed, each folder in the byte order of its names); one line\n"
           "                of JSON per puzzle on stdout, in that order, a summary on stderr:\n"
           "                  {\"file\":\"a.non\",\"width\":15,\"height\":15,\"verdict\":\"unique\",\n"
           "                   \"line_solved\":true,\"difficulty\":\"line\",\"line_passes\":4,\n"
           "                   \"open_after_lines\":0,\"search_cells\":0,\"ms\":0.412}\n"
           "                verdict: unique, multiple, none or timeout; line_solved: line logic\n"
           "                alone solves it; difficulty: line (line logic settles it), counting\n"
           "                (with the filled cells each class of lines holds in all) or search;\n"
           "                line_passes: passes over the rows, then the columns, ... that line\n"
           "                logic fixes cells in; open_after_lines: cells it leaves open;\n"
           "                search_cells: cells left to a search; null: not reached in time;\n"
           "                and where they apply: format (not non), colours (two or more), goal\n"
           "                (the file's solution: unique, another, fits or wrong, with goal_error);\n"
           "                a file that cannot be read or parsed: {\"file\":\"b.non\",\"error\":\"...\"}\n"
           "  --jobs N      check N puzzles at a time (default: one per processor)\n"
           "  --timeout S   give up on each puzzle after S seconds: verdict timeout\n"
           "Exit status with --batch: 0 every file was read and checked, whatever its verdict;\n"
           "2 an error line was written, or an input error (one line on stderr, nothing on stdout).\n"
           "\n"
           "The puzzle from a picture of it (a screenshot, a scan or a photo of a printed page):\n"
           "  --from-picture IMAGE  read the grid and its clues from IMAGE (PNG or JPEG), any grid up\n"
           "                to 200 x 200; print the puzzle as a .non text, or solve it with --line,\n"
           "                --full or --unique. Each clue line the reading is unsure of is named on\n"
           "                stderr (row 7: uncertain (a digit read with low confidence): read as\n"
           "                3.12.1) without changing the exit status; no puzzle found: one line on\n"
           "                stderr, exit status 2.\n";
}

}  // namespace nonogram::cli
