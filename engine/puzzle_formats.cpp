// The formats by name, the format a text is in, and reading and writing any of them.
#include "engine/puzzle_formats.h"

#include <algorithm>

#include "engine/assets.h"
#include "engine/puzzle_text.h"

namespace nonogram {
namespace {

bool starts_game_id(std::string_view line) {
    if (line.substr(0, 8) == "pattern:") line.remove_prefix(8);
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < line.size() && text::is_digit(line[at])) ++at;
        return at > start;
    };
    if (!digits() || at >= line.size() || line[at] != 'x') return false;
    ++at;
    return digits() && at < line.size() && (line[at] == ':' || line[at] == '#');
}

bool is_section_line(std::string_view content) {
    if (content.empty() || content.front() != ':') return false;
    const std::string section = text::lower(text::trim(content.substr(1)));
    return section == "rows" || section == "columns";
}

// The key words only .non has first on a line, in any letter case; compared without a copy, as
// this runs on every line of a .non text up to its first key.
bool is_non_key_line(std::string_view content) {
    const std::string_view word = content.substr(0, content.find_first_of(" \t"));
    const auto is = [word](std::string_view key) {
        if (word.size() != key.size()) return false;
        for (std::size_t i = 0; i < key.size(); ++i) {
            const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
            if (c != key[i]) return false;
        }
        return true;
    };
    return is("width") || is("height") || is("rows") || is("columns");
}

// The number of whole numbers on a line, or -1 when something else is on it.
int numbers_on(std::string_view content) {
    int count = 0;
    for (std::string_view word : text::words(content)) {
        if (!std::all_of(word.begin(), word.end(), [](char c) { return text::is_digit(c); })) return -1;
        ++count;
    }
    return count;
}

// The clue lists, by their first two lines (`opening`): two numbers, a "#" line later for .mk;
// one number on each for .cwd.
std::optional<PuzzleFormat> clue_list_format(const std::vector<std::string_view>& opening, std::string_view text) {
    if (opening.empty()) return std::nullopt;
    const int first = numbers_on(opening.front());
    if (first == 1 && opening.size() > 1 && numbers_on(opening[1]) == 1) return PuzzleFormat::Cwd;
    if (first != 2) return std::nullopt;
    bool separated = false;
    for_each_text_line(text, [&separated](std::string_view line) { separated = separated || text::trim(line) == "#"; });
    return separated ? PuzzleFormat::Mk : PuzzleFormat::Nin;
}

}  // namespace

std::string_view format_name(PuzzleFormat format) {
    switch (format) {
        case PuzzleFormat::Non: return "non";
        case PuzzleFormat::WebpbnXml: return "xml";
        case PuzzleFormat::Olsak: return "g";
        case PuzzleFormat::Mk: return "mk";
        case PuzzleFormat::Nin: return "nin";
        case PuzzleFormat::Cwd: return "cwd";
        case PuzzleFormat::Pbm: return "pbm";
        case PuzzleFormat::GameId: break;
    }
    return "gameid";
}

std::optional<PuzzleFormat> format_named(std::string_view name) {
    const std::string wanted = text::lower(name);
    if (wanted == "nonpack") return PuzzleFormat::Non;
    if (wanted == "pbn") return PuzzleFormat::WebpbnXml;
    for (const PuzzleFormat format : every_puzzle_format) {
        if (format_name(format) == wanted) return format;
    }
    return std::nullopt;
}

std::optional<PuzzleFormat> format_of_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name[dot - 1] == '/') return std::nullopt;
    const std::string extension = text::lower(name.substr(dot + 1));
    if (extension == "non" || extension == "nonpack") return PuzzleFormat::Non;
    if (extension == "xml" || extension == "pbn") return PuzzleFormat::WebpbnXml;
    if (extension == "g") return PuzzleFormat::Olsak;
    if (extension == "mk") return PuzzleFormat::Mk;
    if (extension == "nin") return PuzzleFormat::Nin;
    if (extension == "cwd") return PuzzleFormat::Cwd;
    if (extension == "pbm") return PuzzleFormat::Pbm;
    return std::nullopt;
}

std::string format_names() {
    std::string names;
    for (const PuzzleFormat format : every_puzzle_format) {
        if (!names.empty()) names += ", ";
        names += format_name(format);
    }
    return names;
}

