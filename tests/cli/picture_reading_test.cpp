// nonogram-solve --from-picture: the puzzle read printed or solved, the uncertain lines on
// standard error, the pictures and options refused; in-process with the native services and with
// blob pictures, and as processes (nonogram-solve handing the command to nonogram-solve-ocr).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "cli_test_support.h"
#include "reading/native/native_decoder.h"
#include "reading/native/tesseract_recognizer.h"
#include "support/blob_digits.h"
#include "support/test_pictures.h"

namespace nonogram::cli::testing {
namespace {

// Runs the command in-process through string streams, with a decoder and a recognizer supplied by
// two factory functions in a PictureServices value, and compares status, output and error text.
// The fixture writes one drawn picture and the same puzzle as text into a temporary folder, so
// what comes from the picture can be held against what comes from the text. Native services
// exercise real reading, the fakes below force a chosen misreading, and a null pointer stands for
// a build with no reader. The last two tests start the built program through the shell instead.
const std::string no_assets = "/nonexistent-assets";

// Both members are factories, so nothing is opened until the command asks for it. The second one
// can fail, and then hands back the reason as a string instead of a recognizer.
PictureServices native_services() {
    return {[] { return std::make_unique<reading::NativeDecoder>(); },
            []() -> std::variant<std::unique_ptr<reading::Recognizer>, std::string> {
                auto opened = reading::TesseractRecognizer::open();
                // Alternative 0 is the opened recognizer. It is moved out because a unique_ptr
                // cannot be copied; with the other alternative get_if gives null and the text is
                // passed on.
                if (auto* made = std::get_if<0>(&opened)) return std::move(*made);
                return std::get<std::string>(opened);
            }};
}

// Standard input is empty in these runs, so a puzzle can come only from the arguments. The
// services pointer may be null, and it is borrowed for the length of the call.
CommandRun run_with(const std::vector<std::string>& arguments, const PictureServices* services) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_cli(arguments, in, out, err, no_assets, {}, services);
    return {status, out.str(), err.str()};
}

// A decoder that gives one picture whatever the bytes, and a recognizer of blob digits that
// reads nothing for the glyphs of one strip: the blob picture's lines are then uncertain.
class FixedDecoder : public reading::PictureDecoder {
public:
    explicit FixedDecoder(reading::GreyImage picture) : picture_(std::move(picture)) {}
    // The size comes from the stored picture, so the header and the decoded picture agree. The
    // bytes are ignored: the file named on the command line needs to exist, but its content plays
    // no part.
    std::optional<reading::PictureHeader> read_header(std::span<const std::uint8_t>) override {
        return reading::PictureHeader{reading::PictureFormat::Png, picture_.width, picture_.height};
    }
    std::variant<reading::DecodedPicture, reading::DecodeFault> decode(std::span<const std::uint8_t>,
                                                                       std::int32_t) override {
        // Hands out a copy and keeps the original, so decoding a second time gives the same
        // picture.
        return reading::DecodedPicture{picture_, 1};
    }

private:
    reading::GreyImage picture_;
};

// Lets the base class answer first and then blanks each answer, so there is still one answer per
// answer of the base, with its id, but no text and no symbols.
class BlindRecognizer : public nonogram::testing::BlobRecognizer {
public:
    std::vector<reading::RecognitionAnswer> recognize(std::span<const reading::RecognitionRequest> requests) override {
        std::vector<reading::RecognitionAnswer> answers = BlobRecognizer::recognize(requests);
        // The braces build a new answer from the old id before the assignment overwrites it.
        for (reading::RecognitionAnswer& answer : answers) answer = {answer.id, "", {}};  // sees nothing
        return answers;
    }
};

class PictureCommand : public ::testing::Test {
protected:
    // Declared before path, whose initializer uses it; members are initialized in the order they
    // stand in. GoogleTest builds a new fixture for each test, so tests do not share a folder.
    TempFolder scratch;
    // A screenshot of a 10 x 8 puzzle, as a PNG file, and its .non text.
    nonogram::testing::TestPicture picture = [] {
        nonogram::testing::PictureSpec spec;
        spec.width = 10;
        spec.height = 8;
        // Size, seed, layout and font are all fixed, so every test of this fixture asks for the
        // same picture.
        spec.seed = 4;
        spec.layout = nonogram::testing::ClueLayout::Beside;
        spec.font = nonogram::testing::PictureFont::DejaVuSans;
        return nonogram::testing::make_test_picture(spec);
    }();
    std::string path = scratch / "puzzle.png";

