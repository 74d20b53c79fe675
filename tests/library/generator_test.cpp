// The generator's two steps on real folders: content, reruns, skipped lines and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/size_table.h"
#include "library/file_system.h"
#include "library/generator.h"
#include "test_files.h"

namespace nonogram::library::testing {
namespace {

namespace fs = std::filesystem;

// Every pattern of `width` cells counted up like an odometer, one per line.
std::string expected_master_list(int width) {
    // The list starts at all '0' and counts up in binary: width 2 gives 00, 01, 10, 11. Each line
    // takes width + 1 bytes, so width 8 gives 256 lines of 9 bytes.
    std::string pattern(static_cast<std::size_t>(width), '0');
    std::string text;
    for (;;) {
        text += pattern;
        text += '\n';
        // Adds one to the pattern. p moves left over the trailing '1's, setting them to '0', and
        // the cell before them takes the carry: "0011" becomes "0000", p stops at 2, and cell 1
        // makes it "0100".
        std::size_t p = pattern.size();
        while (p > 0 && pattern[p - 1] == '1') pattern[--p] = '0';
        // No cell is left for the carry, so the pattern just appended was all '1' and the list is
        // complete. Testing this before the next line also keeps p - 1 from wrapping around.
        if (p == 0) return text;
        pattern[p - 1] = '1';
    }
}

const SizeVariant& variant_of(int width) {
    for (const SizeVariant& v : size_variants) {
        if (v.size == width) return v;
    }
    // An unlisted width throws, which fails the test instead of letting it run with another size.
    throw std::invalid_argument("no size " + std::to_string(width));
}

// GoogleTest builds a new fixture object for each test, so files written by one test are not seen
// by the next.
class GeneratorFolder : public ::testing::Test {
protected:
    // Each call builds a new generator. What one step leaves for the next is on disk under work_,
    // so a test may call generator(8) again for each step.
    CombinationGenerator generator(int width) { return CombinationGenerator(files_, work_.str(), variant_of(width)); }

    // Writes the splitter input of `width` with the given text.
    void write_input(int width, std::string_view text) {
        // Opening a file for writing does not create its parent folder, so the subfolder has to
        // exist first. An existing folder is no error here, so a test may call this more than
        // once.
        fs::create_directories(work_.path() / "Sous-dossier_x15");
        write_text(generator(width).splitter_input_path(), text);
    }
    [[nodiscard]] std::string in_subfolder(std::string_view name) const {
        return read_text(work_.path() / "Sous-dossier_x15" / name);
    }

