// Loading, analysis, elimination and the pass driver of the line-logic solve.
#include "engine/solver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "engine/clue_text.h"
#include "engine/combination_file.h"

namespace nonogram {
namespace {

// Counts are 32-bit and wrap like the platform's integers; done unsigned to stay defined.
std::int32_t wrapping_sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// End of the item that starts at `start`: the next line feed, or the end of the text.
std::size_t item_end(const std::string& text, std::size_t start) {
    const std::size_t end = text.find('\n', start);
    return end == std::string::npos ? text.size() : end;
}

// Non-empty items of a text split at every line feed.
std::size_t non_empty_items(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = item_end(text, start);
        if (end > start) ++count;
        start = end + 1;
    }
    return count;
}

// Sets as loading and elimination write them: every item exactly `width` characters and followed
// by a line feed, except perhaps the last. In that form item k starts at k * (width + 1), which
// spares a search for each line feed. The number of items, or nothing for any other text.
std::optional<std::size_t> fixed_width_items(const std::string& set, std::size_t width) {
    const std::size_t size = set.size();
    if (size == 0 || width == 0) return std::nullopt;
    const std::size_t stride = width + 1;
    const std::size_t items = (size + 1) / stride;
    const bool last_terminated = size == items * stride;
    if (!last_terminated && size + 1 != items * stride) return std::nullopt;
    const std::size_t feeds = last_terminated ? items : items - 1;
    for (std::size_t k = 0; k < feeds; ++k) {
        if (set[k * stride + width] != '\n') return std::nullopt;
    }
    // With a line feed at every item end, any further one would split an item.
    if (static_cast<std::size_t>(std::count(set.begin(), set.end(), '\n')) != feeds) return std::nullopt;
    return items;
}

// A clue written as combination files are named (a clue text other than "0") that fits its line:
// its blocks, and how many lines its file holds as the generator writes it.
struct FileClue {
    static constexpr std::size_t max_blocks = 16;  // k blocks take 2k - 1 cells; lines have at most 32
    std::array<std::int32_t, max_blocks> blocks{};
    std::size_t block_count = 0;
    std::int64_t arrangements = 0;  ///< C(width - S + 1, k) for k blocks of S cells in all
};

// Nothing for a clue written otherwise or too long for `width` cells: it names no file.
std::optional<FileClue> file_clue(std::string_view clue, std::int32_t width) {
    const std::variant<std::vector<std::int32_t>, ClueTextError> read = parse_clue_text(clue, width);
    const auto* lengths = std::get_if<std::vector<std::int32_t>>(&read);
    // "0", the empty line, names no file; more blocks than fit a line of 32 cells cannot come.
    if (lengths == nullptr || lengths->empty() || lengths->size() > FileClue::max_blocks) return std::nullopt;
    FileClue parsed;
    std::int64_t filled = 0;
    for (const std::int32_t block : *lengths) {
        filled += block;
        parsed.blocks[parsed.block_count++] = block;
    }
    // The k blocks go into k of the width - S + 1 places between and around the empty cells;
    // each step's product is a binomial coefficient, so the division is exact.
    const std::int64_t places = width - filled + 1;
    const auto blocks = static_cast<std::int64_t>(parsed.block_count);
    parsed.arrangements = 1;
    for (std::int64_t i = 1; i <= blocks; ++i) parsed.arrangements = parsed.arrangements * (places - blocks + i) / i;
    return parsed;
}

// The arrangements of a clue in the order the generator writes them: ascending, each line read as
// a binary number whose first cell is the most significant bit (the order of the texts, too). The
// first has every block pushed to the end of the line. The next one moves the last block that has
// room one cell towards the start and pushes every block after it back to the end. "3.1" on 7
// cells:
//
//   0011101  0111001  0111010  1110001  1110010  1110100
//
// After 0111010 the second block has no room left (it would touch the first), so the first block
// moves and the second goes back to the end: 1110001. The cells are kept as text and changed in
// place, mostly two cells a step.
class ArrangementOrder {
public:
    ArrangementOrder(const FileClue& clue, std::int32_t width) : clue_(&clue), width_(width) {
        cells_.fill('0');
        push_to_end(0);
    }

