// Parsing nonogram-solve's options, and its usage text.
#include "cli/options.h"

#include <charconv>
#include <string_view>

namespace nonogram::cli {
namespace {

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

}  // namespace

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

}  // namespace nonogram::cli
