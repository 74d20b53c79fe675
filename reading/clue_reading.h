// Reading the clue numbers: the crops asked of the recognizer, and the ways of reading each
// number that the answers support.
//
// First batch: the glyphs are grouped by shape (glyph_shapes.h), and three glyphs of each group
// (or one glyph three times) are read in strips of glyphs of other groups, so that each group
// gets three votes in three different companies. Later batches, for numbers the checks doubt:
// the number alone, read as a line, and each of its glyphs alone, read as a character.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "reading/clue_layout.h"
#include "reading/glyph_shapes.h"
#include "reading/grid_finder.h"
#include "reading/number_crops.h"
#include "reading/recognizer.h"

namespace nonogram::reading {

/// One way of reading a number, and how much the reads support it, from 0 to 1.
struct NumberCandidate {
    std::string digits;  ///< empty: read as nothing; "2 2": two numbers where the layout saw one
    double support = 0;

    friend bool operator==(const NumberCandidate&, const NumberCandidate&) = default;
};

/// Where a number is: its line (a row, or a column) and its place in the line.
struct NumberPlace {
    bool row = true;
    std::int32_t line = 0;
    std::int32_t number = 0;

    friend bool operator==(const NumberPlace&, const NumberPlace&) = default;
};

/// One misreading that would explain several numbers at once (a glyph shape read as another
/// digit wherever it stands), as the readings it gives them.
struct LinkedChange {
    double cost = 0;  ///< how unlikely it is: the natural log of how much less support it has
    std::vector<std::pair<NumberPlace, std::string>> readings;
};

class ClueReader {
public:
    ClueReader(const FoundGrid& grid, const ClueLayout& layout);

    /// The first batch: the strips of glyphs, three votes a group.
    [[nodiscard]] std::vector<RecognitionRequest> group_strips();
    /// A batch reading each of `numbers` alone, and each of its glyphs alone.
    [[nodiscard]] std::vector<RecognitionRequest> rereads(std::span<const NumberGlyphs* const> numbers);
    /// The answers to the last batch made. A request left unanswered was read as nothing.
    void take_answers(std::span<const RecognitionAnswer> answers);
    /// The ways of reading `number` that the answers so far support, the likeliest first; never
    /// empty.
    [[nodiscard]] std::vector<NumberCandidate> candidates(const NumberGlyphs& number) const;
    /// For each group of glyph shapes and each other digit its reads support, the numbers of
    /// the layout holding the group read with that digit wherever the group stands: a picture
    /// draws a digit alike throughout, so a misread one is misread alike.
    [[nodiscard]] std::vector<LinkedChange> group_changes() const;

private:
    // What a request asked: a strip of glyphs (each placed at a box of the crop), one number
    // alone, or one glyph alone.
    struct Asked {
        std::vector<std::int32_t> glyphs;
        std::vector<PixelBox> placed;
        const NumberGlyphs* number = nullptr;
    };
    // One reading of a glyph: its digits, one symbol each, and the other digits the recognizer
    // weighed for each symbol.
    struct Vote {
        std::string text;
        std::vector<std::vector<SymbolChoice>> choices;  // one list a digit of `text`
    };
    struct Option {
        std::string text;
        double share = 0;
    };

    [[nodiscard]] GlyphSource source() const { return {&grid_->view, &grid_->glyph_pieces}; }
    void take_strip(const Asked& asked, const RecognitionAnswer& answer);
    void take_one(const Asked& asked, const RecognitionAnswer& answer);
    [[nodiscard]] std::vector<Option> glyph_options(std::int32_t glyph) const;
    // The readings of a whole group: its votes in strips and its members read alone.
    [[nodiscard]] std::vector<Option> group_options(std::int32_t group) const;
    // The readings of `group`, its member `glyph`'s own reads counting twice (-1: none).
    [[nodiscard]] std::vector<Option> options_of(std::int32_t group, std::int32_t glyph) const;
    // A group read as the digit of a group of another shape, in a picture whose glyphs of one
    // group are copies.
    [[nodiscard]] bool conflicted(std::int32_t group) const;
    // Groups the shapes within `threshold` of their group's first; the distances of the others
    // from their group's first.
    std::vector<double> group_shapes(double threshold);
    // A group's readings tried for all its glyphs at once, its likeliest first.
    [[nodiscard]] std::vector<Option> group_readings(std::int32_t group) const;
    // The rows' (or columns') numbers holding `group`, read with `digit` for its glyphs.
    void add_group_readings(std::int32_t group, const std::string& digit, bool row,
                            std::vector<std::pair<NumberPlace, std::string>>& readings) const;
    // How much a number's reading is doubted for a glyph whose group is read as the same digit
    // as a group of another shape (1 when it is not).
    [[nodiscard]] double conflict_factor(const NumberGlyphs& number) const;

    const FoundGrid* grid_;
    const ClueLayout* layout_;
    std::vector<GlyphShape> shapes_;          // each glyph's shape
    std::vector<std::int32_t> group_of_;      // each glyph's group
    std::vector<std::int32_t> leaders_;       // each group's first glyph
    bool crisp_ = false;                      // glyphs of a group are copies (a screenshot)
    std::vector<std::vector<Vote>> votes_;    // each group's votes from the strips
    std::map<std::int32_t, Vote> glyph_alone_;  // glyphs read alone
    std::map<const NumberGlyphs*, std::string> number_alone_;
    std::vector<Asked> asked_;  // the last batch, by request id
};

}  // namespace nonogram::reading
