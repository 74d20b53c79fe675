// nonogram-solve's run: the options, the puzzle's text and its parse, then the solver the mode asks for.
#include "cli/solve_command.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <ios>
#include <ostream>
#include <variant>

#include "cli/app_solve.h"
#include "cli/batch_run.h"
#include "cli/colour_solve.h"
#include "cli/complete_solve.h"
#include "cli/descriptor_streams.h"
#include "cli/puzzle_input.h"
#include "engine/puzzle_file.h"
#include "engine/puzzle_formats.h"

namespace nonogram::cli {
namespace {

// --from-picture: the puzzle read, printed or solved; the lines the reading is unsure of on `err`.
int run_from_picture(const Options& options, const PictureServices* pictures, std::ostream& out, std::ostream& err) {
    if (pictures == nullptr) {
        err << program_name << ": this build of " << program_name << " reads no pictures\n";
        return exit_input_error;
    }
    std::variant<PictureInput, std::string> read =
        read_picture_input(*options.from_picture, *pictures, largest_file_side);
    if (const std::string* complaint = std::get_if<std::string>(&read)) {
        err << program_name << ": " << *complaint << '\n';
        return exit_input_error;
    }
    const PictureInput& picture = std::get<PictureInput>(read);
    for (const std::string& line : picture.uncertain) err << line << '\n';
    if (options.mode == Mode::App) {
        out << picture.input.text;
        return exit_solved;
    }
    return run_complete_solver(options, picture.input, picture.puzzle, out, err);
}

// --convert: every puzzle of the input in `format` on `out`.
int run_convert(PuzzleFormat format, const Input& input, const ReadPuzzles& read, std::ostream& out,
                std::ostream& err) {
    std::vector<Puzzle> puzzles;
    for (const BundledPuzzle& each : read.puzzles) puzzles.push_back(std::get<Puzzle>(each.outcome));
    const WriteOutcome written = write_puzzles(puzzles, format);
    if (const WriteFault* fault = std::get_if<WriteFault>(&written)) {
        err << located(input, 0) << ": cannot be written as " << format_name(format) << ": " << fault->what << '\n';
        return exit_input_error;
    }
    out << std::get<std::string>(written);
    return exit_solved;
}

// The command's steps in order; a failed write to `out` throws out of it.
int run(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& err,
        const std::string& default_assets, Terminals terminals, const PictureServices* pictures) {
    std::variant<Options, std::string> parsed = parse_options(arguments);
    if (const std::string* complaint = std::get_if<std::string>(&parsed)) {
        err << program_name << ": " << *complaint << '\n';
        return exit_input_error;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        out << usage_text();
        return exit_solved;
    }
    if (options.batch) return run_batch(options, out, err, terminals);
    if (options.from_picture) return run_from_picture(options, pictures, out, err);

    std::variant<Input, std::string> read = read_input(options.inputs.front(), in);
    if (const std::string* complaint = std::get_if<std::string>(&read)) {
        err << program_name << ": " << *complaint << '\n';
        return exit_input_error;
    }
    const Input& input = std::get<Input>(read);

    // The default mode takes the app's sizes; --convert and the complete solver any size.
    const SizeRule rule = options.mode == Mode::App && !options.convert ? SizeRule::AppSizes : SizeRule::AnySize;
    const std::optional<PuzzleFormat> named =
        options.inputs.front() == "-" ? std::nullopt : format_of_name(options.inputs.front());
    std::variant<ReadPuzzles, ParseError> read_text = read_puzzles(input.text, rule, options.format, named);
    if (const ParseError* fault = std::get_if<ParseError>(&read_text)) {
        err << located(input, fault->file_line) << ": " << fault->what << '\n';
        return exit_input_error;
    }
    const ReadPuzzles& puzzles = std::get<ReadPuzzles>(read_text);
    for (const BundledPuzzle& each : puzzles.puzzles) {
        if (const ParseError* fault = std::get_if<ParseError>(&each.outcome)) {
            err << located(input, fault->file_line) << ": " << fault->what << '\n';
            return exit_input_error;
        }
    }
    if (options.convert) return run_convert(*options.convert, input, puzzles, out, err);
    if (puzzles.puzzles.size() > 1) {
        err << located(input, 0) << ": " << puzzles.puzzles.size()
            << " puzzles in one file: one is solved at a time (--batch checks each)\n";
        return exit_input_error;
    }
    const Puzzle& puzzle = std::get<Puzzle>(puzzles.puzzles.front().outcome);
    if (is_multicolour(puzzle)) {
        if (options.mode == Mode::App) {
            err << located(input, 0) << ": a puzzle of " << block_colour_count(puzzle)
                << " colours: the app's solver takes black and white; --line, --full and --unique solve colours\n";
            return exit_input_error;
        }
        return run_colour_solver(options, input, puzzle, out, err, terminals.shades);
    }
    if (options.mode != Mode::App) return run_complete_solver(options, input, puzzle, out, err);
    return run_app_solver(options, input, puzzle, options.assets.value_or(default_assets), out, err);
}

}  // namespace

int run_cli(std::span<const std::string> arguments, std::istream& in, std::ostream& out, std::ostream& err,
            const std::string& default_assets, Terminals terminals, const PictureServices* pictures) {
    try {
        // Every write to `out` that fails throws from here on, wherever it is made.
        const BadStreamThrows thrown(out);
        const int status = run(arguments, in, out, err, default_assets, terminals, pictures);
        out.flush();
        return status;
    } catch (const WriteFailure& failure) {
        err << program_name << ": cannot write to standard output: " << failure.code().message() << '\n';
    } catch (const std::ios::failure&) {
        err << program_name << ": cannot write to standard output\n";
    } catch (const std::exception& failure) {
        err << program_name << ": " << failure.what() << '\n';
    } catch (...) {
        err << program_name << ": unexpected failure\n";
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
