// The line store of one puzzle and the line-logic solve over it: loading every line's
// combinations from its clue, pruning crossing lines in passes, and filling the grid.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/assets.h"
#include "engine/grid.h"
#include "engine/size_table.h"

namespace nonogram {

/// How combination files are read: line by line (desktop) or as one whole text (Android).
enum class LoadMode { LineByLine, WholeText };

enum class LineKind { Row, Column };

/// "Row 3" or "Column 12": the name the screens give a line.
[[nodiscard]] std::string line_name(LineKind kind, std::int32_t number);

/// Why a clue text could not be turned into combinations.
enum class LoadFailureKind {
    InvalidCharacter,   ///< the clue holds something other than '0'..'9' and '.': no file is looked up
    NoCombinationFile,  ///< no combination file of this width is named by the clue
    UnreadableFile,     ///< the clue fits its line, so a complete assets folder has its file, but it is missing
    InaccessibleFile,   ///< the clue's file is there but cannot be read: `found` says what stands in its place
    DamagedFile,        ///< the file is read but is empty or holds a line that is not the next arrangement
};

struct LoadFailure {
    LoadFailureKind kind;
    std::string detail;  ///< for a damaged file: what is wrong with it
    std::string path;  ///< the combination file looked up, empty when none was
    std::optional<AssetFault> found;  ///< what stood at `path` when it could not be read
};

/// A failed load, naming the line and its clue so that a caller can say what is wrong.
struct LineLoadError {
    LineKind kind;
    std::int32_t number;  ///< 1-based row or column
    std::string clue_text;
    LoadFailure failure;

    /// One line for a person: Row 3: no arrangement fits "3..2"; for a clue that fits but whose
    /// file is gone: Row 3: the combination file for "3.1.2" cannot be read; for one in whose
    /// place stands something else: Row 3: the combination file for "3.1.2" is a directory
    [[nodiscard]] std::string message() const;
};

/// What a completed solve hands back.
struct SolvedGrid {
    CellGrid grid;
    std::string printed_grid;   ///< N lines of N digits 0, 1, 5
    std::string result_string;  ///< the printed grid without line feeds
    std::int32_t total;         ///< remaining combinations of all lines; 0: the clues contradict each other
    std::int32_t passes;        ///< passes run, 1 to 101
};

using SolveOutcome = std::variant<SolvedGrid, LineLoadError>;

/// What the user is told of a solve whose final total is 0: the clues contradict each other.
inline constexpr std::string_view impossible_message = "No result / impossible combination";

/// Upper bound on passes in one solve.
inline constexpr std::int32_t max_passes = 101;

/// The app's solver: the line-logic solve that every Go press runs, on square grids of the size
/// table's sizes whose lines' arrangements are read from combination files (the default mode of
/// nonogram-solve runs it too; its other modes run the complete solver of complete/, for any
/// size). It holds one puzzle's line store and working values, as a solver screen owns them.
/// Each line's combination set is a text of combinations separated by line feeds; its remaining
/// count is kept beside it. Index k - 1 of each array is line k.
class AppSolver {
public:
    /// `assets` must outlive the solver.
    AppSolver(const SizeVariant& variant, const AssetReader& assets, LoadMode mode);

    [[nodiscard]] const SizeVariant& variant() const { return variant_; }

    /// Loads one line's combinations from its clue text into `string_ensemble_combinaison` and
    /// `nbr_combi`. "0" and the full-line clue are answered without a file; any other clue reads
    /// the file its key names. On failure the set is empty and the count 0.
    [[nodiscard]] std::optional<LoadFailure> Lecteur_de_combinaison(std::string_view string_a_analyser,
                                                                    std::string& string_ensemble_combinaison,
                                                                    std::int32_t& nbr_combi) const;

    /// Finds the known cells of row `numero_ligne` from the first `nbr_combi_restantes` items of its
    /// set and prunes every crossing column to agree with them. Changes columns only.
    void Analyse_des_lignes(const std::string& liste_des_combi_restantes, std::int32_t nbr_combi_restantes,
                            std::int32_t numero_ligne);
    /// The mirror of `Analyse_des_lignes` for column `numero_colonne`; changes rows only.
    void Analyse_des_colonnes(const std::string& liste_des_combi_restantes, std::int32_t nbr_combi_restantes,
                              std::int32_t numero_colonne);

    /// Column `valeur_colonne` + 1 keeps only the combinations with `valeur_a_conserver` at
    /// position `numero_ligne` - 1. A column outside the grid is left alone.
    void Supprimer_les_combi_ligne(std::int32_t valeur_colonne, char valeur_a_conserver, std::int32_t numero_ligne);
    /// Row `valeur_ligne` + 1 keeps only the combinations with `valeur_a_conserver` at position
    /// `numero_colonne` - 1. A row outside the grid is left alone.
    void Supprimer_les_combi_colonne(std::int32_t valeur_ligne, char valeur_a_conserver, std::int32_t numero_colonne);

    /// Sets `total_combi_restante` to the sum of the 2N remaining counts (32-bit, wrapping).
    void Total_nombre_combi_restante();

    /// Solves N row clues and N column clues (none empty: the caller writes "0" for an empty
    /// clue). The result depends only on the clues, never on earlier solves of this object.
    /// Precondition: both spans hold N texts.
    [[nodiscard]] SolveOutcome solve(std::span<const std::string> row_clues, std::span<const std::string> column_clues);

    /// What `solve` does after its 2N loads: passes over the line store as it stands until a pass
    /// removes nothing or 101 have run, then the grid filled from the rows. For sets placed in the
    /// store by the caller, such as hand-made ones that no combination file could hold.
    [[nodiscard]] SolvedGrid solve_loaded();

    const std::int32_t nombre_de_lignes;
    const std::int32_t nombre_de_colonne;

    std::vector<std::string> string_ensemble_des_combinaisons_ligne;
    std::vector<std::int32_t> nbr_combi_restante_ligne;
    std::vector<std::string> string_ensemble_des_combinaisons_colonne;
    std::vector<std::int32_t> nbr_combi_restante_Colonne;

    std::int32_t total_combi_restante = -1;
    std::int32_t nbr_combi_du_dernier_tour = -10;

private:
    void analyse(const std::string& set, std::int32_t count, std::int32_t line_number, LineKind kind);
    void eliminate(std::string& set, std::int32_t& count, std::int32_t position, char keep) const;

    SizeVariant variant_;
    const AssetReader* assets_;
    LoadMode mode_;
};

}  // namespace nonogram
