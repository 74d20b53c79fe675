// nonogram-generate: writes the combination files of one width, or of every width into an assets folder.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include <unistd.h>
#include <sys/stat.h>

#include "engine/shown_name.h"
#include "engine/size_table.h"
#include "library/file_system.h"
#include "library/generator.h"

namespace {

using nonogram::SizeVariant;
using nonogram::library::CombinationGenerator;
using nonogram::library::DiskFileSystem;
using nonogram::library::GeneratorError;
using nonogram::library::SplitOutcome;
using nonogram::library::SplitReport;

// Turns the command line into generator runs and their results into an exit status. Arguments are
// first collected as raw text, then checked as a whole, then converted to a size and a step, and
// the directories are tested last, so a bad call ends before a file is written. After that, either
// one width runs the chosen step or the assets mode runs the whole chain for one or more widths.
// Complaints go to standard error through one helper, while reports go through an object that
// remembers the first write failure, which is asked for once the run is over.
constexpr int exit_ok = 0;
constexpr int exit_failure = 2;

constexpr std::string_view usage_text =
    "usage: nonogram-generate --size N --output DIR [--step master|split|all]\n"
    "       nonogram-generate --assets DIR --output DIR [--size N]\n"
    "\n"
    "Writes the combination files of width N (8, 10, 12 or 15) under the output directory:\n"
    "  master  the master list DIR/ensemble_combinaisons.txt\n"
    "  split   DIR/Sous-dossier_x15/Combi_X<N>_<key>.txt from the splitter input\n"
    "          DIR/Sous-dossier_x15/ensemble_combinaisons_x<N>.txt\n"
    "  all     master list, splitter input (the master list without its all-'0' line), split\n"
    "          (the default)\n"
    "\n"
    "--assets DIR runs all of it for every width (or only N with --size), using --output as its\n"
    "working directory, and copies the combination files into DIR. Both directories must exist.\n"
    "Every run replaces the files it writes. Exit status: 0 on success, 2 on any error.\n";

// Returns the failure status so that a caller can report and leave in one statement, as in `return
// fail(...)`.
int fail(const std::string& message) {
    std::fprintf(stderr, "nonogram-generate: %s\n", message.c_str());
    return exit_failure;
}

enum class Step { Master, Split, All };

// The optionals tell an option that was not given from one given as empty text, which matters for
// the duplicate check and for the message about an empty directory.
struct Options {
    std::optional<std::string> size_text;
    std::optional<std::string> output;
    std::optional<std::string> step_text;
    std::optional<std::string> assets;
    bool help = false;
};

// The options, or the one-line complaint about them.
std::variant<Options, std::string> parse_arguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        // Pointing at the field to fill lets the four options share the checks below; a null slot
        // means the argument matched none of them.
        std::optional<std::string>* slot = nullptr;
        if (argument == "--size") slot = &options.size_text;
        else if (argument == "--output") slot = &options.output;
        else if (argument == "--step") slot = &options.step_text;
        else if (argument == "--assets") slot = &options.assets;
        if (slot == nullptr) return "unknown argument " + nonogram::quoted_name(argument) + " (see --help)";
        // Tested before the duplicate check, so "--size 8 --size" is reported as a missing value,
        // not as given twice.
        if (i + 1 >= argc) return "missing value after " + std::string(argument);
        if (slot->has_value()) return std::string(argument) + " given twice";
        *slot = argv[++i];
    }
    return options;
}

std::optional<SizeVariant> parse_size(const std::string& text) {
    std::int32_t n = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n);
    // from_chars stops at the first character that is not part of the number, so "10x" parses as
    // 10 with `stop` short of the end and is refused here. Empty text fails through `error`. The
    // lookup then decides whether the number is a supported width.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return nonogram::keypad_variant_for_size(n);
}

// A complaint when `path` is not a directory this process can write into.
std::optional<std::string> directory_fault(std::string_view what, const std::string& path) {
    // Handled before stat, which would also fail on an empty path but lead to a message that names
    // nothing.
    if (path.empty()) return std::string(what) + " directory is empty text";
    struct stat info {};
    const std::string shown = nonogram::shown_name(path);
    if (::stat(path.c_str(), &info) != 0) return std::string(what) + " directory does not exist: " + shown;
    if (!S_ISDIR(info.st_mode)) return std::string(what) + " directory is not a directory: " + shown;
    // Creating a file in a directory takes both write and search permission, hence the two flags
    // together.
    if (::access(path.c_str(), W_OK | X_OK) != 0) return std::string(what) + " directory is not writable: " + shown;
    return std::nullopt;
}

// Standard output, with the first failure to write it kept for the one line that says so.
class StandardOutput {
public:
    // Success here may only mean that the text was buffered; a full disk or closed pipe can show
    // up later, which is why fault() has to be called after the last write.
    void write(const std::string& text) {
        if (std::fputs(text.c_str(), stdout) == EOF) keep(errno);
    }
    // Flushes what is buffered; the complaint about the first write that failed, if one did.
    [[nodiscard]] std::optional<std::string> fault() {
        // Flushing comes first so that a failure of the buffered text is kept with its own errno.
        // The stream's error flag is then a fallback: its EIO counts only if no more exact error
        // was kept.
        if (std::fflush(stdout) != 0) keep(errno);
        if (std::ferror(stdout) != 0) keep(EIO);
        if (error_ == 0) return std::nullopt;
        return "cannot write to standard output: " + std::generic_category().message(error_);
    }

private:
    void keep(int error) {
        // The first failure wins, and an errno of 0 becomes EIO because 0 in `error_` means that
        // nothing failed.
        if (error_ == 0) error_ = error != 0 ? error : EIO;
    }
    int error_ = 0;
};

