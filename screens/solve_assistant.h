// Beyond line logic on a keypad screen: Finish (the whole picture, by a search away from the
// screens' thread), Hint (one more step, with its reason) and Why (what settled a cell).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "complete/next_step.h"
#include "complete/puzzle.h"
#include "engine/size_table.h"
#include "engine/solver.h"
#include "screens/cell_reasons.h"
#include "screens/kept_clues.h"
#include "screens/platform.h"
#include "screens/saved_result.h"
#include "screens/screen.h"
#include "screens/search_job.h"
#include "screens/solver_screen_core.h"

namespace nonogram::screens {

/// Colours of the outlines that mark cell images (`Ui::set_outline`); none while transparent.
inline constexpr Rgba8 no_mark_color{0, 0, 0, 0};
/// A cell that another picture fitting the clues has the other way.
inline constexpr Rgba8 differs_mark_color{230, 0, 230, 255};
/// A cell of the line a step reads, or of the lines that cannot all hold.
inline constexpr Rgba8 line_mark_color{0, 122, 255, 255};
/// A cell the step settles, or the cell asked about.
inline constexpr Rgba8 settled_mark_color{255, 128, 0, 255};

/// How long Finish searches before it shows what it knows.
inline constexpr std::chrono::milliseconds finish_time_limit{5000};
/// How long a hint may count and probe on the screens' thread before it gives up (line steps
/// are always found). The costliest hint measured natively, a full round of probes in vain, takes
/// 0.4 ms on 15 x 15 and 2.2 ms on 30 x 30 (assist_bench): the bound leaves a slower phone room
/// and holds the screen up for under two frames whatever happens.
inline constexpr std::chrono::milliseconds hint_time_limit{25};
/// How long Why may replay reasoning on the screens' thread to explain a cell.
inline constexpr std::chrono::milliseconds why_time_limit{100};

/// The clue texts of a keypad screen checked as Go checks them, and the puzzle they make.
struct CheckedClues {
    KeptClues texts;
    complete::Puzzle puzzle;
};

/// The puzzle of a screen's clue texts, read as Go's line logic reads them, or Go's error.
[[nodiscard]] std::variant<complete::Puzzle, LineLoadError> puzzle_of_kept_clues(const KeptClues& clues);

/// The part of a keypad screen behind Finish, Cancel, Hint and Why. It keeps what the grid
/// shows for sure (the cells Go, hints or Finish settled, for the clues they were settled
/// for), why each cell is what it is, and the search in progress. It paints through the
/// screen's core, writes the label "Explanation", the outlines of the cell images and the
/// buttons "Finish", "Cancel" and "Why", and keeps the saved result as Go does.
class SolveAssistant {
public:
    /// Touches no UI. `core` and everything in `services` must outlive the assistant.
    SolveAssistant(const KeypadSize& size, ScreenServices services, SolverScreenCore& core);
    /// Drops a search still running.
    ~SolveAssistant();
    SolveAssistant(const SolveAssistant&) = delete;
    SolveAssistant& operator=(const SolveAssistant&) = delete;

    /// The creation step, once the saved result is painted: hides Cancel, and takes the saved
    /// result as sure cells, or as one picture of several with its differences outlined, when
    /// it was kept so for the clues the labels hold now.
    void restore(const KeptClues& clues);
    /// Go's solve is about to run: a search in progress is dropped, the marks and the
    /// explanation cleared.
    void before_go();
    /// Go painted `result` (its result string) for `clues`; `impossible`: the clues contradict
    /// each other. Saves the result; false when it could not be saved.
    bool after_go(const KeptClues& clues, std::string_view result, bool impossible);
    /// Starts the search of the whole picture from the cells shown for sure; Cancel takes
    /// Finish's place until the reply is applied (at once from a runner that runs at once).
    void finish(const CheckedClues& clues);
    /// Asks the search to stop; the cells known by then are shown when its reply comes.
    void cancel();
    /// Settles one more step from the cells shown for sure and says why.
    void hint(const CheckedClues& clues);
    /// Turns Why on or off: while it is on, a pressed cell is explained.
    void toggle_why();
    /// A cell image ("Image1 (i)") pressed, with the clue texts the labels hold now: explained
    /// while Why is on.
    void press_cell(std::string_view name, const KeptClues& clues);
    /// Applies the search's reply once it has come.
    void frame_step();
    /// The clue texts changed to `clues`: a search of other clues is dropped, and the
    /// explanation and the marks, which spoke of the old clues, are cleared.
    void clues_changed(const KeptClues& clues);

