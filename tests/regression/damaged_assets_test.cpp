// A copy of the combination files with one file deleted, cut short or holding a short line: the
// solve names the line and its clue, and a keypad screen shows that and keeps its last result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/size_table.h"
#include "engine/solver.h"
#include "screens/keypad_screen.h"
#include "screens/memory_platform.h"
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
void shorten_line_5(const fs::path& file) { write_all(file, read_all(file).erase(4 * 16 + 14, 1)); }

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    LoadMode mode;
    LoadFailureKind kind;
    std::string message;  ///< of the failure on column 4, whose clue is "3.1.2"
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedAssets : public ::testing::TestWithParam<DamageCase> {
protected:
    AssetsCopy copy_;
    const fs::path damaged_ = copy_.path() / "Combi_X15_3-1-2.txt";
};

// Column 4 reads the damaged file; the rows before it read good ones.
std::vector<std::string> rows_15() { return {"1", "2.2", "15", "0", "7.7", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1"}; }
std::vector<std::string> columns_15() {
    return {"0", "0", "0", "3.1.2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
}

TEST_P(DamagedAssets, SolveNamesTheLineAndItsClue) {
    const DamageCase& c = GetParam();
    c.damage(damaged_);
    const FilesystemAssets assets(copy_.path().string());
    AppSolver solver(Resolution_x15, assets, c.mode);
    const SolveOutcome outcome = solver.solve(rows_15(), columns_15());
    ASSERT_TRUE(std::holds_alternative<LineLoadError>(outcome));
    const LineLoadError& error = std::get<LineLoadError>(outcome);
    EXPECT_EQ(error.kind, LineKind::Column);
    EXPECT_EQ(error.number, 4);
    EXPECT_EQ(error.clue_text, "3.1.2");
    EXPECT_EQ(error.failure.kind, c.kind);
    EXPECT_EQ(error.message(), c.message);
    // The failed line holds nothing; the lines loaded before it are whole.
    EXPECT_EQ(solver.string_ensemble_des_combinaisons_colonne[3], "");
    EXPECT_EQ(solver.nbr_combi_restante_Colonne[3], 0);
    EXPECT_EQ(solver.nbr_combi_restante_ligne[1], 66);  // "2.2" in 15 cells: C(12, 2)
}

// The keypad screen shows the failure and keeps the result and the cells of the solve before.
TEST_P(DamagedAssets, KeypadScreenShowsTheFailureAndKeepsItsResult) {
    const DamageCase& c = GetParam();
    const FilesystemAssets assets(copy_.path().string());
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
                   "Column 4: the combination file for \"3.1.2\" is damaged (line 5 has 14 cells instead of 15)"}),
    [](const ::testing::TestParamInfo<DamageCase>& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace nonogram