void print_report(StandardOutput& out, std::int32_t width, const SplitReport& report, const std::string& folder) {
    out.write("width " + std::to_string(width) + ": " + std::to_string(report.file_names.size()) +
              " combination files, " + std::to_string(report.patterns) + " patterns in " +
              nonogram::shown_name(folder) + "\n");
}

// Master returns after the list, All goes on through the splitter input to the split, and Split
// enters at the splitter, so it needs an input file that is already in the subfolder.
int run_step(StandardOutput& out, CombinationGenerator& generator, Step step) {
    if (step == Step::Master || step == Step::All) {
        if (auto error = generator.Creer_la_liste_de_toute_les_combi()) return fail(error->message());
        if (step == Step::Master) {
            out.write("width " + std::to_string(generator.width()) + ": master list " +
                      nonogram::shown_name(generator.master_list_path()) + "\n");
            return exit_ok;
        }
        if (auto error = generator.prepare_splitter_input()) return fail(error->message());
    }
    SplitOutcome outcome = generator.Creation_des_sous_fichiers();
    if (auto* error = std::get_if<GeneratorError>(&outcome)) return fail(error->message());
    print_report(out, generator.width(), std::get<SplitReport>(outcome), generator.subfolder_path());
    return exit_ok;
}

// --assets: every width, or only that of --size, generated and copied into the assets folder.
int run_into_assets(StandardOutput& out, const Options& options, const std::optional<SizeVariant>& variant) {
    std::vector<SizeVariant> variants;
    if (variant) {
        variants.push_back(*variant);
    } else {
        // The dereference relies on each listed width having a keypad variant; a width added to
        // that list needs one as well.
        for (std::int32_t width : nonogram::combination_widths) variants.push_back(*nonogram::keypad_variant_for_size(width));
    }
    DiskFileSystem files;
    // Widths run one after another in the same working directory. The master list has one name for
    // all widths, so each pass overwrites it and the last width's list remains, while splitter
    // inputs carry the width in their name. The first error ends the loop, leaving what earlier
    // widths already copied in place.
    for (const SizeVariant& each : variants) {
        CombinationGenerator generator(files, *options.output, each);
        SplitOutcome outcome = generator.generate_into(*options.assets);
        if (auto* error = std::get_if<GeneratorError>(&outcome)) return fail(error->message());
        print_report(out, each.size, std::get<SplitReport>(outcome), *options.assets);
    }
    return exit_ok;
}

// The step --step names (all by default), or the complaint about it.
std::variant<Step, std::string> parse_step(const std::optional<std::string>& text) {
    if (!text || *text == "all") return Step::All;
    if (*text == "master") return Step::Master;
    if (*text == "split") return Step::Split;
    return "bad step " + nonogram::quoted_name(*text) + ": expected master, split or all";
}

// What is wrong with the options as a whole, or with the directories they name.
std::optional<std::string> options_fault(const Options& options) {
    if (!options.output) return "missing --output DIR (see --help)";
    // Only the assets mode can do without a size. Together with the size check in run(), this
    // guarantees that a variant is set when a single width is generated.
    if (!options.assets && !options.size_text) return "missing --size N (see --help)";
    if (options.assets && options.step_text) return "--step cannot be combined with --assets";
    return std::nullopt;
}

int run(StandardOutput& out, int argc, char** argv) {
    auto parsed = parse_arguments(argc, argv);
    if (auto* complaint = std::get_if<std::string>(&parsed)) return fail(*complaint);
    const Options& options = std::get<Options>(parsed);
    // Help is answered before the required options are checked, so "--help" alone succeeds; an
    // argument that cannot be parsed is still reported first.
    if (options.help) {
        out.write(std::string(usage_text));
        return exit_ok;
    }
    if (auto fault = options_fault(options)) return fail(*fault);

    std::optional<SizeVariant> variant;
    if (options.size_text) {
        variant = parse_size(*options.size_text);
        if (!variant) return fail("bad size " + nonogram::quoted_name(*options.size_text) + ": expected 8, 10, 12 or 15");
    }
    // With --assets the step text is absent by now, since options_fault refuses the pair, so this
    // yields All and the assets branch does not use it.
    const std::variant<Step, std::string> step = parse_step(options.step_text);
    if (auto* complaint = std::get_if<std::string>(&step)) return fail(*complaint);
    if (auto fault = directory_fault("output", *options.output)) return fail(*fault);
    if (options.assets) {
        if (auto fault = directory_fault("assets", *options.assets)) return fail(*fault);
        return run_into_assets(out, options, variant);
    }
    DiskFileSystem files;
    // Without --assets a size was required, and an unsupported one has already returned, so
    // `variant` holds a value here.
    CombinationGenerator generator(files, *options.output, *variant);
    return run_step(out, generator, std::get<Step>(step));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        StandardOutput out;
        const int status = run(out, argc, argv);
        // Asked even after a successful run: output that could not be written turns status 0 into
        // 2. If the run had failed already, its own message is on standard error and this adds a
        // second line.
        if (std::optional<std::string> fault = out.fault()) return fail(*fault);
        return status;
    } catch (const std::exception& error) {
        // The run reports its errors as values; only a want of memory throws, and is said here.
        std::fprintf(stderr, "nonogram-generate: %s\n", error.what());
        return exit_failure;
    }
}