    [[nodiscard]] bool done() const { return done_; }
    /// The current arrangement, `width` cells; meaningless once done.
    [[nodiscard]] std::string_view cells() const { return {cells_.data(), static_cast<std::size_t>(width_)}; }

    void advance() {
        for (std::size_t i = clue_->block_count; i-- > 0;) {
            const std::int32_t lowest = i == 0 ? 0 : starts_[i - 1] + clue_->blocks[i - 1] + 1;
            if (starts_[i] > lowest) {
                --starts_[i];
                cell(starts_[i]) = '1';
                const std::int32_t end = starts_[i] + clue_->blocks[i];
                cell(end) = '0';
                // The blocks after it go back to the end, over a tail of '0'.
                if (i + 1 < clue_->block_count) {
                    for (std::int32_t p = end + 1; p < width_; ++p) cell(p) = '0';
                    push_to_end(i + 1);
                }
                return;
            }
        }
        done_ = true;
    }

private:
    char& cell(std::int32_t p) { return cells_[static_cast<std::size_t>(p)]; }

    // Blocks `from` ... k - 1 as far towards the end as they go, over cells that are '0'.
    void push_to_end(std::size_t from) {
        std::int32_t end = width_;
        for (std::size_t j = clue_->block_count; j-- > from;) {
            starts_[j] = end - clue_->blocks[j];
            for (std::int32_t p = starts_[j]; p < end; ++p) cell(p) = '1';
            end = starts_[j] - 1;
        }
    }

