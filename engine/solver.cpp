// Loading, analysis, elimination and the pass driver of the line-logic solve.
#include "engine/solver.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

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

// What is wrong with a loaded set, if any: each of its first `count` items (every line the loader
// counted, a blank one included) must be `width` cells of '0' or '1'.
std::optional<std::string> damage_in(const std::string& set, std::int32_t count, std::size_t width) {
    if (count == 0) return "the file is empty";
    std::size_t start = 0;
    for (std::int32_t line = 1; line <= count; ++line) {
        const std::size_t end = start <= set.size() ? item_end(set, start) : start;
        const std::size_t length = end - start;
        if (length != width) {
            return "line " + std::to_string(line) + " has " + std::to_string(length) + " cells instead of " +
                   std::to_string(width);
        }
        for (std::size_t p = start; p < end; ++p) {
            if (set[p] != '0' && set[p] != '1') return "line " + std::to_string(line) + " holds a character other than 0 and 1";
        }
        start = end + 1;
    }
    return std::nullopt;
}

// How many lines the file of `clue` holds as the generator writes it: C(width - S + 1, k) for k
// blocks of S cells in all, when `clue` is written as combination files are named (block lengths
// of at least 1 in decimal without leading zeros, joined by single '.') and fits `width` cells.
// Nothing for any other clue, which names no file.
std::optional<std::int64_t> arrangements_of(std::string_view clue, std::int32_t width) {
    std::int64_t cells = -1;  // no gap before the first block
    std::int64_t filled = 0;
    std::int64_t blocks = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = clue.find('.', start);
        const std::string_view part = clue.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty() || part.size() > 2 || part.front() == '0') return std::nullopt;
        std::int64_t block = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            block = block * 10 + (c - '0');
        }
        cells += block + 1;
        filled += block;
        ++blocks;
        if (cells > width) return std::nullopt;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // The k blocks go into k of the width - S + 1 places between and around the empty cells;
    // each step's product is a binomial coefficient, so the division is exact.
    const std::int64_t places = width - filled + 1;
    std::int64_t count = 1;
    for (std::int64_t i = 1; i <= blocks; ++i) count = count * (places - blocks + i) / i;
    return count;
}

// True when `clue` names a file: every such clue has one in a complete family, so its absence is
// a fault of the assets, not of the clue.
bool names_a_file(std::string_view clue, std::int32_t width) { return arrangements_of(clue, width).has_value(); }

// The failure of a clue whose file at `path` could not be read: the clue's fault only when no
// file is named by it.
LoadFailure unreadable_file(std::string_view clue, std::int32_t width, const std::string& path) {
    return LoadFailure{names_a_file(clue, width) ? LoadFailureKind::UnreadableFile : LoadFailureKind::NoCombinationFile,
                       {}, path};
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
    if (!is_clue_text_charset(string_a_analyser)) return LoadFailure{LoadFailureKind::InvalidCharacter, {}, {}};

    const std::string path =
        combination_file_path(assets_->folder(), variant_.size, clue_key_from_text(string_a_analyser));
    if (mode_ == LoadMode::WholeText) {
        std::optional<std::string> text = assets_->read_whole(path);
        if (!text) return unreadable_file(string_a_analyser, variant_.size, path);
        if (text->empty()) return LoadFailure{LoadFailureKind::DamagedFile, "the file is empty", path};
        string_ensemble_combinaison = std::move(*text);
        string_ensemble_combinaison.pop_back();
        nbr_combi = 1;
        for (char c : string_ensemble_combinaison) {
            if (c == '\n') ++nbr_combi;
        }
    } else {
        const bool opened = assets_->read_lines(path, [&](std::string_view line) {
            string_ensemble_combinaison += line;
            string_ensemble_combinaison += '\n';
            ++nbr_combi;
        });
        if (!opened) {
            // A reader may have passed some lines before failing: a failed load leaves nothing.
            string_ensemble_combinaison.clear();
            nbr_combi = 0;
            return unreadable_file(string_a_analyser, variant_.size, path);
        }
    }
    if (std::optional<std::string> damage =
            damage_in(string_ensemble_combinaison, nbr_combi, static_cast<std::size_t>(variant_.size))) {
        string_ensemble_combinaison.clear();
        nbr_combi = 0;
        return LoadFailure{LoadFailureKind::DamagedFile, std::move(*damage), path};
    }
    // A file cut between two lines is sound line by line; only its length tells.
    if (assets_->holds_generated_files()) {
        const std::optional<std::int64_t> lines = arrangements_of(string_a_analyser, variant_.size);
        if (lines && *lines != nbr_combi) {
            const std::string detail =
                "it holds " + std::to_string(nbr_combi) + " combinations instead of " + std::to_string(*lines);
            string_ensemble_combinaison.clear();
            nbr_combi = 0;
            return LoadFailure{LoadFailureKind::DamagedFile, detail, path};
        }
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
    CellGrid grid(nombre_de_colonne);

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
