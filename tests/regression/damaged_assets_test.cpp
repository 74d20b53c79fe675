// A copy of the combination files with one file deleted, cut short, holding a short line or lines
// that are not its clue's arrangements in order, or replaced by something that is no readable
// file: the solve names the line and its clue and says what is wrong, and a keypad screen shows
// that and keeps its last result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/assets.h"
#include "engine/size_table.h"
#include "engine/solver.h"
#include "screens/keypad_screen.h"
#include "support/memory_platform.h"
#include "screens/screen_factory.h"
#include "screens/screen_host.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;

// A private copy of the generated combination files, removed with the object.
class AssetsCopy {
public:
    AssetsCopy() {
        std::random_device seed;
        path_ = fs::temp_directory_path() / ("nonogram_assets_" + std::to_string(seed()));
        fs::create_directories(path_);
        for (const auto& entry : fs::directory_iterator(NONOGRAM_ASSETS_DIR)) {
            fs::copy_file(entry.path(), path_ / entry.path().filename());
        }
    }
    ~AssetsCopy() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The damages, each to one file of the copy.
void delete_file(const fs::path& file) { fs::remove(file); }
void empty_file(const fs::path& file) { write_all(file, ""); }
// Cut after 40 whole lines and 7 cells of the 41st.
void cut_mid_line(const fs::path& file) { write_all(file, read_all(file).substr(0, 40 * 16 + 7)); }
// Line 5 loses its last cell: 14 cells in a file of width 15.
// Each line of a 15-cell file: its cells and a line feed.
constexpr std::size_t line_bytes = 16;
void shorten_line_5(const fs::path& file) { write_all(file, read_all(file).erase(4 * line_bytes + 14, 1)); }
// Lines of 15 cells that are not the clue's arrangements in order. Line 5 is 000001110001011,
// line 7 000001110010110 and line 8 000001110100011.
void fill_a_cell_of_line_5(const fs::path& file) {
    std::string text = read_all(file);
    text[4 * line_bytes + 10] = '1';  // 000001110011011: runs 3.2.2
    write_all(file, text);
}
void remove_line_7(const fs::path& file) { write_all(file, read_all(file).erase(6 * line_bytes, line_bytes)); }
void repeat_line_7_for_line_8(const fs::path& file) {
    std::string text = read_all(file);
    write_all(file, text.replace(7 * line_bytes, line_bytes, text.substr(6 * line_bytes, line_bytes)));
}
void swap_lines_7_and_8(const fs::path& file) {
    std::string text = read_all(file);
    const std::string line_7 = text.substr(6 * line_bytes, line_bytes);
    text.replace(6 * line_bytes, line_bytes, text.substr(7 * line_bytes, line_bytes));
    write_all(file, text.replace(7 * line_bytes, line_bytes, line_7));
}

// Something in the file's place that is no readable file.
void make_it_a_folder(const fs::path& file) {
    fs::remove(file);
    fs::create_directory(file);
}
void make_it_a_fifo(const fs::path& file) {
    fs::remove(file);
    if (::mkfifo(file.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
}
void link_it_to_dev_zero(const fs::path& file) {
    fs::remove(file);
    fs::create_symlink("/dev/zero", file);
}
void link_it_to_itself(const fs::path& file) {
    fs::remove(file);
    fs::create_symlink(file.filename(), file);
}
void link_it_to_nothing(const fs::path& file) {
    fs::remove(file);
    fs::create_symlink("Combi_X15_gone.txt", file);
}
void forbid_reading_it(const fs::path& file) { fs::permissions(file, fs::perms::none); }

// Longer than the clue's 120 lines of 16 bytes: by one line, or grown to a gibibyte or three
// (sparse: the bytes take no room on disk, but a read of them would take that much memory).
void repeat_the_last_line(const fs::path& file) {
    const std::string text = read_all(file);
    write_all(file, text + text.substr(text.size() - 16));
}
void grow_to_1_gib(const fs::path& file) { fs::resize_file(file, std::uintmax_t{1} << 30); }
void grow_to_3_gib(const fs::path& file) { fs::resize_file(file, std::uintmax_t{3} << 30); }

struct DamageCase {
    std::string name;
    std::function<void(const fs::path&)> damage;
    LoadMode mode;
    LoadFailureKind kind;
    std::string message;              ///< of the failure on column 4, whose clue is "3.1.2"
    bool needs_permissions = false;  ///< only meaningful when permissions hold: not as root
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedAssets : public ::testing::TestWithParam<DamageCase> {
protected:
    AssetsCopy copy_;
    const fs::path damaged_ = copy_.path() / "Combi_X15_3-1-2.txt";
    // As the app and the command-line solver read their folders.
    const FilesystemAssets assets_{copy_.path().string(), /*generated_files=*/true};
};

// Column 4 reads the damaged file; the rows before it read good ones.
std::vector<std::string> rows_15() { return {"1", "2.2", "15", "0", "7.7", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1"}; }
std::vector<std::string> columns_15() {
    return {"0", "0", "0", "3.1.2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
}

TEST_P(DamagedAssets, SolveNamesTheLineAndItsClue) {
    const DamageCase& c = GetParam();
    if (c.needs_permissions && ::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    c.damage(damaged_);
    AppSolver solver(Resolution_x15, assets_, c.mode);
    const SolveOutcome outcome = solver.solve(rows_15(), columns_15());
    ASSERT_TRUE(std::holds_alternative<LineLoadError>(outcome));
    const LineLoadError& error = std::get<LineLoadError>(outcome);
    EXPECT_EQ(error.kind, LineKind::Column);
    EXPECT_EQ(error.number, 4);
    EXPECT_EQ(error.clue_text, "3.1.2");
    EXPECT_EQ(error.failure.kind, c.kind);
    EXPECT_EQ(error.failure.path, damaged_.string());
    EXPECT_EQ(error.message(), c.message);
    // The failed line holds nothing; the lines loaded before it are whole.
    EXPECT_EQ(solver.string_ensemble_des_combinaisons_colonne[3], "");
    EXPECT_EQ(solver.nbr_combi_restante_Colonne[3], 0);
    EXPECT_EQ(solver.nbr_combi_restante_ligne[1], 66);  // "2.2" in 15 cells: C(12, 2)
}

// The keypad screen shows the failure and keeps the result and the cells of the solve before.
TEST_P(DamagedAssets, KeypadScreenShowsTheFailureAndKeepsItsResult) {
    const DamageCase& c = GetParam();
    if (c.needs_permissions && ::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    const AssetReader& assets = assets_;
    screens::MemoryUi ui;
    screens::MemoryLayouts layouts(ui);
    screens::MemorySettings settings;
    screens::MemoryInput input;
    screens::MemorySystem system;
    system.platform_id = c.mode == LoadMode::WholeText ? screens::PlatformId::Android : screens::PlatformId::Other;
    screens::ScreenHost host(layouts, ui, settings, input, system, assets, screens::screen_factory({}));
    host.start(Resolution_x15.screen_name);
    auto* screen = dynamic_cast<screens::KeypadScreen*>(host.current());
    ASSERT_NE(screen, nullptr);
    auto press = [&](std::int32_t key) { host.run([&] { screen->Clic_clavier(key); }); };
    // Column 4 reads "3.1.2", solved once while the file is whole.
    for (int k = 1; k < 4; ++k) press(screens::key_next_line);
    for (std::int32_t key : {3, screens::key_dot, 1, screens::key_dot, 2}) press(key);
    host.run([&] { screen->Lancer_le_calcul(); });
    const std::optional<std::string> saved = settings.get_text(Resolution_x15.saved_result_key());
    const std::optional<std::string> printed = ui.text("Resultats");
    ASSERT_TRUE(saved.has_value());
    const screens::Rgba8 first_cell = ui.find("Image1 (0)")->color;

    c.damage(damaged_);
    host.run([&] { screen->Lancer_le_calcul(); });
    EXPECT_EQ(ui.text("Texte_avertissement"), c.message);
    EXPECT_EQ(ui.text("Resultats"), printed);
    EXPECT_EQ(settings.get_text(Resolution_x15.saved_result_key()), saved);
    EXPECT_EQ(ui.find("Image1 (0)")->color, first_cell);
    EXPECT_EQ(ui.text("Column 4"), "3.1.2");
}

INSTANTIATE_TEST_SUITE_P(
    Column4, DamagedAssets,
    ::testing::Values(
        DamageCase{"Deleted_LineByLine", delete_file, LoadMode::LineByLine, LoadFailureKind::UnreadableFile,
                   "Column 4: the combination file for \"3.1.2\" cannot be read"},
        DamageCase{"Deleted_WholeText", delete_file, LoadMode::WholeText, LoadFailureKind::UnreadableFile,
                   "Column 4: the combination file for \"3.1.2\" cannot be read"},
        DamageCase{"Emptied_LineByLine", empty_file, LoadMode::LineByLine, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (the file is empty)"},
        DamageCase{"Emptied_WholeText", empty_file, LoadMode::WholeText, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (the file is empty)"},
        DamageCase{"CutMidLine_LineByLine", cut_mid_line, LoadMode::LineByLine, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (line 41 has 7 cells instead of 15)"},
        // Read whole, the text loses its last character as the line feed it should be.
        DamageCase{"CutMidLine_WholeText", cut_mid_line, LoadMode::WholeText, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (line 41 has 6 cells instead of 15)"},
        DamageCase{"Line5Of14_LineByLine", shorten_line_5, LoadMode::LineByLine, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (line 5 has 14 cells instead of 15)"},
        DamageCase{"Line5Of14_WholeText", shorten_line_5, LoadMode::WholeText, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (line 5 has 14 cells instead of 15)"},
        DamageCase{"Line5OfOtherRuns_LineByLine", fill_a_cell_of_line_5, LoadMode::LineByLine, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (line 5 has the runs 3.2.2 instead of 3.1.2)"},
        DamageCase{"Line5OfOtherRuns_WholeText", fill_a_cell_of_line_5, LoadMode::WholeText, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (line 5 has the runs 3.2.2 instead of 3.1.2)"},
        DamageCase{"Line7Removed_LineByLine", remove_line_7, LoadMode::LineByLine, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (000001110010110 is missing before line 7)"},
        DamageCase{"Line7Removed_WholeText", remove_line_7, LoadMode::WholeText, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (000001110010110 is missing before line 7)"},
        DamageCase{"Line7Repeated_LineByLine", repeat_line_7_for_line_8, LoadMode::LineByLine, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (line 8 repeats line 7)"},
        DamageCase{"Line7Repeated_WholeText", repeat_line_7_for_line_8, LoadMode::WholeText, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (line 8 repeats line 7)"},
        DamageCase{"Lines7And8Swapped_LineByLine", swap_lines_7_and_8, LoadMode::LineByLine, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (000001110010110 is missing before line 7)"},
        DamageCase{"Lines7And8Swapped_WholeText", swap_lines_7_and_8, LoadMode::WholeText, LoadFailureKind::DamagedFile,
                   "Column 4: the combination file for \"3.1.2\" is damaged (000001110010110 is missing before line 7)"}),
    [](const ::testing::TestParamInfo<DamageCase>& case_info) { return case_info.param.name; });

// The same damage read in both modes.
std::vector<DamageCase> in_both_modes(const std::string& name, void (*damage)(const fs::path&), LoadFailureKind kind,
                                      const std::string& message, bool needs_permissions = false) {
    return {DamageCase{name + "_LineByLine", damage, LoadMode::LineByLine, kind, message, needs_permissions},
            DamageCase{name + "_WholeText", damage, LoadMode::WholeText, kind, message, needs_permissions}};
}

std::vector<DamageCase> replaced_or_grown() {
    const std::string column_4 = "Column 4: the combination file for \"3.1.2\" ";
    std::vector<DamageCase> cases;
    for (std::vector<DamageCase> both : {
             in_both_modes("Folder", make_it_a_folder, LoadFailureKind::InaccessibleFile, column_4 + "is a directory"),
             in_both_modes("Fifo", make_it_a_fifo, LoadFailureKind::InaccessibleFile,
                           column_4 + "is not a regular file (a FIFO)"),
             in_both_modes("LinkToDevZero", link_it_to_dev_zero, LoadFailureKind::InaccessibleFile,
                           column_4 + "is not a regular file (a character device)"),
             in_both_modes("LinkLoop", link_it_to_itself, LoadFailureKind::InaccessibleFile,
                           column_4 + "is a symbolic link loop"),
             // A link to nothing leaves the file missing, as a deleted one is.
             in_both_modes("LinkToNothing", link_it_to_nothing, LoadFailureKind::UnreadableFile, column_4 + "cannot be read"),
             in_both_modes("NoReadPermission", forbid_reading_it, LoadFailureKind::InaccessibleFile,
                           column_4 + "cannot be read: permission denied", /*needs_permissions=*/true),
             in_both_modes("OneLineMore", repeat_the_last_line, LoadFailureKind::DamagedFile,
                           column_4 + "is damaged (it has 1936 bytes, more than the 1920 that its 120 combinations take)"),
             in_both_modes("GrownTo1GiB", grow_to_1_gib, LoadFailureKind::DamagedFile,
                           column_4 + "is damaged (it has 1073741824 bytes, more than the 1920 that its 120 combinations take)"),
             in_both_modes("GrownTo3GiB", grow_to_3_gib, LoadFailureKind::DamagedFile,
                           column_4 + "is damaged (it has 3221225472 bytes, more than the 1920 that its 120 combinations take)"),
         }) {
        cases.insert(cases.end(), both.begin(), both.end());
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Column4InPlace, DamagedAssets, ::testing::ValuesIn(replaced_or_grown()),
                         [](const ::testing::TestParamInfo<DamageCase>& case_info) { return case_info.param.name; });

}  // namespace
}  // namespace nonogram