    const FileClue* clue_;
    std::int32_t width_;
    std::array<std::int32_t, FileClue::max_blocks> starts_{};
    std::array<char, 32> cells_{};
    bool done_ = false;
};

// Whether `n` cells at `a` and at `b` are the same, in words of 8 bytes where a line has that many
// (the last word may overlap the one before): a library call per line would cost more than the
// comparison.
bool same_cells(const char* a, const char* b, std::size_t n) {
    if (n < 8) return std::memcmp(a, b, n) == 0;
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    for (std::size_t i = 0;; i += 8) {
        if (i + 8 > n) i = n - 8;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
        if (i + 8 == n) return true;
    }
}

// Why the line of `set` that starts at `start`, line number `line`, is not the arrangement
// `order` holds. The lines before it are known to be sound.
std::string wrong_line(const std::string& set, std::size_t start, std::int32_t line, std::int32_t width,
                       std::string_view clue, bool complete, const ArrangementOrder& order) {
    const std::string at = "line " + std::to_string(line);
    const std::size_t end = start <= set.size() ? item_end(set, start) : start;
    const auto cells = static_cast<std::size_t>(width);
    if (end - start != cells) {
        return at + " has " + std::to_string(end - start) + " cells instead of " + std::to_string(width);
    }
    const std::string_view text = std::string_view(set).substr(start, cells);
    if (text.find_first_not_of("01") != std::string_view::npos) return at + " holds a character other than 0 and 1";
    const std::string runs = clue_text_from_combination(text);
    if (runs == "0") return at + " has no filled cell";
    if (runs != clue) return at + " has the runs " + runs + " instead of " + std::string(clue);
    // Every line before is an arrangement in order, `width` cells and a line feed.
    if (line > 1 && std::string_view(set).substr(start - cells - 1, cells) == text) {
        return at + " repeats line " + std::to_string(line - 1);
    }
    if (complete && !order.done() && text > order.cells()) return std::string(order.cells()) + " is missing before " + at;
    return at + " is out of order";
}

// What is wrong with a loaded set, if any. Each of its first `count` items (every line the loader
// counted, a blank one included) must be `width` cells of '0' or '1' and an arrangement of `clue`
// that comes later in the generator's order than the line before. When the reader promises whole
// files each must be the very next arrangement, so that a missing line is told where it is
// missing. A sound line costs one comparison with the arrangement expected there and one step of
// the order: no clue is derived and nothing is allocated unless a line is wrong.
std::optional<std::string> damage_in(const std::string& set, std::int32_t count, std::int32_t width,
                                     std::string_view clue_text, const FileClue& clue, bool complete) {
    if (count == 0) return "the file is empty";
    const auto cells = static_cast<std::size_t>(width);
    const std::string_view text(set);
    ArrangementOrder order(clue, width);
    std::size_t start = 0;
    for (std::int32_t line = 1; line <= count; ++line) {
        const bool ended = start + cells <= text.size() && (start + cells == text.size() || text[start + cells] == '\n');
        bool expected = ended && !order.done() && same_cells(order.cells().data(), text.data() + start, cells);
        // A reader without that promise may leave arrangements out: go on to this line's place.
        if (ended && !expected && !complete) {
            const std::string_view here = text.substr(start, cells);
            while (!order.done() && order.cells() < here) order.advance();
            expected = !order.done() && order.cells() == here;
        }
        if (!expected) return wrong_line(set, start, line, width, clue_text, complete, order);
        order.advance();
        start += cells + 1;
    }
    return std::nullopt;
}

// A failure before the path is known; the loader adds the path once it has formed one.
LoadFailure failure_of(LoadFailureKind kind, std::string detail = {}) {
    return LoadFailure{kind, std::move(detail), {}, std::nullopt};
}

// The most bytes a file of `clue` holds: a line of `width` cells and a line feed for each
// arrangement. Nothing may stand at the path of a clue that names no file.
std::size_t most_bytes_of(const std::optional<FileClue>& clue, std::int32_t width) {
    if (!clue) return 0;
    const auto bytes = static_cast<std::uint64_t>(clue->arrangements) * static_cast<std::uint64_t>(width + 1);
    return static_cast<std::size_t>(std::min<std::uint64_t>(bytes, SIZE_MAX));
}

// Reads the file at `path` into `set`, and line by line its count of lines into `count`; never
// more than `max_bytes` of it, whether or not the reader keeps to the bound. What stood there
// instead, if it could not be read; then `set` and `count` hold anything.
std::optional<AssetFault> read_set(const AssetReader& assets, LoadMode mode, const std::string& path,
                                   std::size_t max_bytes, std::string& set, std::int32_t& count) {
    try {
        if (mode == LoadMode::WholeText) {
            AssetText text = assets.read_whole(path, max_bytes);
            if (AssetFault* found = std::get_if<AssetFault>(&text)) return std::move(*found);
            set = std::move(std::get<std::string>(text));
            if (set.size() > max_bytes) {
                // A reader that ignored the bound: let its text go at once, not at the next load.
                const std::uint64_t size = set.size();
                std::string().swap(set);
                return AssetFault{AssetFaultKind::TooLarge, {}, size};
            }
            return std::nullopt;
        }
        // Each line takes its length and a line feed: the file's own terminator, except perhaps
        // after its last line.
        const std::size_t limit = max_bytes == SIZE_MAX ? SIZE_MAX : max_bytes + 1;
        bool beyond = false;
        std::optional<AssetFault> fault = assets.read_lines(path, max_bytes, [&](std::string_view line) {
            if (beyond || line.size() >= limit - set.size() || count == INT32_MAX) {
                beyond = true;
                return;
            }
            set += line;
            set += '\n';
            ++count;
        });
        if (!fault && beyond) return AssetFault{AssetFaultKind::TooLarge, {}, 0};
        return fault;
    } catch (const std::bad_alloc&) {
        return AssetFault{AssetFaultKind::ReadFailed, "out of memory"};
    } catch (const std::length_error&) {
        return AssetFault{AssetFaultKind::ReadFailed, "out of memory"};
    }
}

// The failure of a clue whose file could not be read: the clue's fault when it names no file;
// otherwise its file is missing from the folder, too long to be sound, or something else stands
// in the file's place.
LoadFailure unreadable_file(const std::optional<FileClue>& clue, std::size_t max_bytes, AssetFault found) {
    LoadFailure failure = failure_of(LoadFailureKind::InaccessibleFile);
    if (!clue) {
        failure.kind = LoadFailureKind::NoCombinationFile;
    } else if (found.kind == AssetFaultKind::Missing) {
        failure.kind = LoadFailureKind::UnreadableFile;
    } else if (found.kind == AssetFaultKind::TooLarge) {
        failure.kind = LoadFailureKind::DamagedFile;
        const std::string lines = clue->arrangements == 1 ? "its one combination takes"
                                                          : "its " + std::to_string(clue->arrangements) + " combinations take";
        failure.detail = found.size > max_bytes ? "it has " + std::to_string(found.size) + " bytes, more than the " +
                                                      std::to_string(max_bytes) + " that " + lines
                                                : "it has more than the " + std::to_string(max_bytes) + " bytes that " + lines;
    }
    failure.found = std::move(found);
    return failure;
}

// What a message says of a file that stands at its path but cannot be read.
std::string in_place_of_the_file(const std::optional<AssetFault>& found) {
    if (!found) return "cannot be read";
    switch (found->kind) {
        case AssetFaultKind::Missing:
            return "cannot be read";
        case AssetFaultKind::Directory:
            return "is a directory";
        case AssetFaultKind::NotRegularFile:
            return found->detail.empty() ? "is not a regular file" : "is not a regular file (" + found->detail + ")";
        case AssetFaultKind::PermissionDenied:
            return "cannot be read: permission denied";
        case AssetFaultKind::SymlinkLoop:
            return "is a symbolic link loop";
        case AssetFaultKind::ReadFailed:
            return found->detail.empty() ? "cannot be read" : "cannot be read: " + found->detail;
        case AssetFaultKind::TooLarge:
            return "is too large";
    }
    return "cannot be read";
}

}  // namespace

