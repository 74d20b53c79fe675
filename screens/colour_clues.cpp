// The colour clue notation, the colour cell codes and the stored forms of a colour grid.
#include "screens/colour_clues.h"

#include <limits>

#include "screens/saved_result.h"

namespace nonogram::screens {
namespace {

// Converts a colour grid between the forms the screens use: typed clue texts, block lists for the
// solver, cell codes, and the single strings put in the settings. Typed and stored clue texts both
// pass through colour_clue_of_text, so one grammar decides what is accepted. The stored clues are
// read back piece by piece, and the first piece that does not fit refuses the whole value. A saved
// result carries the encoded clues behind its cells, so encode_colour_clues also decides whether a
// result still belongs to the grid on the screen.
constexpr char hex_digits[] = "0123456789ABCDEF";
constexpr char clue_separator = '/';
constexpr char part_separator = '|';
constexpr std::string_view screen_prefix = "Couleur_X";

std::optional<unsigned> hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

// Alpha is not written; decode_palette gives every colour back as opaque. A channel of 228 becomes
// "E4": 228 >> 4 is 14, so 'E', and 228 & 15 is 4.
void encode_palette(const std::vector<Rgba8>& palette, std::string& into) {
    for (std::size_t k = 0; k < palette.size(); ++k) {
        if (k != 0) into += '.';
        for (const std::uint8_t channel : {palette[k].r, palette[k].g, palette[k].b}) {
            into += hex_digits[channel >> 4U];
            into += hex_digits[channel & 0x0FU];
        }
    }
}

// Takes six digits, then expects the end or a '.'. After a '.' the loop asks for six more
// characters, so a trailing '.' is refused, as are lower-case digits, which hex_value does not
// know.
std::optional<std::vector<Rgba8>> decode_palette(std::string_view text) {
    std::vector<Rgba8> palette;
    while (true) {
        if (text.size() < 6) return std::nullopt;
        std::uint8_t channels[3] = {};
        for (std::size_t k = 0; k < 3; ++k) {
            const std::optional<unsigned> high = hex_value(text[2 * k]);
            const std::optional<unsigned> low = hex_value(text[2 * k + 1]);
            if (!high || !low) return std::nullopt;
            channels[k] = static_cast<std::uint8_t>(*high << 4U | *low);
        }
        palette.push_back(Rgba8{channels[0], channels[1], channels[2], 255});
        // Checked at each colour, so an overlong value is given up at the 27th instead of filling
        // the vector first.
        if (palette.size() > static_cast<std::size_t>(most_screen_colours)) return std::nullopt;
        text.remove_prefix(6);
        if (text.empty()) break;
        if (text.front() != '.') return std::nullopt;
        text.remove_prefix(1);
    }
    if (palette.size() < 2) return std::nullopt;
    return palette;
}

// The `count` texts of a part, each in the notation within `length` cells.
std::optional<std::vector<std::string>> decode_texts(std::string_view part, std::int32_t count, std::int32_t length,
                                                     std::int32_t colours) {
    // Splitting on '/' gives one text more than there are separators, so an empty part still
    // counts as one empty text, which reads as a background line. The count is checked inside the
    // loop to stop early on too many texts, and after it to refuse too few.
    std::vector<std::string> texts;
    while (true) {
        const std::size_t end = part.find(clue_separator);
        const std::string_view text = part.substr(0, end);
        const std::optional<complete::ColourClue> clue = colour_clue_of_text(text, colours);
        if (!clue || complete::cells_needed(*clue) > length) return std::nullopt;
        texts.emplace_back(text);
        if (texts.size() > static_cast<std::size_t>(count)) return std::nullopt;
        if (end == std::string_view::npos) break;
        part.remove_prefix(end + 1);
    }
    if (texts.size() != static_cast<std::size_t>(count)) return std::nullopt;
    return texts;
}

std::string line_name(bool row, std::size_t index) {
    return std::string(row ? "Row " : "Column ") + std::to_string(index + 1);
}

}  // namespace

// The accepted range is 'a' to 'z', as colour_letter(26) is 'z'; 'c' gives 3. Digits, '.', '/' and
// '|' give nothing, which lets the callers tell a letter from the separators and from the cell
// codes '0' and '5'.
std::optional<std::int32_t> colour_of_letter(char letter) {
    if (letter < 'a' || letter > colour_letter(most_screen_colours)) return std::nullopt;
    return letter - 'a' + 1;
}

// Digits build up a length and the letter after them closes the block. "12b.3a" goes 1, 12, then
// 'b' pushes {12, 2}; the '.' is stepped over, and 3 with 'a' pushes {3, 1}. An empty clue is a
// valid answer, the background line, and differs from no answer.
std::optional<complete::ColourClue> colour_clue_of_text(std::string_view text, std::int32_t colour_count) {
    complete::ColourClue clue;
    if (text.empty() || text == "0") return clue;
    // Removes one '.' at most: "3a." reads as "3a", while "3a.." still ends in a '.' and fails
    // below. A lone "." becomes empty and is refused on the next line, and "0." leaves a 0 without
    // a letter, refused at the end.
    if (text.back() == '.') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t length = 0;
    bool digits = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            length = length * 10 + (c - '0');
            // Tested after each digit, so the 64-bit length is at most 2^31 - 1 before the next
            // multiplication and cannot overflow, however many digits follow.
            if (length > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
            digits = true;
            continue;
        }
        const std::optional<std::int32_t> colour = colour_of_letter(c);
        if (!colour || !digits || length == 0 || *colour > colour_count) return std::nullopt;
        clue.push_back(complete::ColourBlock{static_cast<std::int32_t>(length), *colour});
        length = 0;
        digits = false;
        // A block is followed by '.' and another block, or ends the text.
        if (i + 1 < text.size()) {
            // This look-ahead is the one place where a '.' between blocks is accepted; a '.' met
            // at the top of the loop is no colour letter and is refused. So "3a1b", ".3a" and
            // "3a..1b" all fail.
            if (text[i + 1] != '.' || i + 2 >= text.size()) return std::nullopt;
            ++i;
        }
    }
    // Digits still waiting for their letter, as in "3a.2", are no block.
    if (digits) return std::nullopt;
    return clue;
}

