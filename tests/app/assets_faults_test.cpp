// Combination files damaged while the app runs, in a copy of the assets folder given to the app
// as its --assets folder: the next Go names the line and its clue in the warning label, and the
// grid, the cells and the saved result keep the last solve.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <ostream>

#include "app_harness.h"
#include "app_puzzles.h"

namespace nonogram::app::testing {
namespace {

// Row 14 of the boat, "111100011100011", is the first line whose clue reads this file.
const QString damaged_file = QStringLiteral("Combi_X15_4-3-2.txt");
const QString row_14 = QStringLiteral("Row 14: the combination file for \"4.3.2\" ");

// The file's 35 lines are 16 bytes each, line feed included.
constexpr qsizetype line_bytes = 16;
void delete_it(const QString& path) { QFile::remove(path); }
void empty_it(const QString& path) { write_bytes(path, {}); }
void cut_in_line_21(const QString& path) { write_bytes(path, file_bytes(path).left(20 * line_bytes + 9)); }
void cut_after_line_20(const QString& path) { write_bytes(path, file_bytes(path).left(20 * line_bytes)); }
void shorten_line_3(const QString& path) { write_bytes(path, file_bytes(path).remove(2 * line_bytes + 14, 1)); }
void digit_2_in_line_7(const QString& path) {
    QByteArray bytes = file_bytes(path);
    bytes[6 * line_bytes + 4] = '2';
    write_bytes(path, bytes);
}

struct DamageCase {
    const char* name;
    void (*damage)(const QString& path);
    QString warning;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedAssets : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedAssets, GoNamesTheLineAndClueAndKeepsTheLastSolve) {
    QTemporaryDir assets;
    for (const auto& entry : std::filesystem::directory_iterator(NONOGRAM_ASSETS_DIR)) {
        if (!entry.path().filename().string().starts_with("Combi_X15_")) continue;
        std::error_code error;
        std::filesystem::copy_file(entry.path(), assets.filePath(QString::fromStdString(entry.path().filename())).toStdString(),
                                   error);
        ASSERT_FALSE(error) << entry.path() << ": " << error.message();
    }
    SettingsFile settings;
    AppOptions options;
    options.start_screen = QStringLiteral("SampleScene");
    options.settings_path = settings.path();
    options.assets_dir = assets.path();
    AppHarness app(options);
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(app.type_puzzle_on_keypad(column_clues_of(boat_15), row_clues_of(boat_15)));
    ASSERT_TRUE(app.click("Calculer"));
    ASSERT_EQ(app.painted_codes(15), joined(boat_15));

    GetParam().damage(assets.filePath(damaged_file));
    ASSERT_TRUE(app.click("Calculer"));
    EXPECT_EQ(app.text("Texte_avertissement"), GetParam().warning);
    EXPECT_EQ(app.text("Resultats"), printed(boat_15));
    EXPECT_EQ(app.painted_codes(15), joined(boat_15));
    EXPECT_EQ(settings.disk_value("Saugarde_X15").toStdString(), joined(boat_15));
}

INSTANTIATE_TEST_SUITE_P(
    Boat, DamagedAssets,
    ::testing::Values(DamageCase{"Deleted", delete_it, row_14 + "cannot be read"},
                      DamageCase{"Emptied", empty_it, row_14 + "is damaged (the file is empty)"},
                      DamageCase{"Cut_in_a_line", cut_in_line_21, row_14 + "is damaged (line 21 has 9 cells instead of 15)"},
                      DamageCase{"Cut_between_lines", cut_after_line_20,
                                 row_14 + "is damaged (it holds 20 combinations instead of 35)"},
                      DamageCase{"Line_of_14_cells", shorten_line_3, row_14 + "is damaged (line 3 has 14 cells instead of 15)"},
                      DamageCase{"Digit_other_than_0_and_1", digit_2_in_line_7,
                                 row_14 + "is damaged (line 7 holds a character other than 0 and 1)"}),
    [](const ::testing::TestParamInfo<DamageCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace nonogram::app::testing