std::string line_name(LineKind kind, std::int32_t number) {
    return (kind == LineKind::Row ? "Row " : "Column ") + std::to_string(number);
}

std::string LineLoadError::message() const {
    const std::string line = line_name(kind, number);
    switch (failure.kind) {
        case LoadFailureKind::InvalidCharacter:
            return line + ": \"" + clue_text + "\" holds a character other than a digit or '.'";
        case LoadFailureKind::NoCombinationFile:
            return line + ": no arrangement fits \"" + clue_text + "\"";
        case LoadFailureKind::UnreadableFile:
            return line + ": the combination file for \"" + clue_text + "\" cannot be read";
        case LoadFailureKind::InaccessibleFile:
            return line + ": the combination file for \"" + clue_text + "\" " + in_place_of_the_file(failure.found);
        case LoadFailureKind::DamagedFile:
            return line + ": the combination file for \"" + clue_text + "\" is damaged (" + failure.detail + ")";
    }
    return line + ": cannot be loaded";
}

AppSolver::AppSolver(const SizeVariant& variant, const AssetReader& assets, LoadMode mode)
    : nombre_de_lignes(variant.size),
      nombre_de_colonne(variant.size),
      variant_(variant),
      assets_(&assets),
      mode_(mode) {
    if (variant.size < 1 || variant.size > 32 || variant.position_bound < 0 || variant.position_bound > 32) {
        throw std::invalid_argument("grid sizes and position bounds run from 1 to 32");
    }
    const auto n = static_cast<std::size_t>(variant.size);
    string_ensemble_des_combinaisons_ligne.resize(n);
    nbr_combi_restante_ligne.resize(n, 0);
    string_ensemble_des_combinaisons_colonne.resize(n);
    nbr_combi_restante_Colonne.resize(n, 0);
}

