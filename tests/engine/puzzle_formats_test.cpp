// The puzzle formats: each reader on a sample of its format, its faults with their lines, the
// format told by the content, and every writer read back by its reader.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/puzzle_formats.h"
#include "engine/xml_reader.h"

namespace nonogram::testing {
namespace {

// The clues of a puzzle, rows then columns, each block's colour after a '/' in a colour puzzle:
// "1/2 2/1 | 1/1 1/2 || ...", so that formats writing colours with other characters compare.
std::string clues_of(const Puzzle& puzzle) {
    std::string text;
    for (const std::vector<PuzzleClue>* clues : {&puzzle.rows, &puzzle.columns}) {
        if (!text.empty()) text += " || ";
        for (std::size_t k = 0; k < clues->size(); ++k) {
            if (k > 0) text += " | ";
            const PuzzleClue& clue = (*clues)[k];
            if (clue.blocks.empty()) text += '0';
            for (std::size_t i = 0; i < clue.blocks.size(); ++i) {
                if (i > 0) text += ' ';
                text += std::to_string(clue.blocks[i]);
                if (is_multicolour(puzzle)) text += "/" + std::to_string(block_colour(clue, i));
            }
        }
    }
    return text;
}

// The goal's cells as digits, or its fault.
std::string goal_of(const Puzzle& puzzle) {
    if (!puzzle.goal) return "none";
    if (!puzzle.goal->fault.empty()) return puzzle.goal->fault;
    std::string cells;
    for (const std::int32_t cell : puzzle.goal->cells) cells += std::to_string(cell);
    return cells;
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

Puzzle only_puzzle(const std::variant<ReadPuzzles, ParseError>& read) {
    if (const ParseError* fault = std::get_if<ParseError>(&read)) throw std::runtime_error(fault->message());
    const ReadPuzzles& puzzles = std::get<ReadPuzzles>(read);
    if (puzzles.puzzles.size() != 1) throw std::runtime_error(std::to_string(puzzles.puzzles.size()) + " puzzles");
    if (const ParseError* fault = std::get_if<ParseError>(&puzzles.puzzles.front().outcome))
        throw std::runtime_error(fault->message());
    return std::get<Puzzle>(puzzles.puzzles.front().outcome);
}

// ---- Each format's sample: the format told, the clues, the colours and the goal -----------------

// A 3 x 2 picture in two colours and its clues: black (colour 1) and red (colour 2).
//   r X X
//   X r .
const std::string colour_clues = "1/2 2/1 | 1/1 1/2 || 1/2 1/1 | 1/1 1/2 | 1/1";
const std::string colour_goal = "211120";

struct SampleCase {
    std::string name;
    PuzzleFormat format;
    std::string text;
    std::string clues;
    std::size_t colours;  // 0: black and white
    std::string goal;
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class FormatSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(FormatSample, IsToldAndReadWithItsColoursAndGoal) {
    const SampleCase& c = GetParam();
    EXPECT_EQ(detect_format(c.text), c.format);
    const Puzzle puzzle = only_puzzle(read_puzzles(c.text, SizeRule::AnySize));
    EXPECT_EQ(clues_of(puzzle), c.clues);
    EXPECT_EQ(puzzle.colours.size(), c.colours);
    EXPECT_EQ(goal_of(puzzle), c.goal);
    if (puzzle.goal && puzzle.goal->fault.empty()) {
        EXPECT_EQ(goal_mismatch(puzzle), std::nullopt);
    }
}

const std::string webpbn_colour =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE pbn SYSTEM \"http://webpbn.com/pbn-0.1.dtd\">\n"
    "<puzzleset>\n"
    "<puzzle type=\"grid\" defaultcolor=\"black\">\n"
    "<title>Two &amp; three</title>\n"
    "<author>A. Maker</author>\n"
    "<!-- a comment -->\n"
    "<color name=\"white\" char=\".\">fff</color>\n"
    "<color name=\"black\" char=\"X\">000</color>\n"
    "<color name=\"red\" char=\"r\">ff0000</color>\n"
    "<clues type=\"columns\">\n"
    "<line><count color=\"red\">1</count><count>1</count></line>\n"
    "<line><count>1</count><count color=\"red\">1</count></line>\n"
    "<line><count>1</count></line>\n"
    "</clues>\n"
    "<clues type=\"rows\">\n"
    "<line><count color=\"red\">1</count><count>2</count></line>\n"
    "<line><count>1</count><count color=\"red\">1</count></line>\n"
    "</clues>\n"
    "<solution type=\"goal\"><image>\n|rXX|\n|Xr.|\n</image></solution>\n"
    "</puzzle>\n</puzzleset>\n";

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatSample,
    ::testing::Values(
        SampleCase{
            "NonColour", PuzzleFormat::Non,
            "title \"Two\"\nwidth 3\nheight 2\ncolor r #ff0000  # red\nrows\n1r,2\n1,1r\ncolumns\n1r,1\n1,1r\n1\n"
            "goal \"r11 1r0\"\n",
            colour_clues, 3, colour_goal},
        SampleCase{"NonLettersWithoutColourLines", PuzzleFormat::Non,
                   "width 2\nheight 1\nrows\n1b 1d\ncolumns\n1b\n1d\n", "1/1 1/2 || 1/1 | 1/2", 3, "none"},
        SampleCase{"WebpbnColour", PuzzleFormat::WebpbnXml, webpbn_colour, colour_clues, 3, colour_goal},
        SampleCase{"WebpbnBlackAndWhite", PuzzleFormat::WebpbnXml,
                   "<puzzle><clues type=\"rows\"><line><count>2</count></line><line/></clues>"
                   "<clues type=\"columns\"><line><count>1</count></line><line><count>1</count></line></clues>"
                   "<solution><image>|XX|\n|..|</image></solution></puzzle>",
                   "2 | 0 || 1 | 1", 0, "1100"},
        SampleCase{"OlsakColour", PuzzleFormat::Olsak,
                   "# two colours\n#d\n   0:   #FFFFFF   white\n   1:X  #000000   black\n   2:r  #FF0000   red\n"
                   ": rows\n1r 2\n1 1r\n: columns\n1r 1X\n1 1r\n1\n",
                   colour_clues, 3, "none"},
        SampleCase{"OlsakBlackAndWhite", PuzzleFormat::Olsak, ": rows\n2\n0\n: columns\n1\n1\n", "2 | 0 || 1 | 1", 0,
                   "none"},
        SampleCase{"Mk", PuzzleFormat::Mk, "2 3\n1 1\n2\n#\n1\n1\n2\n", "1 1 | 2 || 1 | 1 | 2", 0, "none"},
        SampleCase{"Nin", PuzzleFormat::Nin, "3 2\n1 1\n2\n1\n1\n2\n", "1 1 | 2 || 1 | 1 | 2", 0, "none"},
        SampleCase{"NinBlankLineIsEmptyClue", PuzzleFormat::Nin, "2 2\n\n2\n1\n1\n", "0 | 2 || 1 | 1", 0, "none"},
        SampleCase{"Cwd", PuzzleFormat::Cwd, "2\n3\n1 1\n2\n\n1\n1\n2\n", "1 1 | 2 || 1 | 1 | 2", 0, "none"},
        SampleCase{"PlainPbm", PuzzleFormat::Pbm, "P1\n# a comment\n3 2\n1 0 1\n0 1 1\n", "1 1 | 2 || 1 | 1 | 2", 0,
                   "101011"},
        SampleCase{"PlainPbmDigitsTogether", PuzzleFormat::Pbm, "P1 3 2 101011", "1 1 | 2 || 1 | 1 | 2", 0, "101011"},
        // 3 cells a row: one byte each, the low five bits padding.
        SampleCase{"RawPbm", PuzzleFormat::Pbm, std::string("P4\n3 2\n\xa0\x7f", 9), "1 1 | 2 || 1 | 1 | 2", 0,
                   "101011"},
        SampleCase{"GameId", PuzzleFormat::GameId, "3x2:1/1/2/1.1/2\n", "1 1 | 2 || 1 | 1 | 2", 0, "none"},
        SampleCase{"GameIdEmptyClues", PuzzleFormat::GameId, "  pattern:2x2:1//1/0  ", "1 | 0 || 1 | 0", 0, "none"}),
    [](const ::testing::TestParamInfo<SampleCase>& case_info) { return case_info.param.name; });

TEST(WebpbnXml, KeepsTitleAndAuthorAndReadsReferences) {
    const Puzzle puzzle = only_puzzle(read_puzzles(webpbn_colour, SizeRule::AnySize));
    EXPECT_EQ(property(puzzle, "title"), "Two & three");
    EXPECT_EQ(property(puzzle, "by"), "A. Maker");
    EXPECT_EQ(puzzle.colours[2].name, "red");
    EXPECT_EQ(puzzle.colours[2].rgb, 0xff0000U);
    EXPECT_EQ(clue_for_people(puzzle, puzzle.rows.front()), "1r 2X");
}

// ---- Faults, each naming its line ---------------------------------------------------------------

struct FaultCase {
    std::string name;
    PuzzleFormat format;
    std::string text;
    std::string message;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FormatFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FormatFault, IsOneLineNamingTheLine) {
    const FaultCase& c = GetParam();
    const std::variant<ReadPuzzles, ParseError> read = read_puzzles(c.text, SizeRule::AnySize, c.format);
    std::string message;
    if (const ParseError* fault = std::get_if<ParseError>(&read)) {
        message = fault->message();
    } else {
        const ReadPuzzles& puzzles = std::get<ReadPuzzles>(read);
        ASSERT_EQ(puzzles.puzzles.size(), 1U);
        ASSERT_TRUE(std::holds_alternative<ParseError>(puzzles.puzzles.front().outcome)) << "accepted";
        message = std::get<ParseError>(puzzles.puzzles.front().outcome).message();
    }
    EXPECT_EQ(message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatFault,
    ::testing::Values(
        FaultCase{"NonSameColoursNeedAGap", PuzzleFormat::Non, "width 2\nheight 1\nrows\n1a,1a\ncolumns\n1a\n1a\n",
                  "line 4: row 1 clue '1a,1a' needs 3 cells, the row has 2"},
        FaultCase{"NonBadColourLine", PuzzleFormat::Non, "color ab #ff0000\nwidth 1\n",
                  "line 1: a colour is a letter a-z and a shade #rrggbb ('color a #ff0000'), not 'ab #ff0000'"},
        FaultCase{"NonUppercaseColourLetter", PuzzleFormat::Non, "width 1\nheight 1\nrows\n1A\ncolumns\n1\n",
                  "line 4: '1A' is not a block length (numbers separated by commas or spaces)"},
        FaultCase{"NonColouredZero", PuzzleFormat::Non, "width 1\nheight 1\nrows\n0a\ncolumns\n1\n",
                  "line 4: a block of length 0 in '0a' (0 stands alone for an empty line)"},
        FaultCase{
            "XmlUnknownEntity", PuzzleFormat::WebpbnXml, "<puzzle>\n<title>&copy;</title></puzzle>",
            "line 2: the entity '&copy;' is not read (only &lt; &gt; &amp; &quot; &apos; and character references)"},
        FaultCase{"XmlInternalSubset", PuzzleFormat::WebpbnXml,
                  "<?xml version=\"1.0\"?>\n<!DOCTYPE pbn [<!ENTITY a \"aaaa\">]>\n<puzzle/>",
                  "line 2: a DOCTYPE with declarations of its own is not read"},
        FaultCase{"XmlMismatchedTag", PuzzleFormat::WebpbnXml, "<puzzle>\n<clues>\n</puzzle>",
                  "line 3: </puzzle> closes <clues>"},
        FaultCase{"XmlUnclosed", PuzzleFormat::WebpbnXml, "<puzzle>\n<clues>", "line 2: <clues> is not closed"},
        FaultCase{"XmlTooDeep", PuzzleFormat::WebpbnXml, repeated("<a>", 65), "line 1: elements nest deeper than 64"},
        FaultCase{"XmlCountNotANumber", PuzzleFormat::WebpbnXml,
                  "<puzzle>\n<clues type=\"rows\"><line>\n<count>x</count></line></clues></puzzle>",
                  "line 3: 'x' is not a block length"},
        FaultCase{"XmlUndefinedColour", PuzzleFormat::WebpbnXml,
                  "<puzzle><clues type=\"rows\"><line>\n<count color=\"red\">1</count></line></clues></puzzle>",
                  "line 2: a <count> of the colour 'red', which no <color> defines"},
        FaultCase{"XmlClueTooLong", PuzzleFormat::WebpbnXml,
                  "<puzzle><clues type=\"rows\">\n<line><count>3</count></line></clues>\n"
                  "<clues type=\"columns\"><line><count>1</count></line></clues></puzzle>",
                  "line 2: row 1 clue '3' needs 3 cells, the row has 1"},
        FaultCase{"OlsakUndefinedColour", PuzzleFormat::Olsak, ": rows\n1q\n: columns\n1\n",
                  "line 2: a block of the colour 'q', which the colour table does not define"},
        FaultCase{"OlsakClueBeforeSection", PuzzleFormat::Olsak, "1 1\n: rows\n",
                  "line 1: '1 1' stands before the ': rows' and ': columns' sections"},
        FaultCase{"MkNoSeparator", PuzzleFormat::Mk, "1 1\n1\n1\n",
                  "line 3: a line \"#\" goes between the 1 row clues and the column clues"},
        FaultCase{"NinTooFewClues", PuzzleFormat::Nin, "2 2\n1\n1\n1\n",
                  "line 4: the text ends after 1 column clue of 2"},
        FaultCase{"NinNotANumber", PuzzleFormat::Nin, "1 1\n1\nx\n",
                  "line 3: 'x' is not a whole number (numbers separated by spaces)"},
        FaultCase{"NinGridTooLarge", PuzzleFormat::Nin, "201 1\n",
                  "line 1: a grid side of 201 is not supported: each side must be 1 to 200 cells"},
        FaultCase{"CwdExtraLine", PuzzleFormat::Cwd, "1\n1\n1\n\n1\n1\n",
                  "line 6: a line after the last column clue: '1'"},
        FaultCase{"PbmShort", PuzzleFormat::Pbm, "P1\n2 2\n1 0\n1\n",
                  "line 4: the picture ends after 3 of its 4 cells"},
        FaultCase{"PbmBadCell", PuzzleFormat::Pbm, "P1\n2 1\n1 2\n",
                  "line 3: a plain picture's cells are 0 and 1, not '2'"},
        FaultCase{"RawPbmShort", PuzzleFormat::Pbm, "P4\n9 2\n\x01",
                  "line 3: the raw picture holds 1 bytes, its 9 x 2 cells need 4"},
        FaultCase{"GreymapRefusedByName", PuzzleFormat::Pbm, "P2\n2 2\n255\n0 255\n255 0\n",
                  "line 1: a P2 picture (a greymap or a colour picture) is not read: only black-and-white P1 and P4"},
        FaultCase{"PbmTooLarge", PuzzleFormat::Pbm, "P1\n1000 1000\n",
                  "line 2: a grid of 1000 x 1000 is not supported: each side must be 1 to 200 cells"},
        FaultCase{"GameIdSeed", PuzzleFormat::GameId, "15x15#12345",
                  "line 1: a random seed ('WxH#...') is no puzzle: the game id 'WxH:...' holds the clues"},
        FaultCase{"GameIdTooFewClues", PuzzleFormat::GameId, "2x2:1/1/1",
                  "line 1: the game id holds 3 clues, 2x2 needs 4"},
        FaultCase{"GameIdBadBlock", PuzzleFormat::GameId, "1x1:1/x",
                  "line 1: 'x' in 'x' is not a block length (lengths separated by '.')"},
        FaultCase{"GameIdTwoLines", PuzzleFormat::GameId, "1x1:1/1\n1x1:1/1",
                  "line 2: a game id is one line; another follows it"}),
    [](const ::testing::TestParamInfo<FaultCase>& case_info) { return case_info.param.name; });

TEST(XmlReader, ReadsCharacterReferencesAndCdata) {
    const std::variant<XmlElement, XmlFault> parsed =
        parse_xml("\xEF\xBB\xBF<?xml version='1.0'?><a k='&#x41;&#66;'>x<![CDATA[<&>]]>&lt;&#xE9;</a>");
    ASSERT_TRUE(std::holds_alternative<XmlElement>(parsed)) << std::get<XmlFault>(parsed).what;
    const XmlElement& root = std::get<XmlElement>(parsed);
    EXPECT_EQ(*root.attribute("k"), "AB");
    EXPECT_EQ(root.text, "x<&><\xC3\xA9");
    const std::variant<XmlElement, XmlFault> null_reference = parse_xml("<a>&#0;</a>");
    ASSERT_TRUE(std::holds_alternative<XmlFault>(null_reference));
    EXPECT_EQ(std::get<XmlFault>(null_reference).what, "the character reference '&#0;' stands for no character");
}

// ---- Bundles ------------------------------------------------------------------------------------

TEST(NonBundle, GivesEachPuzzleWithTheLinesOfTheWholeFile) {
    const std::string one = "width 1\nheight 1\nrows\n1\ncolumns\n1\n";
    const std::string text =
        "# a bundle of three\n====\n" + one + "====\nwidth 1\nheight 1\nrows\n2\ncolumns\n1\n=====\n" + one + "====\n";
    const std::vector<BundledPuzzle> puzzles = read_non_bundle(text, SizeRule::AnySize);
    ASSERT_EQ(puzzles.size(), 3U);
    EXPECT_TRUE(std::holds_alternative<Puzzle>(puzzles[0].outcome));
    EXPECT_EQ(puzzles[0].first_line, 3U);
    ASSERT_TRUE(std::holds_alternative<ParseError>(puzzles[1].outcome));
    EXPECT_EQ(std::get<ParseError>(puzzles[1].outcome).message(),
              "line 13: row 1 clue '2' needs 2 cells, the row has 1");
    EXPECT_TRUE(std::holds_alternative<Puzzle>(puzzles[2].outcome));
    EXPECT_EQ(std::get<Puzzle>(puzzles[2].outcome).rows.front().file_line, 20U);
}

TEST(ParsePuzzle, RefusesAColourPuzzleAtItsSecondColour) {
    const ParseOutcome outcome = parse_puzzle("width 2\nheight 1\nrows\n1a 1b\ncolumns\n1a\n1b\n", SizeRule::AnySize);
    ASSERT_TRUE(std::holds_alternative<ParseError>(outcome));
    EXPECT_EQ(std::get<ParseError>(outcome).message(),
              "line 4: a puzzle of 2 colours: only black-and-white puzzles are solved here");
    // One colour of blocks is black and white, whatever its letter.
    const ParseOutcome one = parse_puzzle("width 2\nheight 1\nrows\n2c\ncolumns\n1c\n1c\n", SizeRule::AnySize);
    ASSERT_TRUE(std::holds_alternative<Puzzle>(one));
    EXPECT_FALSE(is_multicolour(std::get<Puzzle>(one)));
}

TEST(NonGoal, ThatDoesNotFitIsKeptWithItsFaultNeverRefused) {
    const std::string head = "width 2\nheight 1\nrows\n1\ncolumns\n1\n0\n";
    const Puzzle short_goal = only_puzzle(read_puzzles(head + "goal 1\n", SizeRule::AnySize));
    EXPECT_EQ(goal_of(short_goal), "the goal has 1 cells, the grid 2");
    const Puzzle wrong = only_puzzle(read_puzzles(head + "goal 01\n", SizeRule::AnySize));
    EXPECT_EQ(goal_mismatch(wrong), "column 1 of the goal reads '0' where its clue is '1'");
}

// ---- Every writer, read back by its reader ------------------------------------------------------

struct WriterCase {
    std::string name;
    PuzzleFormat format;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class FormatWriter : public ::testing::TestWithParam<WriterCase> {};

// A puzzle of the format's reach written, then read back: the same clues, colours and goal, and
// the text told as its format.
TEST_P(FormatWriter, IsReadBackAsTheSamePuzzle) {
    const PuzzleFormat format = GetParam().format;
    const Puzzle black_and_white = only_puzzle(read_puzzles("P1\n4 3\n1101\n0111\n1000\n", SizeRule::AnySize));
    const Puzzle coloured = only_puzzle(read_puzzles(webpbn_colour, SizeRule::AnySize));
    for (const Puzzle* puzzle : {&black_and_white, &coloured}) {
        const WriteOutcome written = write_puzzle(*puzzle, format);
        if (std::holds_alternative<WriteFault>(written)) {
            EXPECT_TRUE(puzzle == &coloured || format == PuzzleFormat::Pbm) << std::get<WriteFault>(written).what;
            continue;
        }
        const std::string& text = std::get<std::string>(written);
        EXPECT_EQ(detect_format(text), format) << text;
        const Puzzle back = only_puzzle(read_puzzles(text, SizeRule::AnySize, format));
        EXPECT_EQ(clues_of(back), clues_of(*puzzle)) << text;
        EXPECT_EQ(back.colours.size(), puzzle->colours.size());
        const bool keeps_goal =
            format == PuzzleFormat::Non || format == PuzzleFormat::WebpbnXml || format == PuzzleFormat::Pbm;
        if (keeps_goal) {
            EXPECT_EQ(goal_of(back), goal_of(*puzzle)) << text;
        }
        for (std::size_t c = 1; c < back.colours.size(); ++c) EXPECT_EQ(back.colours[c].rgb, puzzle->colours[c].rgb);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatWriter,
                         ::testing::Values(WriterCase{"Non", PuzzleFormat::Non},
                                           WriterCase{"Xml", PuzzleFormat::WebpbnXml},
                                           WriterCase{"Olsak", PuzzleFormat::Olsak}, WriterCase{"Mk", PuzzleFormat::Mk},
                                           WriterCase{"Nin", PuzzleFormat::Nin}, WriterCase{"Cwd", PuzzleFormat::Cwd},
                                           WriterCase{"Pbm", PuzzleFormat::Pbm},
                                           WriterCase{"GameId", PuzzleFormat::GameId}),
                         [](const ::testing::TestParamInfo<WriterCase>& case_info) { return case_info.param.name; });

// A text whose content tells no format is read in the format of its file's name, whose reader
// then says what is wrong; without a name, as .non.
TEST(FormatOfName, IsTheFallbackWhenTheContentTellsNone) {
    EXPECT_EQ(format_of_name("a/b.nonpack"), PuzzleFormat::Non);
    EXPECT_EQ(format_of_name("export.PBN"), PuzzleFormat::WebpbnXml);
    EXPECT_EQ(format_of_name("x.g"), PuzzleFormat::Olsak);
    EXPECT_EQ(format_of_name("notes.txt"), std::nullopt);
    EXPECT_EQ(format_of_name("dir.g/file"), std::nullopt);
    EXPECT_EQ(format_of_name(".g"), std::nullopt);
    const std::string garbage = "[core]\n";
    const auto fault_of = [&](std::optional<PuzzleFormat> fallback) {
        const std::variant<ReadPuzzles, ParseError> read =
            read_puzzles(garbage, SizeRule::AnySize, std::nullopt, fallback);
        return std::get<ParseError>(std::get<ReadPuzzles>(read).puzzles.front().outcome).message();
    };
    EXPECT_EQ(fault_of(PuzzleFormat::Olsak), "line 1: '[core]' stands before the ': rows' and ': columns' sections");
    EXPECT_EQ(fault_of(std::nullopt), "line 1: '[core]' stands outside the rows and columns sections");
}

TEST(FormatNames, AreReadBackAndTakeTheirAliases) {
    for (const PuzzleFormat format : every_puzzle_format) EXPECT_EQ(format_named(format_name(format)), format);
    EXPECT_EQ(format_named("NONPACK"), PuzzleFormat::Non);
    EXPECT_EQ(format_named("pbn"), PuzzleFormat::WebpbnXml);
    EXPECT_EQ(format_named("png"), std::nullopt);
}

}  // namespace
}  // namespace nonogram::testing
