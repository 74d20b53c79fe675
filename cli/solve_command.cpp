// nonogram-solve's run: option parsing, puzzle input, the engine solve and the two output forms.
#include "cli/solve_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/assets.h"
#include "engine/combination_file.h"
#include "engine/size_table.h"
#include "engine/solver.h"

namespace nonogram::cli {
namespace {

constexpr std::string_view program = "nonogram-solve";
constexpr std::string_view stdin_name = "<stdin>";
constexpr std::string_view no_result_message = "No result / impossible combination";

struct Options {
    bool help = false;
    bool picture = false;
    bool stats = false;
    std::optional<std::string> assets;
    std::optional<std::string> input;  // a path, or "-" for standard input
};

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
// combination file looked for.
std::string load_error_text(const Input& input, const Puzzle& puzzle, const LineLoadError& error,
                            const AssetReader& assets, const SizeVariant& variant) {
    const std::vector<PuzzleClue>& clues = error.kind == LineKind::Row ? puzzle.rows : puzzle.columns;
    const auto index = static_cast<std::size_t>(error.number - 1);
    const std::size_t file_line = index < clues.size() ? clues[index].file_line : 0;
    const std::string path = assets.folder() + variant.file_prefix() + clue_key_from_text(error.clue_text) + ".txt";
    std::string text = located(input, file_line) + ": " + error.message();
    text += error.failure.kind == LoadFailureKind::UnreadableFile ? " (" + path + " is missing)" : " (" + path + ")";
    return text;
}

char cell_symbol(std::int32_t code) {
    if (code == cell_filled) return '#';
    if (code == cell_empty) return '.';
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
           "Exit status: 0 solved (cells may stay undetermined); 1 the clues contradict each other\n"
           "(the grid is still printed); 2 input error (nothing printed, one line on stderr).\n";
}

std::string draw_picture(const Puzzle& puzzle, const CellGrid& grid) {
    const auto n = static_cast<std::size_t>(puzzle.size);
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
    for (std::size_t row = 0; row < n && row < puzzle.rows.size(); ++row) {
        std::string line;
        for (std::size_t column = 0; column < n; ++column) {
            line += std::string(column_width - 1, ' ');
            line += cell_symbol(grid.at(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)));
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

        ParseOutcome outcome = parse_puzzle(input.text);
        if (const ParseError* fault = std::get_if<ParseError>(&outcome)) {
            err << located(input, fault->file_line) << ": " << fault->what << '\n';
            return exit_input_error;
        }
        const Puzzle& puzzle = std::get<Puzzle>(outcome);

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
        Solver solver(*variant, assets, LoadMode::LineByLine);
        const std::vector<std::string> row_clues = clue_texts(puzzle.rows);
        const std::vector<std::string> column_clues = clue_texts(puzzle.columns);
        SolveOutcome solved = solver.solve(row_clues, column_clues);
        if (const LineLoadError* failure = std::get_if<LineLoadError>(&solved)) {
            err << load_error_text(input, puzzle, *failure, assets, *variant) << '\n';
            return exit_input_error;
        }
        const SolvedGrid& result = std::get<SolvedGrid>(solved);

        out << (options.picture ? draw_picture(puzzle, result.grid) : result.printed_grid) << std::flush;
        if (!out) {
            err << program << ": cannot write the result to standard output\n";
            return exit_input_error;
        }
        if (options.stats) {
            err << "final total: " << result.total << " combinations after " << result.passes
                << (result.passes == 1 ? " pass\n" : " passes\n");
        }
        if (result.total == 0) {
            err << no_result_message << '\n';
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