std::optional<LoadFailure> AppSolver::Lecteur_de_combinaison(std::string_view string_a_analyser,
                                                          std::string& string_ensemble_combinaison,
                                                          std::int32_t& nbr_combi) const {
    nbr_combi = 0;
    if (string_a_analyser == "0") {
        string_ensemble_combinaison = variant_.empty_combination();
        nbr_combi = 1;
        return std::nullopt;
    }
    if (string_a_analyser == variant_.full_line_clue) {
        string_ensemble_combinaison = variant_.filled_combination();
        nbr_combi = 1;
        return std::nullopt;
    }
    string_ensemble_combinaison.clear();
    // Only digits and '.' may reach a path: a clue never chooses which file is opened.
    if (!is_clue_text_charset(string_a_analyser)) return failure_of(LoadFailureKind::InvalidCharacter);

    const std::string path =
        combination_file_path(assets_->folder(), variant_.size, clue_key_from_text(string_a_analyser));
    const std::optional<FileClue> clue = file_clue(string_a_analyser, variant_.size);
    // The file's name says how long it can be: refused beyond that before it is read.
    const std::size_t max_bytes = most_bytes_of(clue, variant_.size);
    std::optional<AssetFault> fault =
        read_set(*assets_, mode_, path, max_bytes, string_ensemble_combinaison, nbr_combi);
    // A reader may have passed some lines before failing: a failed load leaves nothing.
    const auto fail = [&](LoadFailure failure) -> std::optional<LoadFailure> {
        string_ensemble_combinaison.clear();
        nbr_combi = 0;
        failure.path = path;
        return failure;
    };
    // Every clue that names a file has one in a complete family, so its absence is a fault of the
    // assets, not of the clue.
    if (fault) return fail(unreadable_file(clue, max_bytes, std::move(*fault)));
    // Whatever stands at the path of a clue that names no file, the generator wrote none there.
    if (!clue) return fail(failure_of(LoadFailureKind::NoCombinationFile));
    if (mode_ == LoadMode::WholeText) {
        if (string_ensemble_combinaison.empty()) return fail(failure_of(LoadFailureKind::DamagedFile, "the file is empty"));
        string_ensemble_combinaison.pop_back();
        // Counted apart from `nbr_combi`: stored through the reference, each line feed would
        // cost a memory write the compiler cannot leave out (the set's characters may alias it).
        const auto feeds = std::count(string_ensemble_combinaison.begin(), string_ensemble_combinaison.end(), '\n');
        nbr_combi = static_cast<std::int32_t>(feeds + 1);
    }
    const bool complete = assets_->holds_generated_files();
    if (std::optional<std::string> damage =
            damage_in(string_ensemble_combinaison, nbr_combi, variant_.size, string_a_analyser, *clue, complete)) {
        return fail(failure_of(LoadFailureKind::DamagedFile, std::move(*damage)));
    }
    // A file cut between two lines is sound line by line; only its length tells.
    if (complete && clue->arrangements != nbr_combi) {
        return fail(failure_of(LoadFailureKind::DamagedFile, "it holds " + std::to_string(nbr_combi) +
                                                                 " combinations instead of " +
                                                                 std::to_string(clue->arrangements)));
    }
    return std::nullopt;
}

void AppSolver::Analyse_des_lignes(const std::string& liste_des_combi_restantes, std::int32_t nbr_combi_restantes,
                                std::int32_t numero_ligne) {
    analyse(liste_des_combi_restantes, nbr_combi_restantes, numero_ligne, LineKind::Row);
}

void AppSolver::Analyse_des_colonnes(const std::string& liste_des_combi_restantes, std::int32_t nbr_combi_restantes,
                                  std::int32_t numero_colonne) {
    analyse(liste_des_combi_restantes, nbr_combi_restantes, numero_colonne, LineKind::Column);
}