    void SetUp() override {
        // The string is built from an iterator range, not from a C string, so zero bytes inside
        // the PNG do not cut it short.
        write_text(path, std::string(picture.bytes.begin(), picture.bytes.end()));
        write_text(scratch / "puzzle.non", nonogram::testing::non_text(picture));
    }
};

TEST_F(PictureCommand, PrintsThePuzzleReadAsANonText) {
    const PictureServices services = native_services();
    const CommandRun run = run_with({"--from-picture", path}, &services);
    EXPECT_EQ(run.status, exit_solved) << run.err;
    EXPECT_EQ(run.err, "");
    const ParseOutcome printed = parse_puzzle(run.out, SizeRule::AnySize);
    const ParseOutcome truth = parse_puzzle(read_text(scratch / "puzzle.non"), SizeRule::AnySize);
    // These must be ASSERTs: std::get further down throws if the text failed to parse.
    ASSERT_TRUE(std::holds_alternative<Puzzle>(printed)) << run.out;
    ASSERT_TRUE(std::holds_alternative<Puzzle>(truth));
    // The clues, not the lines of the files they stand on.
    const auto blocks = [](const std::vector<PuzzleClue>& clues) {
        std::vector<std::vector<std::int32_t>> lengths;
        for (const PuzzleClue& clue : clues) lengths.push_back(clue.blocks);
        return lengths;
    };
    EXPECT_EQ(blocks(std::get<Puzzle>(printed).rows), blocks(std::get<Puzzle>(truth).rows));
    EXPECT_EQ(blocks(std::get<Puzzle>(printed).columns), blocks(std::get<Puzzle>(truth).columns));
}

TEST_F(PictureCommand, SolvesThePuzzleReadInAMode) {
    const PictureServices services = native_services();
    // Uses the --from-picture=FILE spelling; the other tests give the file as a separate argument.
    const CommandRun from_picture = run_with({"--from-picture=" + path, "--unique"}, &services);
    const CommandRun from_text = run_command({"--unique", scratch / "puzzle.non"}, {}, no_assets);
    // The picture's result is held against the text's, not against a fixed status, so the test
    // does not depend on whether this puzzle has one solution. Two empty outputs would also be
    // equal, hence the last check.
    EXPECT_EQ(from_picture.status, from_text.status) << from_picture.err;
    EXPECT_EQ(from_picture.out, from_text.out);
    EXPECT_FALSE(from_picture.out.empty());
}

TEST_F(PictureCommand, NamesEachUncertainLineOnStandardErrorAndKeepsTheStatus) {
    nonogram::Puzzle puzzle;
    puzzle.width = 3;
    puzzle.height = 2;
    puzzle.rows = {{{3}, 0, {}}, {{1}, 0, {}}};
    // Rows 3 and 1 and columns 2, 1 and 1 both add up to 4. The only 3 in the puzzle is the first
    // row's, so turning 3 into 7 later on spoils that line alone.
    puzzle.columns = {{{2}, 0, {}}, {{1}, 0, {}}, {{1}, 0, {}}};
    // The lambda holds the puzzle by reference, so these services must not outlive this test's
    // body. Each call makes a new decoder.
    const PictureServices services{
        [&] { return std::make_unique<FixedDecoder>(nonogram::testing::blob_puzzle_picture(puzzle)); },
        []() -> std::variant<std::unique_ptr<reading::Recognizer>, std::string> {
            return std::make_unique<BlindRecognizer>();
        }};
    const CommandRun run = run_with({"--from-picture", path}, &services);
    EXPECT_EQ(run.status, exit_input_error);  // nothing read at all: no clues
    EXPECT_EQ(run.err,
              "nonogram-solve: " + path + ": The grid in this picture has no clue numbers beside or above it.\n");

    // Read, but the first row's 3 read as a 7 every time: it comes out uncertain, the status is 0.
    class OneRowBlind : public nonogram::testing::BlobRecognizer {
    public:
        std::vector<reading::RecognitionAnswer> recognize(
            std::span<const reading::RecognitionRequest> requests) override {
            std::vector<reading::RecognitionAnswer> answers = BlobRecognizer::recognize(requests);
            for (reading::RecognitionAnswer& answer : answers) {
                answer.text = replaced(answer.text, "3", "7");  // a 7 cannot fit 3 cells
                // The symbols are changed along with the text, so that the two do not contradict
                // each other about what was read.
                for (reading::RecognizedSymbol& symbol : answer.symbols) symbol.text = replaced(symbol.text, "3", "7");
            }
            return answers;
        }
    };
    const PictureServices misreading{
        [&] { return std::make_unique<FixedDecoder>(nonogram::testing::blob_puzzle_picture(puzzle)); },
        []() -> std::variant<std::unique_ptr<reading::Recognizer>, std::string> {
            return std::make_unique<OneRowBlind>();
        }};
    const CommandRun uncertain = run_with({"--from-picture", path}, &misreading);
    EXPECT_EQ(uncertain.status, exit_solved);
    // The 7 leaves the totals off by 4: the one number that sets them right, a 3, is a guess
    // the puzzle's solution bears out, and the line stays uncertain.
    EXPECT_EQ(uncertain.err, "row 1: uncertain (a number worked out from the totals): read as 3\n");
    // The puzzle printed holds the repaired 3, not the 7. With the 7 the rows would add up to 8
    // against the columns' 4.
    EXPECT_NE(uncertain.out.find("rows\n3\n1\n"), std::string::npos) << uncertain.out;
}

// The name becomes part of the test's name, so it must be unique in the table and made of
// characters GoogleTest allows there.
struct RefusalCase {
    std::string name;
    std::vector<std::string> arguments;  // "{picture}" stands for a real picture's path
    std::string err;                     // "{picture}" and "{folder}" as in the arguments
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name and not
// a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << c.name; }

// PictureCommand is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Refusals : public PictureCommand, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, SayWhyOnOneLineWithStatusTwoAndPrintNothing) {
    const RefusalCase& c = GetParam();
    // Named like a PNG but holding plain text, so the refusal has to come from the content and not
    // from the extension.
    write_text(scratch / "text.png", "not a picture\n");
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) {
        arguments.push_back(replaced(replaced(argument, "{picture}", path), "{folder}", scratch.str()));
    }
    const PictureServices services = native_services();
    const CommandRun run = run_with(arguments, &services);
    EXPECT_EQ(run.status, exit_input_error);
    EXPECT_EQ(run.out, "");
    // The same replacements are made in the expected text as in the arguments, as the folder's
    // path is known only at run time. Comparing the whole text also rules out further lines.
    EXPECT_EQ(run.err, replaced(replaced(c.err, "{picture}", path), "{folder}", scratch.str()));
}

