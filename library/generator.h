// The combination-file generator: the master list of every pattern of one width, and the
// splitter that sends each pattern to the combination file of its clue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/size_table.h"
#include "library/file_system.h"

namespace nonogram::library {

/// The master list, directly in the output directory; the same name for every width.
inline constexpr std::string_view master_list_name = "ensemble_combinaisons.txt";
/// The subfolder of the output directory that holds the splitter's input and output, for every width.
inline constexpr std::string_view generator_subfolder = "Sous-dossier_x15";

/// "ensemble_combinaisons_x" + width + ".txt": the splitter input of one width.
[[nodiscard]] std::string splitter_input_name(std::int32_t width);

enum class GeneratorErrorKind {
    NoOutputDirectory,  ///< the output directory setting is empty
    MissingInput,       ///< the file a step reads is not there; nothing was written
    InvalidInputLine,   ///< a line of the splitter input is not a pattern of the width; nothing was written
    FileSystem,         ///< reading or writing a file failed; the step stopped there
};

/// Why a generator step stopped, naming the file concerned.
struct GeneratorError {
    GeneratorErrorKind kind;
    std::string path;    ///< the file or directory concerned; empty for NoOutputDirectory
    std::string detail;  ///< the system's reason, or what is wrong with an input line

    /// One line for a person: "cannot write /out/Sous-dossier_x15/Combi_X8_3.txt: No space left on device".
    [[nodiscard]] std::string message() const;
};

/// What one splitter run wrote.
struct SplitReport {
    std::vector<std::string> file_names;  ///< combination files written, in order of their first pattern
    std::int64_t patterns = 0;            ///< input lines sent to a file
    std::int64_t skipped_empty = 0;       ///< all-'0' input lines, which need no file
};

using SplitOutcome = std::variant<SplitReport, GeneratorError>;

/// The generator of one combination width, writing under one output directory.
///
/// Every file a step writes is written anew: a second run leaves exactly what a single run
/// leaves, byte for byte. Each file is built in memory and written with one create and one
/// append, which gives the same bytes as appending line by line but opens each file twice
/// rather than once per line.
class CombinationGenerator {
public:
    /// `files` must outlive the generator. `output_directory` has no default; it must exist
    /// for the steps to write into it.
    CombinationGenerator(FileSystem& files, std::string output_directory, const SizeVariant& variant);

    [[nodiscard]] std::int32_t width() const { return width_; }
    [[nodiscard]] const std::string& output_directory() const { return output_directory_; }
    /// <output>/ensemble_combinaisons.txt
    [[nodiscard]] std::string master_list_path() const;
    /// <output>/Sous-dossier_x15
    [[nodiscard]] std::string subfolder_path() const;
    /// <output>/Sous-dossier_x15/ensemble_combinaisons_x<N>.txt
    [[nodiscard]] std::string splitter_input_path() const;

    /// Writes the master list: all 2^N patterns of N cells, one per line ending in a line feed,
    /// in ascending binary order from N '0's to N '1's. Replaces any earlier master list.
    [[nodiscard]] std::optional<GeneratorError> Creer_la_liste_de_toute_les_combi();

    /// Reads the splitter input and writes each of its patterns, in input order, to
    /// "Combi_X<N>_<clue key>.txt" in the subfolder; every file it writes is replaced.
    /// An all-'0' line is skipped. A missing input, or an input line that is not N characters
    /// '0'/'1', stops it before anything is written.
    [[nodiscard]] SplitOutcome Creation_des_sous_fichiers();

    /// Prepares the splitter input from the master list: the subfolder is created when absent
    /// and the input receives every line of the master list except the all-'0' one.
    [[nodiscard]] std::optional<GeneratorError> prepare_splitter_input();

    /// Copies the named files of the subfolder into `destination`, an existing directory,
    /// replacing files of the same name there.
    [[nodiscard]] std::optional<GeneratorError> copy_to(std::string_view destination,
                                                        const std::vector<std::string>& file_names);

    /// The whole run for one width: master list, splitter input, splitter, then a copy of the
    /// combination files it wrote into `destination`.
    [[nodiscard]] SplitOutcome generate_into(std::string_view destination);

private:
    [[nodiscard]] std::optional<GeneratorError> check_output_directory() const;
    [[nodiscard]] std::optional<GeneratorError> replace_file(const std::string& path, std::string_view text);

    FileSystem* files_;
    std::string output_directory_;
    std::int32_t width_;
    // The splitter reads this many characters of a pattern for its key: the literal 15 on the
    // 15-cell screens and the column count elsewhere, which is N in every case.
    std::size_t key_bound_;
};

}  // namespace nonogram::library