std::string colour_clue_text(const complete::ColourClue& clue) {
    if (clue.empty()) return "0";
    std::string text;
    for (const complete::ColourBlock& block : clue) {
        if (!text.empty()) text += '.';
        text += std::to_string(block.length);
        text += colour_letter(block.colour);
    }
    return text;
}

// Gives one colour for each run of digits, chosen by the character that ends the run. With two
// colours, "12b.3" gives palette[1] for 12, then the default for 3, which ends the text without a
// letter and is added after the loop. It accepts half-typed text, so it does not rely on
// colour_clue_of_text.
std::vector<Rgba8> number_colors(std::string_view text, const std::vector<Rgba8>& palette) {
    std::vector<Rgba8> colors;
    bool in_number = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            in_number = true;
            continue;
        }
        if (!in_number) continue;
        in_number = false;
        const std::optional<std::int32_t> colour = colour_of_letter(c);
        colors.push_back(colour && *colour <= static_cast<std::int32_t>(palette.size())
                             ? palette[static_cast<std::size_t>(*colour - 1)]
                             : filled_cell_color);
    }
    if (in_number) colors.push_back(filled_cell_color);
    return colors;
}

// The letters in the text choose nothing here: the n-th run of digits takes colors[n]. The list
// must therefore follow the same order of numbers, as the one from number_colors does.
std::string number_markup(std::string_view shown, std::span<const Rgba8> colors) {
    std::string markup;
    std::size_t number = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        if (c == '.' || c == '\n') {
            markup += c;
            continue;
        }
        if (c < '0' || c > '9') continue;
        const Rgba8 color = number < colors.size() ? colors[number] : filled_cell_color;
        ++number;
        markup += "<font color=\"#";
        for (const std::uint8_t channel : {color.r, color.g, color.b}) {
            markup += hex_digits[channel >> 4U];
            markup += hex_digits[channel & 0x0FU];
        }
        markup += "\">";
        while (i < shown.size() && shown[i] >= '0' && shown[i] <= '9') markup += shown[i++];
        markup += "</font>";
        // The inner loop stops on the character after the number, and the for loop's own step
        // would jump over it. Stepping back keeps a '.' or line break that directly follows a
        // number.
        --i;
    }
    return markup;
}