// The missing and the unreadable file test the reading; the other cases are misuse of the options.
// Those that name {picture} use a picture that really exists, so the message cannot be about the
// file.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Refusals,
    ::testing::Values(
        RefusalCase{"Missing",
                    {"--from-picture", "{folder}/none.png"},
                    "nonogram-solve: cannot read {folder}/none.png: No such file or directory\n"},
        RefusalCase{"NotAPicture",
                    {"--from-picture", "{folder}/text.png"},
                    "nonogram-solve: {folder}/text.png: This file is not a picture the app can read (PNG or JPEG).\n"},
        RefusalCase{
            "NoValue", {"--from-picture"}, "nonogram-solve: --from-picture needs a picture file (PNG or JPEG)\n"},
        RefusalCase{"WithAPuzzleFile",
                    {"--from-picture", "{picture}", "a.non"},
                    "nonogram-solve: --from-picture reads the puzzle from the picture: name no puzzle file as well "
                    "('a.non' given)\n"},
        RefusalCase{"WithBatch",
                    {"--batch", "--from-picture", "{picture}"},
                    "nonogram-solve: --from-picture reads one puzzle: it does not go with --batch\n"},
        RefusalCase{"PictureWithoutAMode",
                    {"--from-picture", "{picture}", "--picture"},
                    "nonogram-solve: --from-picture alone prints the puzzle read; --picture, --stats, --trace and "
                    "--timeout go with --line, --full or --unique, which solve it\n"},
        RefusalCase{"Twice",
                    {"--from-picture", "{picture}", "--from-picture", "{picture}"},
                    "nonogram-solve: --from-picture given twice\n"}),
    [](const ::testing::TestParamInfo<RefusalCase>& case_info) { return case_info.param.name; });

