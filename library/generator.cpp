// The master list, the splitter input, the splitter and the copy of its output.
#include "library/generator.h"

#include <unordered_map>
#include <utility>

#include "engine/combination_file.h"

namespace nonogram::library {
namespace {

// Builds combination files in three steps that hand data on through the disk: the master list of
// all patterns, a splitter input without the all-'0' line, and one file per clue key. Each step
// reads what the one before wrote, so the order matters when starting from an empty directory.
// Errors come back as values, and file system failures are converted here to the generator's own
// error type. Texts are assembled in memory and then written through one replacing helper. A last
// step can copy the finished files elsewhere.
GeneratorError file_system_error(FileError error) {
    return GeneratorError{GeneratorErrorKind::FileSystem, std::move(error.path), std::move(error.reason)};
}

// What is wrong with `line` as a pattern of `width` cells, or nothing when it is one.
std::optional<std::string> pattern_fault(std::string_view line, std::size_t width) {
    // Length is judged before content: for width 8, "0101" gives "4 characters where 8 '0'/'1' are
    // expected".
    if (line.size() != width) {
        return std::to_string(line.size()) + " characters where " + std::to_string(width) + " '0'/'1' are expected";
    }
    for (std::size_t p = 0; p < line.size(); ++p) {
        const char c = line[p];
        if (c == '0' || c == '1') continue;
        const auto code = static_cast<unsigned char>(c);
        std::string what = "character " + std::to_string(p + 1) + " is ";
        // Printable ASCII is quoted and other bytes are given by number, so the message stays
        // readable: "01x00000" reports "character 3 is 'x'", and a tab in that place "byte 9". The
        // unsigned cast keeps bytes above 127 from turning negative.
        if (code >= 0x20 && code < 0x7f) {
            what += '\'';
            what += c;
            what += '\'';
        } else {
            what += "byte " + std::to_string(code);
        }
        what += ", not '0' or '1'";
        return what;
    }
    return std::nullopt;
}

}  // namespace

std::string splitter_input_name(std::int32_t width) {
    return "ensemble_combinaisons_x" + std::to_string(width) + ".txt";
}

std::string GeneratorError::message() const {
    switch (kind) {
        case GeneratorErrorKind::NoOutputDirectory:
            return "no output directory given";
        case GeneratorErrorKind::MissingInput:
            return "input file missing: " + path;
        case GeneratorErrorKind::InvalidInputLine:
        case GeneratorErrorKind::FileSystem:
            return path + ": " + detail;
    }
    return path + ": " + detail;
}

CombinationGenerator::CombinationGenerator(FileSystem& files, std::string output_directory,
                                           const SizeVariant& variant)
    : files_(&files),
      output_directory_(std::move(output_directory)),
      width_(variant.size),
      key_bound_(static_cast<std::size_t>(variant.size)) {}

std::string CombinationGenerator::master_list_path() const {
    return join_path(output_directory_, master_list_name);
}

std::string CombinationGenerator::subfolder_path() const {
    return join_path(output_directory_, generator_subfolder);
}

std::string CombinationGenerator::splitter_input_path() const {
    return join_path(subfolder_path(), splitter_input_name(width_));
}

std::optional<GeneratorError> CombinationGenerator::check_output_directory() const {
    // Without this check join_path would return bare relative names, and the files would land in
    // the current working directory.
    if (output_directory_.empty()) return GeneratorError{GeneratorErrorKind::NoOutputDirectory, {}, {}};
    return std::nullopt;
}

std::optional<GeneratorError> CombinationGenerator::replace_file(const std::string& path, std::string_view text) {
    // The old content is gone once this succeeds; if the append then fails, the file is left
    // without its full text.
    if (auto error = files_->create_empty(path)) return file_system_error(std::move(*error));
    if (text.empty()) return std::nullopt;
    if (auto error = files_->append(path, text)) return file_system_error(std::move(*error));
    return std::nullopt;
}

std::optional<GeneratorError> CombinationGenerator::Creer_la_liste_de_toute_les_combi() {
    if (auto error = check_output_directory()) return error;
    const auto width = static_cast<std::size_t>(width_);
    // 2^width patterns; width 15 gives 32768 lines of 16 bytes, 524288 bytes in all.
    const std::size_t count = std::size_t{1} << width;
    // Pattern v is v in binary, first character most significant: counting up from 0 gives the
    // order of N nested loops over the digits with the first digit outermost.
    std::string text(count * (width + 1), '0');
    for (std::size_t v = 0; v < count; ++v) {
        char* line = text.data() + v * (width + 1);
        for (std::size_t p = 0; p < width; ++p) {
            // The buffer already holds '0's, so only the ones are set. For width 8 and v = 5
            // (binary 101), the shifts at p = 5, 6 and 7 are 2, 1 and 0, which gives "00000101".
            if (((v >> (width - 1 - p)) & 1U) != 0) line[p] = '1';
        }
        line[width] = '\n';
    }
    return replace_file(master_list_path(), text);
}

std::optional<GeneratorError> CombinationGenerator::prepare_splitter_input() {
    if (auto error = check_output_directory()) return error;
    const std::string master = master_list_path();
    if (!files_->exists(master)) return GeneratorError{GeneratorErrorKind::MissingInput, master, {}};
    const std::string empty_pattern(static_cast<std::size_t>(width_), '0');
    std::string text;
    // Lines are not validated here. A master list left by another width passes through and is
    // stopped by the splitter's length check.
    auto read_error = files_->read_lines(master, [&](std::string_view line) {
        if (line == empty_pattern) return;
        text += line;
        text += '\n';
    });
    // Checked before anything is created, so a failed read leaves an earlier splitter input
    // untouched.
    if (read_error) return file_system_error(std::move(*read_error));
    if (auto error = files_->create_directory(subfolder_path())) return file_system_error(std::move(*error));
    return replace_file(splitter_input_path(), text);
}

SplitOutcome CombinationGenerator::Creation_des_sous_fichiers() {
    if (auto error = check_output_directory()) return *error;
    const std::string input = splitter_input_path();
    if (!files_->exists(input)) return GeneratorError{GeneratorErrorKind::MissingInput, input, {}};

    // One text per output file, in the order of each file's first pattern; nothing is written
    // until the whole input has been read and found sound.
    std::vector<std::pair<std::string, std::string>> outputs;
    // Maps a clue key to an index into `outputs`; an index stays valid when the vector grows,
    // whereas a pointer to an element would not.
    std::unordered_map<std::string, std::size_t> output_of_key;
    SplitReport report;
    std::optional<GeneratorError> fault;
    std::int64_t line_number = 0;
    const auto width = static_cast<std::size_t>(width_);

    auto read_error = files_->read_lines(input, [&](std::string_view line) {
        ++line_number;
        // The callback has no way to stop read_lines, so later lines are passed over and the first
        // fault is the one reported.
        if (fault) return;
        if (auto what = pattern_fault(line, width)) {
            fault = GeneratorError{GeneratorErrorKind::InvalidInputLine, input,
                                   "line " + std::to_string(line_number) + ": " + *what};
            return;
        }
        std::string key = clue_key_from_combination(line, key_bound_);
        if (key.empty()) {
            ++report.skipped_empty;
            return;
        }
        // `outputs.size()` is the index that a new entry is about to get; for a known key the
        // stored index is kept instead. Keys A, B, A give 0, 1 and again 0, so the third line
        // joins the first text. The entry must be added right after, or the indexes would no
        // longer match.
        auto [slot, added] = output_of_key.try_emplace(std::move(key), outputs.size());
        if (added) outputs.emplace_back(combination_file_name(width_, slot->first), std::string{});
        std::string& text = outputs[slot->second].second;
        text += line;
        text += '\n';
        ++report.patterns;
    });
    if (read_error) return file_system_error(std::move(*read_error));
    if (fault) return *fault;

    const std::string folder = subfolder_path();
    report.file_names.reserve(outputs.size());
    for (auto& [name, text] : outputs) {
        // A failed write ends the step, but files replaced earlier in the loop stay replaced.
        if (auto error = replace_file(join_path(folder, name), text)) return *error;
        // The name is moved only after its last use in the path above.
        report.file_names.push_back(std::move(name));
    }
    return report;
}

std::optional<GeneratorError> CombinationGenerator::copy_to(std::string_view destination,
                                                            const std::vector<std::string>& file_names) {
    const std::string folder = subfolder_path();
    std::string text;
    for (const std::string& name : file_names) {
        const std::string source = join_path(folder, name);
        text.clear();
        auto read_error = files_->read_lines(source, [&](std::string_view line) {
            // Copying by lines ends each one with a line feed; files written by the splitter
            // already have that form, so their copies are identical.
            text += line;
            text += '\n';
        });
        if (read_error) return file_system_error(std::move(*read_error));
        if (auto error = replace_file(join_path(destination, name), text)) return error;
    }
    return std::nullopt;
}

SplitOutcome CombinationGenerator::generate_into(std::string_view destination) {
    if (auto error = Creer_la_liste_de_toute_les_combi()) return *error;
    if (auto error = prepare_splitter_input()) return *error;
    SplitOutcome outcome = Creation_des_sous_fichiers();
    // Copying happens only after a successful split and takes its names from the report, so files
    // left in the subfolder by other runs are not copied along. A split error is returned
    // unchanged, and a copy error takes the place of the report.
    if (auto* report = std::get_if<SplitReport>(&outcome)) {
        if (auto error = copy_to(destination, report->file_names)) return *error;
    }
    return outcome;
}

}  // namespace nonogram::library