std::optional<PuzzleFormat> detect_format(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.size() >= 2 && text[0] == 'P' && text[1] >= '1' && text[1] <= '6' &&
        (text.size() == 2 || text[2] == ' ' || text[2] == '\t' || text[2] == '\n' || text[2] == '\r' ||
         text[2] == '#')) {
        return PuzzleFormat::Pbm;
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '<') return PuzzleFormat::WebpbnXml;
    // One pass, which stops at the first line that only one format has: a .non key line or a
    // .g section line (neither format can hold the other's). The clue lists and the game id are
    // told by their first lines once the text has neither.
    std::vector<std::string_view> opening;  // the first two lines that hold anything
    std::size_t filled_lines = 0;
    std::optional<PuzzleFormat> told;
    for_each_text_line(text, [&](std::string_view line) {
        if (told) return;
        const std::string_view content = text::trim(line);
        if (content.empty()) return;
        if (is_section_line(content)) told = PuzzleFormat::Olsak;
        if (is_non_key_line(content)) told = PuzzleFormat::Non;
        if (opening.size() < 2) opening.push_back(content);
        ++filled_lines;
    });
    if (told) return told;
    if (filled_lines == 1 && starts_game_id(opening.front())) return PuzzleFormat::GameId;
    return clue_list_format(opening, text);
}

std::variant<ReadPuzzles, ParseError> read_puzzles(std::string_view text, SizeRule rule,
                                                   std::optional<PuzzleFormat> format,
                                                   std::optional<PuzzleFormat> fallback) {
    const PuzzleFormat chosen = format.value_or(detect_format(text).value_or(fallback.value_or(PuzzleFormat::Non)));
    ReadPuzzles read{chosen, {}};
    switch (chosen) {
        case PuzzleFormat::Non: read.puzzles = read_non_bundle(text, rule); break;
        case PuzzleFormat::WebpbnXml: {
            std::variant<std::vector<BundledPuzzle>, ParseError> puzzles = read_webpbn_xml(text, rule);
            if (const ParseError* fault = std::get_if<ParseError>(&puzzles)) return *fault;
            read.puzzles = std::move(std::get<std::vector<BundledPuzzle>>(puzzles));
            break;
        }
        case PuzzleFormat::Olsak: read.puzzles.push_back(BundledPuzzle{read_olsak(text, rule), 1}); break;
        case PuzzleFormat::Mk: read.puzzles.push_back(BundledPuzzle{read_mk(text, rule), 1}); break;
        case PuzzleFormat::Nin: read.puzzles.push_back(BundledPuzzle{read_nin(text, rule), 1}); break;
        case PuzzleFormat::Cwd: read.puzzles.push_back(BundledPuzzle{read_cwd(text, rule), 1}); break;
        case PuzzleFormat::Pbm: read.puzzles.push_back(BundledPuzzle{read_pbm(text, rule), 1}); break;
        case PuzzleFormat::GameId: read.puzzles.push_back(BundledPuzzle{read_game_id(text, rule), 1}); break;
    }
    return read;
}

WriteOutcome write_puzzle(const Puzzle& puzzle, PuzzleFormat format) {
    switch (format) {
        case PuzzleFormat::Non: return write_non(puzzle);
        case PuzzleFormat::WebpbnXml: return write_webpbn_xml(puzzle);
        case PuzzleFormat::Olsak: return write_olsak(puzzle);
        case PuzzleFormat::Mk: return write_mk(puzzle);
        case PuzzleFormat::Nin: return write_nin(puzzle);
        case PuzzleFormat::Cwd: return write_cwd(puzzle);
        case PuzzleFormat::Pbm: return write_pbm(puzzle);
        case PuzzleFormat::GameId: break;
    }
    return write_game_id(puzzle);
}

WriteOutcome write_puzzles(const std::vector<Puzzle>& puzzles, PuzzleFormat format) {
    if (puzzles.size() == 1) return write_puzzle(puzzles.front(), format);
    if (format != PuzzleFormat::Non && format != PuzzleFormat::WebpbnXml) {
        return WriteFault{"the " + std::string(format_name(format)) + " format holds one puzzle, not " +
                          std::to_string(puzzles.size())};
    }
    constexpr std::string_view set_start = "<puzzleset>\n";
    constexpr std::string_view set_end = "</puzzleset>\n";
    std::string written;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        WriteOutcome one = write_puzzle(puzzles[i], format);
        if (const WriteFault* fault = std::get_if<WriteFault>(&one)) {
            return WriteFault{"puzzle " + std::to_string(i + 1) + ": " + fault->what};
        }
        std::string& text = std::get<std::string>(one);
        if (format == PuzzleFormat::Non) {
            if (i > 0) written += "====\n";
            written += text;
            continue;
        }
        // Each puzzle's own <puzzle> element, inside the one set of them all.
        const std::size_t start = text.find(set_start);
        const std::size_t end = text.rfind(set_end);
        if (i == 0) written += text.substr(0, start + set_start.size());
        written += text.substr(start + set_start.size(), end - start - set_start.size());
        if (i + 1 == puzzles.size()) written += set_end;
    }
    return written;
}

}  // namespace nonogram
