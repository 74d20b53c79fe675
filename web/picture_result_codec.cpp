// A picture read's result as bytes.
#include "web/picture_result_codec.h"

#include <algorithm>
#include <limits>

#include "web/byte_fields.h"

namespace nonogram::web {
namespace {

// These four characters open each encoded result, and the decoder compares them before it reads
// anything else. FieldWriter::magic copies exactly four, so the text must keep that length.
constexpr std::string_view magic = "NPR1";
// The decoder refuses a fault byte of this value or more before it casts it to the enum. A value
// added to ReadingFault needs this raised too, or results that carry it decode to nothing.
constexpr std::uint8_t fault_count = 7;    // ReadingFault's values
// A line with no blocks and an empty reason: 4 + 1 + 4 + 16 = 25 bytes. A smaller real line would
// make the count check refuse good results.
constexpr std::size_t smallest_line = 25;  // block count, uncertain, reason length, box
// Two i32 sides and no pixels: 4 + 4 = 8 bytes.
constexpr std::size_t smallest_strip = 8;  // its sides

// The number of lines decides the count and the loop; clues are looked up by the same index, and
// any beyond the last line are not written.
void write_lines(FieldWriter& writer, const std::vector<PuzzleClue>& clues,
                 const std::vector<reading::LineReading>& lines) {
    // A reading holds one clue a line; a line without a clue is written empty.
    writer.u32(static_cast<std::uint32_t>(lines.size()));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<std::int32_t> none;
        // Both arms are const vectors that outlive the reference, so it binds to one of them
        // without copying the blocks.
        const std::vector<std::int32_t>& blocks = k < clues.size() ? clues[k].blocks : none;
        writer.u32(static_cast<std::uint32_t>(blocks.size()));
        for (const std::int32_t block : blocks) writer.i32(block);
        writer.u8(lines[k].uncertain ? 1 : 0);
        writer.string(lines[k].reason);
        // These four fields make the 16 bytes that read_lines skips together with the reason, so a
        // change here needs the same change there.
        writer.i32(lines[k].source.left);
        writer.i32(lines[k].source.top);
        writer.i32(lines[k].source.width);
        writer.i32(lines[k].source.height);
    }
}

// No count is written here, since encode_picture_result puts both counts ahead of the first strip.
// The pixels carry no length either: the reader takes width x height bytes, so a strip must hold
// exactly that many.
void write_strips(FieldWriter& writer, const std::vector<reading::GreyImage>& strips) {
    for (const reading::GreyImage& strip : strips) {
        writer.i32(strip.width);
        writer.i32(strip.height);
        writer.raw(strip.pixels);
    }
}

// The page's module reads the result alone: a reader that only tells whether every field was
// there, so that the first visit's module carries no message of each field (a damaged result is
// one sentence, whatever its fault).
class ResultReader {
public:
    // Keeps a view of the caller's bytes, and the spans from raw point into them, so the bytes
    // must outlive both.
    explicit ResultReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint32_t u32() {
        if (!room(4)) return 0;
        std::uint32_t value = 0;
        // Goes from the highest byte down, whatever the machine's own byte order: 01 02 00 00
        // gives 0, 0, 2, then 2 x 256 + 1 = 513.
        for (int k = 3; k >= 0; --k) value = value << 8U | bytes_[at_ + static_cast<std::size_t>(k)];
        at_ += 4;
        return value;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint8_t u8() { return room(1) ? bytes_[at_++] : 0; }
    // The count is 64 bits wide so that a length with 16 added, or the largest value for
    // impossible sides, reaches room unshortened. The casts to size_t come only after room has
    // accepted it.
    std::span<const std::uint8_t> raw(std::uint64_t count) {
        if (!room(count)) return {};
        const std::span<const std::uint8_t> data = bytes_.subspan(at_, static_cast<std::size_t>(count));
        at_ += static_cast<std::size_t>(count);
        return data;
    }
    std::string string() {
        const std::span<const std::uint8_t> data = raw(u32());
        return {data.begin(), data.end()};
    }
    // A count of items of at least `smallest` bytes each, or 0 (and a fault) where the remaining
    // bytes cannot hold them.
    std::uint32_t count(std::size_t smallest) {
        const std::uint32_t value = u32();
        // The product is taken in 64 bits: 200,000,000 lines of 25 bytes are 5,000,000,000, which
        // 32 bits would wrap to 705,032,704. Nothing is consumed by this check.
        if (!room(static_cast<std::uint64_t>(value) * smallest)) return 0;
        return value;
    }
    [[nodiscard]] bool whole() const { return good_ && at_ == bytes_.size(); }
    [[nodiscard]] bool good() const { return good_; }

private:
    bool room(std::uint64_t count) {
        // Once false it stays false, so callers may read several fields and check once. at_ moves
        // only after a check has passed, so the subtraction cannot go below zero.
        good_ = good_ && count <= bytes_.size() - at_;
        return good_;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool good_ = true;
};

// The page's screens read a line's clue and its doubt: its reason and its box, the command line's
// alone, are passed over.
void read_lines(ResultReader& reader, std::vector<PuzzleClue>& clues, std::vector<reading::LineReading>& lines) {
    // The check bounds both resizes below: with 100 bytes left, at most 4 lines are made.
    const std::uint32_t count = reader.count(smallest_line);
    clues.resize(count);
    lines.resize(count);
    for (std::uint32_t k = 0; k < count && reader.good(); ++k) {
        // The count has already shown that 4 bytes remain for each block, so the loop over them
        // needs no check of its own.
        const std::uint32_t blocks = reader.count(4);
        for (std::uint32_t b = 0; b < blocks; ++b) clues[k].blocks.push_back(reader.i32());
        lines[k].uncertain = reader.u8() != 0;
        (void)reader.raw(reader.u32() + std::uint64_t{16});
    }
}

void read_strips(ResultReader& reader, std::uint32_t count, std::vector<reading::GreyImage>& strips) {
    for (std::uint32_t k = 0; k < count && reader.good(); ++k) {
        const std::int32_t width = reader.i32();
        const std::int32_t height = reader.i32();
        // Negative sides: no strip the bytes can hold.
        const std::uint64_t size = width < 0 || height < 0
                                       ? std::numeric_limits<std::uint64_t>::max()
                                       : static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        // The pixels must be present before a GreyImage of these sides is made, so damaged sides
        // allocate nothing. Sides of 3 and 2 take 6 bytes; the largest value always fails here.
        const std::span<const std::uint8_t> pixels = reader.raw(size);
        if (!reader.good()) return;
        reading::GreyImage strip(width, height);
        strip.pixels.assign(pixels.begin(), pixels.end());
        strips.push_back(std::move(strip));
    }
}

}  // namespace

std::vector<std::uint8_t> encode_picture_result(const screens::PictureReadResult& result) {
    FieldWriter writer;
    writer.magic(magic);
    if (const auto* error = std::get_if<reading::ReadingError>(&result.outcome)) {
        writer.u8(0);
        writer.u8(static_cast<std::uint8_t>(error->fault));
        writer.string(error->message);
        return std::move(writer).done();
    }
    const auto& read = std::get<reading::PuzzleReading>(result.outcome);
    writer.u8(1);
    writer.i32(read.puzzle.width);
    writer.i32(read.puzzle.height);
    writer.i32(read.recognizer_calls);
    writer.i32(read.recognizer_batches);
    write_lines(writer, read.puzzle.columns, read.columns);
    write_lines(writer, read.puzzle.rows, read.rows);
    writer.u32(static_cast<std::uint32_t>(result.column_strips.size()));
    writer.u32(static_cast<std::uint32_t>(result.row_strips.size()));
    write_strips(writer, result.column_strips);
    write_strips(writer, result.row_strips);
    return std::move(writer).done();
}

std::optional<screens::PictureReadResult> decode_picture_result(std::span<const std::uint8_t> bytes) {
    ResultReader reader(bytes);
    const std::span<const std::uint8_t> signature = reader.raw(magic.size());
    // good() has to come first: a cut signature comes back as an empty span, which std::equal
    // would call a match.
    if (!reader.good() || !std::equal(signature.begin(), signature.end(), magic.begin())) return std::nullopt;
    screens::PictureReadResult result;
    // A missing byte reads as 0 and enters the error branch; the reader is then already at fault,
    // and whole() refuses the result at the end.
    const std::uint8_t kind = reader.u8();
    if (kind == 0) {
        const std::uint8_t fault = reader.u8();
        std::string sentence = reader.string();
        if (fault >= fault_count) return std::nullopt;
        result.outcome = reading::ReadingError{static_cast<reading::ReadingFault>(fault), std::move(sentence)};
    } else if (kind == 1) {
        reading::PuzzleReading read;
        read.puzzle.width = reader.i32();
        read.puzzle.height = reader.i32();
        read.recognizer_calls = reader.i32();
        read.recognizer_batches = reader.i32();
        read_lines(reader, read.puzzle.columns, read.columns);
        read_lines(reader, read.puzzle.rows, read.rows);
        const std::uint32_t column_strips = reader.count(smallest_strip);
        const std::uint32_t row_strips = reader.count(smallest_strip);
        read_strips(reader, column_strips, result.column_strips);
        read_strips(reader, row_strips, result.row_strips);
        result.outcome = std::move(read);
    } else {
        return std::nullopt;
    }
    // Settles the faults of all the reads above and also refuses leftover bytes, so no result
    // leaves before this line.
    if (!reader.whole()) return std::nullopt;
    return result;
}

}  // namespace nonogram::web