std::variant<complete::ColourPuzzle, std::string> colour_puzzle_of_texts(const ColourClues& clues) {
    const auto colours = static_cast<std::int32_t>(clues.palette.size());
    std::vector<complete::ColourClue> parts[2];
    // Columns are read first, into parts[0], then rows into parts[1]. When both hold an unreadable
    // text, the message names the column.
    for (const bool row : {false, true}) {
        const std::vector<std::string>& texts = row ? clues.clues.rows : clues.clues.columns;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            std::optional<complete::ColourClue> clue = colour_clue_of_text(texts[k], colours);
            if (!clue) return line_name(row, k) + ": \"" + texts[k] + "\" is no clue of this grid's colours";
            parts[row ? 1 : 0].push_back(std::move(*clue));
        }
    }
    if (parts[0].empty() || parts[1].empty()) return std::string("The grid has no lines");
    // The order turns round here: rows are handed over first, then columns. Both have the same
    // type, so the compiler would not notice a swap.
    auto made = complete::ColourPuzzle::make(std::move(parts[1]), std::move(parts[0]), colours);
    if (auto* why = std::get_if<std::string>(&made)) return std::move(*why);
    return std::get<complete::ColourPuzzle>(std::move(made));
}

// Equal clues must give equal text, because cells_for compares this output character by character
// with what was saved. A change to the format would make results saved before it stop matching.
std::string encode_colour_clues(const ColourClues& clues) {
    std::string value;
    encode_palette(clues.palette, value);
    for (const std::vector<std::string>* part : {&clues.clues.columns, &clues.clues.rows}) {
        value += part_separator;
        for (std::size_t k = 0; k < part->size(); ++k) {
            if (k != 0) value += clue_separator;
            // Only the notation's characters: anything else would make the value unreadable.
            for (const char c : (*part)[k]) {
                if ((c >= '0' && c <= '9') || c == '.' || colour_of_letter(c)) value += c;
            }
        }
    }
    return value;
}

// The two '|' cut the value by position: in "E41A1C.377EB8|1a/1b|1a.1b" they stand at 13 and 19,
// so the columns are the five characters from 14 and the rows start at 20. A third '|' would land
// in the rows and be refused there as no notation. A column may fill at most `height` cells and a
// row at most `width`.
std::optional<ColourClues> decode_colour_clues(std::string_view value, std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1) return std::nullopt;
    const std::size_t first = value.find(part_separator);
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = value.find(part_separator, first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    std::optional<std::vector<Rgba8>> palette = decode_palette(value.substr(0, first));
    if (!palette) return std::nullopt;
    const auto colours = static_cast<std::int32_t>(palette->size());
    std::optional<std::vector<std::string>> columns =
        decode_texts(value.substr(first + 1, second - first - 1), width, height, colours);
    std::optional<std::vector<std::string>> rows = decode_texts(value.substr(second + 1), height, width, colours);
    if (!columns || !rows) return std::nullopt;
    return ColourClues{std::move(*palette), KeptClues{std::move(*columns), std::move(*rows)}};
}

std::string colour_screen_name(const KeypadSize& size) { return std::string(screen_prefix) + size.size_text(); }

std::optional<KeypadSize> colour_size_for_screen(std::string_view screen_name) {
    // substr shortens its count at the end of the text, so a name shorter than the prefix just
    // compares unequal.
    if (screen_name.substr(0, screen_prefix.size()) != screen_prefix) return std::nullopt;
    return keypad_size_for_text(screen_name.substr(screen_prefix.size()));
}