    DiskFileSystem files_;
    TempFolder work_;
};

TEST_F(GeneratorFolder, PathsFollowTheNamingOfEachWidth) {
    CombinationGenerator eight = generator(8);
    // The master list's name carries no width, so widths run in one folder share that file. The
    // splitter input does carry it, while its folder keeps the name Sous-dossier_x15 even for
    // width 8.
    EXPECT_EQ(eight.master_list_path(), work_ / "ensemble_combinaisons.txt");
    EXPECT_EQ(eight.splitter_input_path(), work_ / "Sous-dossier_x15/ensemble_combinaisons_x8.txt");
    EXPECT_EQ(generator(15).splitter_input_path(), work_ / "Sous-dossier_x15/ensemble_combinaisons_x15.txt");
    // A trailing separator on the setting does not double up.
    CombinationGenerator slashed(files_, work_.str() + "/", Resolution_x12);
    EXPECT_EQ(slashed.splitter_input_path(), work_ / "Sous-dossier_x15/ensemble_combinaisons_x12.txt");
}

TEST_F(GeneratorFolder, MasterListOfEightCells) {
    // The step returns an error or nothing, so a false result means success.
    ASSERT_FALSE(generator(8).Creer_la_liste_de_toute_les_combi());
    const std::vector<std::string> lines = split_lines(read_text(work_ / "ensemble_combinaisons.txt"));
    // 8 cells of two states make 2^8 = 256 lines; split_lines adds no extra one for the final line
    // feed.
    ASSERT_EQ(lines.size(), 256U);
    EXPECT_EQ(lines[0], "00000000");
    EXPECT_EQ(lines[1], "00000001");
    EXPECT_EQ(lines[255], "11111111");
}

TEST_F(GeneratorFolder, MasterListOfAnotherWidthReplacesTheFirst) {
    // The longer list goes first: 32768 lines of 16 bytes against 256 lines of 9. If the second
    // run appended, or overwrote without truncating, the remains of the first would show in the
    // comparison.
    ASSERT_FALSE(generator(15).Creer_la_liste_de_toute_les_combi());
    ASSERT_FALSE(generator(8).Creer_la_liste_de_toute_les_combi());
    EXPECT_EQ(read_text(work_ / "ensemble_combinaisons.txt"), expected_master_list(8));
}

class GeneratorWidth : public GeneratorFolder, public ::testing::WithParamInterface<int> {};

TEST_P(GeneratorWidth, MasterListIsEveryPatternInAscendingOrder) {
    const int width = GetParam();
    ASSERT_FALSE(generator(width).Creer_la_liste_de_toute_les_combi());
    EXPECT_EQ(read_text(work_ / "ensemble_combinaisons.txt"), expected_master_list(width));
}

TEST_P(GeneratorWidth, SplitterInputIsTheMasterListWithoutItsEmptyLine) {
    const int width = GetParam();
    CombinationGenerator g = generator(width);
    ASSERT_FALSE(g.Creer_la_liste_de_toute_les_combi());
    // Must follow the master list step, whose file it reads; without that file it returns
    // MissingInput.
    ASSERT_FALSE(g.prepare_splitter_input());
    const std::string master = expected_master_list(width);
    // Dropping width + 1 bytes removes the first line, the all-'0' pattern, together with its line
    // feed: 9 bytes for width 8.
    EXPECT_EQ(read_text(g.splitter_input_path()), master.substr(static_cast<std::size_t>(width) + 1));
}

TEST_P(GeneratorWidth, SecondRunWritesTheSameBytes) {
    const int width = GetParam();
    // A second folder besides work_, so that the working files and the delivered assets are
    // compared separately.
    TempFolder assets;
    CombinationGenerator g = generator(width);
    auto first = g.generate_into(assets.str());
    // The streamed message is evaluated only when the assertion fails. That matters because
    // std::get throws when the variant holds the report.
    ASSERT_TRUE(std::holds_alternative<SplitReport>(first)) << std::get<GeneratorError>(first).message();
    const auto work_after_one = snapshot(work_.path());
    const auto assets_after_one = snapshot(assets.path());

    auto second = g.generate_into(assets.str());
    ASSERT_TRUE(std::holds_alternative<SplitReport>(second)) << std::get<GeneratorError>(second).message();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both maps, which hold the full
    // text of every file.
    EXPECT_TRUE(snapshot(work_.path()) == work_after_one);
    EXPECT_TRUE(snapshot(assets.path()) == assets_after_one);

    // Splitting alone again, over the same input, changes nothing either.
    ASSERT_TRUE(std::holds_alternative<SplitReport>(g.Creation_des_sous_fichiers()));
    EXPECT_TRUE(snapshot(work_.path()) == work_after_one);

    const auto& report = std::get<SplitReport>(second);
    // Every pattern but the all-'0' one is counted: 255 for width 8, 32767 for width 15.
    EXPECT_EQ(report.patterns, (std::int64_t{1} << width) - 1);
    // The assets folder started empty, so its file count must match the names reported, with no
    // name listed twice and no unreported file.
    EXPECT_EQ(report.file_names.size(), assets_after_one.size());
}

INSTANTIATE_TEST_SUITE_P(Widths, GeneratorWidth, ::testing::ValuesIn(combination_widths),
                         [](const auto& param_info) { return case_name("Width_", param_info.param); });

// One pattern and the file it must land in. The pattern needs exactly `width` cells, or the
// splitter rejects the line.
struct RouteCase {
    int width;
    std::string pattern;
    std::string file;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RouteCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.pattern << " in " << c.width; }

class SplitterRoute : public GeneratorFolder, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(SplitterRoute, SendsThePatternToTheFileOfItsClue) {
    const RouteCase& c = GetParam();
    write_input(c.width, c.pattern + "\n");
    auto outcome = generator(c.width).Creation_des_sous_fichiers();
    ASSERT_TRUE(std::holds_alternative<SplitReport>(outcome)) << std::get<GeneratorError>(outcome).message();
    // Comparing the whole list also proves that the pattern went to no second file.
    EXPECT_EQ(std::get<SplitReport>(outcome).file_names, std::vector<std::string>{c.file});
    EXPECT_EQ(in_subfolder(c.file), c.pattern + "\n");
}

// The name lists the runs of '1' from left to right, joined by '-': 000000011101011 has runs of 3,
// 1 and 2 cells, hence 3-1-2. The cases include runs touching either edge and one run filling the
// width.
INSTANTIATE_TEST_SUITE_P(Patterns, SplitterRoute,
                         ::testing::Values(RouteCase{15, "000000011101011", "Combi_X15_3-1-2.txt"},
                                           RouteCase{15, "100000000000001", "Combi_X15_1-1.txt"},
                                           RouteCase{15, "000000000000111", "Combi_X15_3.txt"},
                                           RouteCase{15, "111111111111111", "Combi_X15_15.txt"},
                                           RouteCase{12, "110111011110", "Combi_X12_2-3-4.txt"},
                                           RouteCase{10, "1010101011", "Combi_X10_1-1-1-1-2.txt"},
                                           RouteCase{8, "00111000", "Combi_X8_3.txt"}),
                         [](const auto& param_info) {
                             // Gives names such as X8_00111000. Test names must be unique within
                             // the suite and free of characters like '-', which the pattern
                             // satisfies and the file name would not.
                             return case_name("X", param_info.param.width, "_" + param_info.param.pattern);
                         });

TEST_F(GeneratorFolder, SplitterSkipsEmptyPatternsAndKeepsInputOrder) {
    // An all-'0' line first and in the middle: neither stops the run nor gets a file.
    write_input(8, "00000000\n00111000\n00000111\n00000000\n11100000\r\n10000001\n");
    auto outcome = generator(8).Creation_des_sous_fichiers();
    ASSERT_TRUE(std::holds_alternative<SplitReport>(outcome)) << std::get<GeneratorError>(outcome).message();
    const SplitReport& report = std::get<SplitReport>(outcome);
    EXPECT_EQ(report.skipped_empty, 2);
    EXPECT_EQ(report.patterns, 4);
    EXPECT_EQ(report.file_names, (std::vector<std::string>{"Combi_X8_3.txt", "Combi_X8_1-1.txt"}));
    // The three patterns keep their input order, which sorting would change. The one that ended in
    // "\r\n" is written with a plain line feed.
    EXPECT_EQ(in_subfolder("Combi_X8_3.txt"), "00111000\n00000111\n11100000\n");
    EXPECT_EQ(in_subfolder("Combi_X8_1-1.txt"), "10000001\n");
    EXPECT_EQ(snapshot(work_.path() / "Sous-dossier_x15").size(), 3U);  // the input and the two files
}

TEST_F(GeneratorFolder, SplitterReplacesFilesLeftByAnEarlierRun) {
    write_input(8, "00111000\n");
    fs::create_directories(work_.path() / "Sous-dossier_x15");
    // The old text already holds the pattern about to be written, so appending would leave "stale"
    // and a duplicate line behind.
    write_text(work_.path() / "Sous-dossier_x15/Combi_X8_3.txt", "stale\n00111000\n");
    ASSERT_TRUE(std::holds_alternative<SplitReport>(generator(8).Creation_des_sous_fichiers()));
    EXPECT_EQ(in_subfolder("Combi_X8_3.txt"), "00111000\n");
}

TEST_F(GeneratorFolder, MissingSplitterInputWritesNothing) {
    // With the folder in place, the input file itself is what is missing.
    fs::create_directories(work_.path() / "Sous-dossier_x15");
    CombinationGenerator g = generator(10);
    auto outcome = g.Creation_des_sous_fichiers();
    ASSERT_TRUE(std::holds_alternative<GeneratorError>(outcome));
    const GeneratorError& error = std::get<GeneratorError>(outcome);
    EXPECT_EQ(error.kind, GeneratorErrorKind::MissingInput);
    EXPECT_EQ(error.path, g.splitter_input_path());
    EXPECT_NE(error.message().find(g.splitter_input_path()), std::string::npos) << error.message();
    // snapshot lists regular files only, so the empty subfolder does not count.
    EXPECT_TRUE(snapshot(work_.path()).empty());

    // Preparing the input needs the master list in the same way.
    auto prepared = g.prepare_splitter_input();
    // Here a true result means an error is present, the reverse of the ASSERT_FALSE checks on
    // successful steps.
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->kind, GeneratorErrorKind::MissingInput);
    EXPECT_EQ(prepared->path, g.master_list_path());
}

struct BadLineCase {
    std::string name;
    std::string line;
    std::string detail;
};

void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.name; }

