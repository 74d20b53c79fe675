// PBM pictures, plain (P1) and raw (P4): the black cells are the solution, and the clues theirs.
#include "engine/puzzle_formats.h"
#include "engine/puzzle_text.h"

namespace nonogram {
namespace {

ParseError error_at(std::size_t line, std::string what) { return ParseError{line, std::move(what)}; }

bool is_pbm_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The header's tokens after the magic number: whitespace and '#' comments between them.
class HeaderCursor {
public:
    explicit HeaderCursor(std::string_view text) : text_(text) {}

    // The next token of digits, or why there is none.
    std::variant<std::int32_t, ParseError> number(std::string_view what) {
        skip_space_and_comments();
        const std::size_t start = position_;
        while (position_ < text_.size() && text::is_digit(text_[position_])) ++position_;
        const std::string_view digits = text_.substr(start, position_ - start);
        if (digits.empty()) return error_at(line_, "the picture's " + std::string(what) + " is missing");
        if (position_ < text_.size() && !is_pbm_space(text_[position_]) && text_[position_] != '#') {
            return error_at(line_, "the picture's " + std::string(what) + " is not a number");
        }
        const std::variant<std::int32_t, text::NumberFault> value = text::parse_number(digits);
        if (std::holds_alternative<text::NumberFault>(value))
            return error_at(line_, "the picture's " + std::string(what) + " is too large");
        return std::get<std::int32_t>(value);
    }
    void skip_space_and_comments() {
        while (position_ < text_.size()) {
            const char c = text_[position_];
            if (c == '#') {
                while (position_ < text_.size() && text_[position_] != '\n') ++position_;
            } else if (is_pbm_space(c)) {
                if (c == '\n') ++line_;
                ++position_;
            } else {
                break;
            }
        }
    }
    // Past the one whitespace character that ends a raw header.
    bool past_single_space() {
        if (position_ >= text_.size() || !is_pbm_space(text_[position_])) return false;
        if (text_[position_] == '\n') ++line_;
        ++position_;
        return true;
    }
    [[nodiscard]] std::size_t position() const { return position_; }
    [[nodiscard]] std::size_t line() const { return line_; }
    void set_position(std::size_t position) { position_ = position; }

private:
    std::string_view text_;
    std::size_t position_ = 2;
    std::size_t line_ = 1;
};

std::optional<ParseError> plain_cells(std::string_view text, HeaderCursor& cursor, std::size_t count,
                                      std::vector<std::int32_t>& cells) {
    std::size_t line = cursor.line();
    std::size_t last_cell_line = line;
    for (std::size_t at = cursor.position(); at < text.size(); ++at) {
        const char c = text[at];
        if (c == '#') {
            while (at < text.size() && text[at] != '\n') ++at;
            if (at < text.size()) ++line;
            continue;
        }
        if (c == '\n') ++line;
        if (is_pbm_space(c)) continue;
        if (c != '0' && c != '1')
            return error_at(line, "a plain picture's cells are 0 and 1, not " + text::shown(std::string_view(&c, 1)));
        if (cells.size() == count)
            return error_at(line, "the picture has more than its " + std::to_string(count) + " cells");
        cells.push_back(c == '1' ? 1 : 0);
        last_cell_line = line;
    }
    if (cells.size() < count)
        return error_at(last_cell_line, "the picture ends after " + std::to_string(cells.size()) + " of its " +
                                            std::to_string(count) + " cells");
    return std::nullopt;
}

std::optional<ParseError> raw_cells(std::string_view text, HeaderCursor& cursor, std::int32_t width,
                                    std::int32_t height, std::vector<std::int32_t>& cells) {
    if (!cursor.past_single_space()) return error_at(cursor.line(), "the raw picture's header ends without a space");
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
    const std::size_t needed = row_bytes * static_cast<std::size_t>(height);
    const std::string_view data = text.substr(cursor.position());
    if (data.size() < needed)
        return error_at(cursor.line(), "the raw picture holds " + std::to_string(data.size()) + " bytes, its " +
                                           std::to_string(width) + " x " + std::to_string(height) + " cells need " +
                                           std::to_string(needed));
    for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
        for (std::size_t c = 0; c < static_cast<std::size_t>(width); ++c) {
            const auto byte = static_cast<unsigned char>(data[r * row_bytes + c / 8]);
            cells.push_back(static_cast<std::int32_t>((byte >> (7 - c % 8)) & 1U));
        }
    }
    return std::nullopt;
}

}  // namespace

ParseOutcome read_pbm(std::string_view text, SizeRule rule) {
    if (text.size() >= 2 && text[0] == 'P' && text[1] >= '2' && text[1] <= '6' && text[1] != '4') {
        return error_at(1, "a " + std::string(text.substr(0, 2)) +
                               " picture (a greymap or a colour picture) is not read: only black-and-white P1 and P4");
    }
    if (text.size() < 2 || text[0] != 'P' || (text[1] != '1' && text[1] != '4')) {
        return error_at(1, "a PBM picture starts with P1 or P4");
    }
    const bool raw = text[1] == '4';
    HeaderCursor cursor(text);
    if (text.size() > 2 && !is_pbm_space(text[2]) && text[2] != '#')
        return error_at(1, "a PBM picture starts with P1 or P4");
    std::variant<std::int32_t, ParseError> width = cursor.number("width");
    if (const ParseError* fault = std::get_if<ParseError>(&width)) return *fault;
    std::variant<std::int32_t, ParseError> height = cursor.number("height");
    if (const ParseError* fault = std::get_if<ParseError>(&height)) return *fault;
    const std::int32_t w = std::get<std::int32_t>(width);
    const std::int32_t h = std::get<std::int32_t>(height);
    const std::size_t size_line = cursor.line();
    // The sides first: a picture of a million cells is refused before it is read.
    const auto within = [](std::int32_t side) { return side >= 1 && side <= largest_file_side; };
    if (!within(w) || !within(h)) {
        return error_at(size_line, "a grid of " + std::to_string(w) + " x " + std::to_string(h) +
                                       " is not supported: each side must be 1 to " +
                                       std::to_string(largest_file_side) + " cells");
    }
    std::vector<std::int32_t> cells;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    cells.reserve(count);
    std::optional<ParseError> bad = raw ? raw_cells(text, cursor, w, h, cells)
                                        : (cursor.skip_space_and_comments(), plain_cells(text, cursor, count, cells));
    if (bad) return *bad;
    Puzzle puzzle = puzzle_of_picture(w, h, cells, {});
    if (std::optional<ParseError> fault = check_puzzle(puzzle, rule, size_line)) return *fault;
    return puzzle;
}

WriteOutcome write_pbm(const Puzzle& puzzle) {
    if (!puzzle.goal || !puzzle.goal->fault.empty())
        return WriteFault{"a picture is drawn from the solution, and this puzzle gives none"};
    if (is_multicolour(puzzle)) return WriteFault{"a PBM picture is black and white, the puzzle has colours"};
    std::string written = "P1\n" + std::to_string(puzzle.width) + " " + std::to_string(puzzle.height) + "\n";
    const auto w = static_cast<std::size_t>(puzzle.width);
    for (std::size_t i = 0; i < puzzle.goal->cells.size(); ++i) {
        written += puzzle.goal->cells[i] != 0 ? '1' : '0';
        written += i % w + 1 == w ? '\n' : ' ';
    }
    return written;
}

}  // namespace nonogram