std::string colour_clues_key(const KeypadSize& size) { return "Couleur_indices_X" + size.size_text(); }
std::string colour_result_key(const KeypadSize& size) { return "Couleur_resultat_X" + size.size_text(); }

std::string colour_cell_codes(const complete::ColourGrid& grid) {
    std::string codes;
    codes.reserve(grid.cells().size());
    for (const complete::Colours colours : grid.cells()) {
        if (!complete::decided(colours)) {
            codes += open_colour_code;
            continue;
        }
        const std::int32_t colour = complete::colour_of(colours);
        // A decided colour past 26 has no letter and is written as open, so the codes stay within
        // what is_colour_codes can accept.
        codes += colour == 0 ? '0' : colour <= most_screen_colours ? colour_letter(colour) : open_colour_code;
    }
    return codes;
}

complete::ColourGrid colour_grid_of_codes(std::string_view codes, std::int32_t width, std::int32_t height,
                                          std::int32_t colour_count) {
    // One bit for the background and one for each colour: for 2 colours, (2 << 2) - 1 is 7, three
    // bits set. Starting from 2 instead of 1 supplies the background's bit.
    const complete::Colours all = (complete::Colours{2} << static_cast<unsigned>(colour_count)) - 1;
    complete::ColourGrid grid(width, height, all);
    if (codes.size() != grid.cells().size()) return grid;
    // Cells start with every colour possible and are narrowed only by a code that reads; '5'
    // matches neither branch and so stays open.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == '0') {
            grid.cells()[i] = complete::colour_bit(0);
        } else if (const std::optional<std::int32_t> colour = colour_of_letter(codes[i]);
                   colour && *colour <= colour_count) {
            grid.cells()[i] = complete::colour_bit(*colour);
        }
    }
    return grid;
}

bool is_colour_codes(std::string_view codes, std::int64_t cells, std::int32_t colour_count) {
    if (static_cast<std::int64_t>(codes.size()) != cells) return false;
    for (const char c : codes) {
        if (c == '0' || c == open_colour_code) continue;
        const std::optional<std::int32_t> colour = colour_of_letter(c);
        if (!colour || *colour > colour_count) return false;
    }
    return true;
}

// The open code has no case of its own: '5' is no letter, so it takes the same path as a letter
// past the palette.
Rgba8 colour_code_color(char code, const std::vector<Rgba8>& palette) {
    if (code == '0') return empty_cell_color;
    const std::optional<std::int32_t> colour = colour_of_letter(code);
    if (!colour || *colour > static_cast<std::int32_t>(palette.size())) return undetermined_cell_color;
    return palette[static_cast<std::size_t>(*colour - 1)];
}

std::optional<std::string> ColourSavedResult::cells_for(const ColourClues& clues) const {
    const std::optional<std::string> value = settings_.get_text(colour_result_key(size_));
    if (!value) return std::nullopt;
    // The first '|' ends the cells, because cell codes contain none; the later ones belong to the
    // encoded clues. "ab|E41A1C.377EB8|1a/1b|1a.1b" splits into "ab" and the clues.
    const std::size_t split = value->find(part_separator);
    if (split == std::string::npos) return std::nullopt;
    // Compares texts, not meanings: "3a." and "3a" describe the same line but do not match here.
    if (std::string_view(*value).substr(split + 1) != encode_colour_clues(clues)) return std::nullopt;
    std::string cells = value->substr(0, split);
    // Matching clues say nothing about the cells in front of them, so their number and letters are
    // checked before a caller indexes by them.
    if (!is_colour_codes(cells, size_.cells(), static_cast<std::int32_t>(clues.palette.size()))) return std::nullopt;
    return cells;
}

// Cells are stored as given; cells_for does the checking when they are read back.
bool ColourSavedResult::save(std::string_view cells, const ColourClues& clues) {
    std::string value(cells);
    value += part_separator;
    value += encode_colour_clues(clues);
    return settings_.set_text(colour_result_key(size_), value);
}

void ColourSavedResult::erase() { settings_.remove(colour_result_key(size_)); }

}  // namespace nonogram::screens