void AppSolver::analyse(const std::string& set, std::int32_t count, std::int32_t line_number, LineKind kind) {
    const std::int32_t bound = variant_.position_bound;
    const std::uint64_t every_position = (std::uint64_t{1} << bound) - 1;
    // Which positions of the first `count` items hold a '1', and which a '0'. Gathered before any
    // elimination, so the analysis sees one state of the set even if it were a crossing line's.
    std::uint64_t has_one = 0;
    std::uint64_t has_zero = 0;
    const auto width = static_cast<std::size_t>(variant_.size);
    if (count < 1) {
        // Nothing is read: both tests hold everywhere.
    } else if (const std::optional<std::size_t> items = fixed_width_items(set, width)) {
        // Position by position, stopping at the first item that makes a position mixed: a set
        // with a few known cells is then read whole only at those cells.
        const std::size_t stride = width + 1;
        const std::size_t read = std::min(static_cast<std::size_t>(count), *items);
        const std::size_t limit = std::min(static_cast<std::size_t>(bound), width);
        for (std::size_t p = 0; p < limit; ++p) {
            bool one = false;
            bool zero = false;
            for (std::size_t k = 0; k < read && !(one && zero); ++k) {
                const char c = set[k * stride + p];
                one = one || c == '1';
                zero = zero || c == '0';
            }
            if (one) has_one |= std::uint64_t{1} << p;
            if (zero) has_zero |= std::uint64_t{1} << p;
        }
    } else {
        std::int32_t read = 0;
        for (std::size_t start = 0; read < count && start <= set.size(); ++read) {
            const std::size_t end = item_end(set, start);
            const std::size_t length = end - start;
            const std::size_t limit = length < static_cast<std::size_t>(bound) ? length : static_cast<std::size_t>(bound);
            for (std::size_t p = 0; p < limit; ++p) {
                const char c = set[start + p];
                if (c == '1') {
                    has_one |= std::uint64_t{1} << p;
                } else if (c == '0') {
                    has_zero |= std::uint64_t{1} << p;
                }
            }
            // Once every position is mixed, further items cannot change the outcome.
            if ((has_one & has_zero) == every_position) break;
            start = end + 1;
        }
    }
    for (std::int32_t p = 0; p < bound; ++p) {
        const std::uint64_t bit = std::uint64_t{1} << p;
        const bool no_one = count < 1 || (has_one & bit) == 0;
        const bool no_zero = count < 1 || (has_zero & bit) == 0;
        if (kind == LineKind::Row) {
            if (no_zero) Supprimer_les_combi_ligne(p, '1', line_number);
            if (no_one) Supprimer_les_combi_ligne(p, '0', line_number);
        } else {
            if (no_zero) Supprimer_les_combi_colonne(p, '1', line_number);
            if (no_one) Supprimer_les_combi_colonne(p, '0', line_number);
        }
    }
}

void AppSolver::Supprimer_les_combi_ligne(std::int32_t valeur_colonne, char valeur_a_conserver, std::int32_t numero_ligne) {
    if (valeur_colonne < 0 || valeur_colonne >= nombre_de_colonne) return;
    const auto column = static_cast<std::size_t>(valeur_colonne);
    eliminate(string_ensemble_des_combinaisons_colonne[column], nbr_combi_restante_Colonne[column],
              wrapping_sub(numero_ligne, 1), valeur_a_conserver);
}

void AppSolver::Supprimer_les_combi_colonne(std::int32_t valeur_ligne, char valeur_a_conserver, std::int32_t numero_colonne) {
    if (valeur_ligne < 0 || valeur_ligne >= nombre_de_lignes) return;
    const auto row = static_cast<std::size_t>(valeur_ligne);
    eliminate(string_ensemble_des_combinaisons_ligne[row], nbr_combi_restante_ligne[row], wrapping_sub(numero_colonne, 1),
              valeur_a_conserver);
}

void AppSolver::eliminate(std::string& set, std::int32_t& count, std::int32_t position, char keep) const {
    // Walks as many items as the set has non-empty ones, keeps those with `keep` at `position`,
    // each followed by a line feed. Kept items move forward in place, so a set from which nothing
    // is removed and that already ends every item with a line feed is not rewritten at all.
    const auto width = static_cast<std::size_t>(variant_.size);
    const std::optional<std::size_t> fixed = fixed_width_items(set, width);
    const std::size_t walk = fixed ? *fixed : non_empty_items(set);
    std::size_t read = 0;
    std::size_t write = 0;
    std::int32_t removed = 0;
    for (std::size_t walked = 0; walked < walk; ++walked) {
        const std::size_t end = fixed ? read + width : item_end(set, read);
        const std::size_t length = end - read;
        const bool kept = position >= 0 && static_cast<std::size_t>(position) < length &&
                          set[read + static_cast<std::size_t>(position)] == keep;
        if (kept) {
            if (write != read) std::memmove(set.data() + write, set.data() + read, length);
            write += length;
            if (write == set.size()) {
                set.push_back('\n');
            } else if (set[write] != '\n') {
                set[write] = '\n';
            }
            ++write;
        } else {
            ++removed;
        }
        read = end + 1;
    }
    set.resize(write);
    count = wrapping_sub(count, removed);
}