class SplitterBadLine : public GeneratorFolder, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(SplitterBadLine, StopsBeforeWritingAnything) {
    const BadLineCase& c = GetParam();
    write_input(8, "00111000\n" + c.line + "\n00000111\n");
    CombinationGenerator g = generator(8);
    auto outcome = g.Creation_des_sous_fichiers();
    ASSERT_TRUE(std::holds_alternative<GeneratorError>(outcome));
    const GeneratorError& error = std::get<GeneratorError>(outcome);
    EXPECT_EQ(error.kind, GeneratorErrorKind::InvalidInputLine);
    EXPECT_EQ(error.message(), g.splitter_input_path() + ": line 2: " + c.detail);
    EXPECT_EQ(snapshot(work_.path() / "Sous-dossier_x15").size(), 1U);  // the input alone
}

// Characters are counted from 1: in "0011x000" the x has index 4 and is reported as character 5. A
// tab is given as its byte value, 9. A blank line is an error, unlike an all-'0' line, which is
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitterBadLine,
    ::testing::Values(BadLineCase{"Short", "0011100", "7 characters where 8 '0'/'1' are expected"},
                      BadLineCase{"Long", "001110000", "9 characters where 8 '0'/'1' are expected"},
                      BadLineCase{"Blank", "", "0 characters where 8 '0'/'1' are expected"},
                      BadLineCase{"Letter", "0011x000", "character 5 is 'x', not '0' or '1'"},
                      BadLineCase{"ControlByte", std::string("001\t1000"), "character 4 is byte 9, not '0' or '1'"}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(GeneratorFolder, OutputDirectoryThatIsAFileGivesAnErrorNamingThePath) {
    // An ordinary file stands where the output folder should be, so a path below it fails with the
    // system's "Not a directory".
    const std::string blocker = work_ / "not_a_folder";
    write_text(blocker, "x");
    CombinationGenerator g(files_, blocker, Resolution_x8);

    auto master = g.Creer_la_liste_de_toute_les_combi();
    ASSERT_TRUE(master);
    EXPECT_EQ(master->kind, GeneratorErrorKind::FileSystem);
    // The path reported is the file that could not be written, not the blocker above it.
    EXPECT_EQ(master->path, g.master_list_path());
    EXPECT_EQ(master->message(), g.master_list_path() + ": Not a directory");
}

TEST_F(GeneratorFolder, UnwritableCombinationFileGivesAnErrorNamingIt) {
    write_input(8, "00111000\n");
    const fs::path blocked = work_.path() / "Sous-dossier_x15/Combi_X8_3.txt";
    fs::create_directory(blocked);  // a folder where the file must go
    auto outcome = generator(8).Creation_des_sous_fichiers();
    ASSERT_TRUE(std::holds_alternative<GeneratorError>(outcome));
    const GeneratorError& error = std::get<GeneratorError>(outcome);
    EXPECT_EQ(error.kind, GeneratorErrorKind::FileSystem);
    // The error names the combination file, not the splitter input that was read correctly.
    EXPECT_EQ(error.path, blocked.string());
    EXPECT_EQ(error.message(), blocked.string() + ": Is a directory");
}

TEST_F(GeneratorFolder, SubfolderBlockedByAFileGivesAnErrorNamingIt) {
    CombinationGenerator g = generator(8);
    // The master list comes first, so that the blocked subfolder is the only obstacle left and the
    // error is not MissingInput.
    ASSERT_FALSE(g.Creer_la_liste_de_toute_les_combi());
    write_text(g.subfolder_path(), "x");
    auto error = g.prepare_splitter_input();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, GeneratorErrorKind::FileSystem);
    EXPECT_EQ(error->path, g.subfolder_path());
}

TEST_F(GeneratorFolder, EmptyOutputDirectoryIsRefused) {
    CombinationGenerator g(files_, "", Resolution_x8);
    auto master = g.Creer_la_liste_de_toute_les_combi();
    ASSERT_TRUE(master);
    EXPECT_EQ(master->kind, GeneratorErrorKind::NoOutputDirectory);
    auto split = g.Creation_des_sous_fichiers();
    ASSERT_TRUE(std::holds_alternative<GeneratorError>(split));
    // The splitter reports the same kind as the first step, not MissingInput, although no input
    // was ever prepared.
    EXPECT_EQ(std::get<GeneratorError>(split).kind, GeneratorErrorKind::NoOutputDirectory);
}

}  // namespace
}  // namespace nonogram::library::testing
