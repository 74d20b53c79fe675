// The saved result of a keypad grid: its cells, and how they stand for the clues they were
// saved with, kept so that every moment of a save reads safely at the next start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/size_table.h"
#include "screens/kept_clues.h"
#include "screens/platform.h"

namespace nonogram::screens {

/// Colours of a cell image by cell code.
inline constexpr Rgba8 empty_cell_color{255, 255, 255, 255};
inline constexpr Rgba8 filled_cell_color{0, 0, 0, 255};
inline constexpr Rgba8 undetermined_cell_color{255, 235, 4, 255};

/// The colour of a cell code of a result string: '0' white, '1' black, any other code yellow.
[[nodiscard]] Rgba8 cell_code_color(char code);

/// How the cells of a saved result stand for the clues they were saved with.
enum class ResultStanding {
    /// Nothing more than the cells: the result of contradicting clues, one saved by an older
    /// version, or one whose clues were never written.
    Painted,
    /// Every decided cell holds in every picture that fits the clues.
    Sure,
    /// One picture of several that fit the clues; the cells another picture has the other way
    /// are saved undetermined.
    OnePicture,
};

/// The settings key that tells which clues the saved result stands for, and how:
/// "Result_clues_X" + the size text.
[[nodiscard]] std::string result_clues_key(const KeypadSize& size);

/// The saved result of one grid in the settings store. The cells are kept under
/// "Saugarde_X" + the size text, as `W * H` codes '0', '1' and '5' row after row. Under
/// `result_clues_key` the clues they stand for, in the kept clues' encoding: as they are for
/// sure cells ("1/2.1/0|3/1.1"), after "pictures:" for one picture of several; without that key
/// the cells are only painted.
///
/// The two keys are written one after the other, so each save is ordered so that a stop
/// between any two writes (a kill, a full disk) leaves a state the next start reads safely:
/// the clues key is removed before the cells change and written after them, so that it never
/// stands beside cells it was not written for. The one exception, cells saved for the clues and
/// standing the key already says, replaces only the cells: old and new stand the same way.
class SavedResult {
public:
    /// `settings` must outlive the object.
    SavedResult(Settings& settings, const KeypadSize& size) : settings_(settings), size_(size) {}

    /// The saved cells as stored (any text: a reader checks them); nothing when none are kept.
    [[nodiscard]] std::optional<std::string> cells() const;
    /// How the saved cells stand for `clues`: Painted unless they were saved for exactly these.
    [[nodiscard]] ResultStanding standing_for(const KeptClues& clues) const;

    /// Saves `cells` for `clues` as `standing` (the clues are not read for Painted). False when
    /// the cells could not be saved; then the store holds the earlier cells, or the new ones
    /// without what they stand for.
    bool save(std::string_view cells, ResultStanding standing, const KeptClues& clues);
    /// Erases the cells and what they stand for, keeping the grid's kept clues.
    void erase();
    /// Erases the cells, what they stand for and the grid's kept clues: the grid as never opened.
    void erase_with_clues();

private:
    Settings& settings_;
    KeypadSize size_;
};

}  // namespace nonogram::screens