void AppSolver::Total_nombre_combi_restante() {
    std::int32_t total = 0;
    for (std::int32_t count : nbr_combi_restante_ligne) total = wrapping_add(total, count);
    for (std::int32_t count : nbr_combi_restante_Colonne) total = wrapping_add(total, count);
    total_combi_restante = total;
}

SolveOutcome AppSolver::solve(std::span<const std::string> row_clues, std::span<const std::string> column_clues) {
    const auto n = static_cast<std::size_t>(nombre_de_colonne);
    if (row_clues.size() != n || column_clues.size() != n) {
        throw std::invalid_argument("a solve takes one clue per row and one per column");
    }

    for (std::size_t k = 0; k < n; ++k) {
        if (std::optional<LoadFailure> failure = Lecteur_de_combinaison(
                row_clues[k], string_ensemble_des_combinaisons_ligne[k], nbr_combi_restante_ligne[k])) {
            return LineLoadError{LineKind::Row, static_cast<std::int32_t>(k + 1), row_clues[k], std::move(*failure)};
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (std::optional<LoadFailure> failure = Lecteur_de_combinaison(
                column_clues[k], string_ensemble_des_combinaisons_colonne[k], nbr_combi_restante_Colonne[k])) {
            return LineLoadError{LineKind::Column, static_cast<std::int32_t>(k + 1), column_clues[k], std::move(*failure)};
        }
    }
    return solve_loaded();
}

SolvedGrid AppSolver::solve_loaded() {
    const auto n = static_cast<std::size_t>(nombre_de_colonne);
    CellGrid grid(nombre_de_colonne);

    // The total of the freshly loaded sets is unknown, exactly as on a screen's first solve: the
    // first pass is never compared with an earlier solve's final total, which could stop a solve
    // after one pass and make its result depend on what was solved before.
    total_combi_restante = -1;
    std::int32_t pass_counter = 0;
    std::int32_t passes = 0;
    if (total_combi_restante != nbr_combi_du_dernier_tour) {
        while (true) {
            nbr_combi_du_dernier_tour = total_combi_restante;
            for (std::size_t k = 0; k < n; ++k) {
                Analyse_des_lignes(string_ensemble_des_combinaisons_ligne[k], nbr_combi_restante_ligne[k],
                                   static_cast<std::int32_t>(k + 1));
            }
            for (std::size_t k = 0; k < n; ++k) {
                Analyse_des_colonnes(string_ensemble_des_combinaisons_colonne[k], nbr_combi_restante_Colonne[k],
                                     static_cast<std::int32_t>(k + 1));
            }
            Total_nombre_combi_restante();
            ++passes;
            if (pass_counter > max_passes - 2) break;
            ++pass_counter;
            if (total_combi_restante == nbr_combi_du_dernier_tour) break;
        }
    }

    for (std::size_t k = 0; k < n; ++k) {
        const auto row = static_cast<std::int32_t>(k + 1);
        if (nbr_combi_restante_ligne[k] == 1) {
            Remplissage_ligne_classique(row, grid, string_ensemble_des_combinaisons_ligne[k]);
        } else {
            Remplissage_partiel_ligne(row, grid, string_ensemble_des_combinaisons_ligne[k]);
        }
    }
    std::string printed = print_grid(grid);
    nbr_combi_du_dernier_tour = -10;
    std::string result = result_string(printed);
    return SolvedGrid{std::move(grid), std::move(printed), std::move(result), total_combi_restante, passes};
}

}  // namespace nonogram