TEST_F(PictureCommand, ABuildWithoutTheRecognizerSaysSo) {
    // The picture is the readable one of the fixture, so the null services are the one reason to
    // refuse.
    const CommandRun run = run_with({"--from-picture", path}, nullptr);
    EXPECT_EQ(run.status, exit_input_error);
    EXPECT_EQ(run.err, "nonogram-solve: this build of nonogram-solve reads no pictures\n");
}

// The shell's quoting of a text.
std::string shell_quoted(const std::string& text) { return "'" + replaced(text, "'", "'\\''") + "'"; }

TEST_F(PictureCommand, DamageTheDecodersWarnAboutStaysOffStandardError) {
    // A JPEG with junk before its end marker, and a PNG with a chunk's CRC broken: libjpeg and
    // libpng warn of both, on the process's standard error, through Leptonica's readers.
    nonogram::testing::PictureSpec spec;
    spec.kind = nonogram::testing::PictureKind::PrintedPage;
    spec.width = 5;
    spec.height = 5;
    spec.seed = 6;
    std::vector<std::uint8_t> jpeg = nonogram::testing::make_test_picture(spec).bytes;
    // A JPEG ends with a two-byte end marker, so end() - 2 puts the four bytes just in front of
    // it.
    jpeg.insert(jpeg.end() - 2, {0x12, 0x34, 0x56, 0x78});
    std::vector<std::uint8_t> png = picture.bytes;
    // Eight bytes of signature, four of length, four of type and 13 of IHDR data make 29, so the
    // CRC starts at index 29. Flipping all bits of a byte is sure to change it.
    png[29] ^= 0xff;  // the IHDR chunk's CRC
    for (const auto& [name, bytes] : {std::pair{"junk.jpg", jpeg}, std::pair{"crc.png", png}}) {
        write_text(scratch / name, std::string(bytes.begin(), bytes.end()));
        // Needs a process of its own, since the libraries write to the real standard error, which
        // a string stream would not catch. The 2> empties err.txt on each round, so the PNG is not
        // judged by the JPEG's lines.
        const std::string command = shell_quoted(NONOGRAM_BIN_DIR "/nonogram-solve") + " --from-picture " +
                                    shell_quoted(scratch / name) + " >/dev/null 2>" + shell_quoted(scratch / "err.txt");
        // Only a failure to start the shell stops the test. The command's own status is left open:
        // what matters here is who wrote to standard error, not whether the damaged picture could
        // be read.
        ASSERT_NE(std::system(command.c_str()), -1);
        std::istringstream lines(read_text(scratch / "err.txt"));
        for (std::string line; std::getline(lines, line);) {
            // The command's own messages and its notes on uncertain lines may appear; a line with
            // any other beginning fails the test. An empty file passes.
            const bool ours =
                line.starts_with("nonogram-solve: ") || line.starts_with("row ") || line.starts_with("column ");
            EXPECT_TRUE(ours) << name << ": " << line;
        }
    }
}

TEST_F(PictureCommand, TheStaticSolverHandsTheCommandToTheReader) {
    const std::string command = shell_quoted(NONOGRAM_BIN_DIR "/nonogram-solve") + " --from-picture " +
                                shell_quoted(path) + " --line >" + shell_quoted(scratch / "out.txt") + " 2>" +
                                shell_quoted(scratch / "err.txt");
    const int raw = std::system(command.c_str());
    // The exit status means something only if the process ended by itself, so WIFEXITED is checked
    // before WEXITSTATUS is used.
    ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), exit_solved) << read_text(scratch / "err.txt");
    // The expected output comes from the in-process solver on the text of the same puzzle, so both
    // the reading and the passing on of --line are tested.
    const CommandRun from_text = run_command({"--line", scratch / "puzzle.non"}, {}, no_assets);
    EXPECT_EQ(read_text(scratch / "out.txt"), from_text.out);
    EXPECT_EQ(read_text(scratch / "err.txt"), "");
}

}  // namespace
}  // namespace nonogram::cli::testing
