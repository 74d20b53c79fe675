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