    [[nodiscard]] bool searching() const { return search_.has_value(); }
    [[nodiscard]] bool why_mode() const { return why_mode_; }

private:
    struct Search {
        KeptClues clues;
        complete::Puzzle puzzle;
        complete::Grid before;  // the sure cells it started from
        bool cancelled = false;
    };

    // The sure cells for `clues`: those kept if they are these clues', else every cell Unknown,
    // which then starts a new story of the grid for these clues.
    complete::Grid base_for(const CheckedClues& clues);
    void start_story(const KeptClues& clues, const complete::Puzzle& puzzle);
    void end_search();
    void drop_search();
    void poll_search();
    void apply(const SearchReply& reply);
    void apply_solution(const Search& search, const SearchReply& reply);
    void apply_stopped(const Search& search, const SearchReply& reply);
    void apply_none(const SearchReply& reply);
    // The cells of `shown` not known in `before`, explained by the reasoning from `before` when asked.
    void defer_new_cells(const Search& search, const complete::Grid& shown, CellOrigin fallback);
    void show_step(const CheckedClues& clues, const complete::NextStep& step);
    // Names the lines of contradicting clues that cannot all hold, found by `deadline`, and
    // marks them; without them, says only that the clues contradict each other.
    void say_contradiction(const complete::Puzzle& puzzle, complete::Deadline deadline);
    void explain_cell(std::int32_t index);

    // The saved result's one picture of several: its cells as found in one picture, those that
    // differ outlined.
    void restore_one_picture(std::string_view shown);
    // Paints `grid`, shows it in Resultats and saves it as it stands for the story's clues: sure,
    // one picture of several (the cells that differ saved undetermined) or only painted.
    void show_grid(const complete::Grid& grid, ResultStanding standing);
    // Saves `cells` for the story's clues; only painted when there is no story. False when not saved.
    bool save_result(std::string_view cells, ResultStanding standing);
    void say(std::string_view text);
    void mark(std::int32_t index, Rgba8 color);
    void mark_line(complete::LineRef line);
    // What a deduction read: its line, or the probed cell of a probe whose two ways agreed.
    void mark_reading(const complete::Deduction& deduction);
    void mark_cells(const std::vector<std::pair<complete::CellRef, complete::Cell>>& cells);
    // Clears the marks but those of the cells that differ in another picture.
    void clear_marks();
    void forget_differences();
    [[nodiscard]] std::int32_t index_of(complete::CellRef cell) const { return cell.row * size_.width() + cell.column; }

    KeypadSize size_;
    ScreenServices services_;
    SolverScreenCore& core_;
    // The clues the grid's story is about, their puzzle, the cells known for sure for them and
    // why each cell is what it shows; nothing before an operation painted anything.
    std::optional<KeptClues> story_clues_;
    std::optional<complete::Puzzle> story_puzzle_;
    complete::Grid sure_;
    CellReasons reasons_;
    std::optional<Search> search_;
    bool why_mode_ = false;
    // The grid shows `sure_` (not one picture of several, nor another clues' grid).
    bool painted_sure_ = false;
    std::vector<std::int32_t> marked_;
    // The cells the picture shown has the other way in another.
    std::vector<std::int32_t> differences_;
};

}  // namespace nonogram::screens
