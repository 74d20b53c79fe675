// The property checks of damaged combination files served to nonogram-solve's default mode.
#include "fuzz/surface_checks.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/solve_command.h"
#include "engine/assets.h"
#include "engine/combination_file.h"
#include "engine/size_table.h"
#include "fuzz/check_support.h"
#include "fuzz/damaged_folder.h"
#include "screens/messages.h"

namespace nonogram::fuzz {
namespace {

constexpr std::size_t most_damages = 8;
constexpr std::size_t damage_bytes = 4;

// One damage, from four bytes: the file (any byte, modulo the puzzle's files), what is done
// (modulo 9; the quotient picks a bit), a line (9 bits, modulo the file's lines), and a second
// line or a column (modulo what the file holds).
struct Damage {
    unsigned file = 0;
    unsigned kind = 0;
    unsigned bit = 0;
    std::size_t line = 0;
    std::size_t other = 0;
};

Damage damage_from(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    Damage damage;
    damage.file = byte(0);
    damage.kind = byte(1) % 9U;
    damage.bit = byte(1) / 9U % 8U;
    damage.line = byte(2) + 256U * (byte(3) & 1U);
    damage.other = byte(3) >> 1U;
    return damage;
}

// Start and end (at its line feed, or the end of the text) of every line of `text`.
std::vector<std::pair<std::size_t, std::size_t>> line_spans(const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        spans.emplace_back(start, end);
        start = end + 1;
    }
    return spans;
}

// Applies one damage to a file's content; nothing stands for a deleted file, which stays so.
void apply(const Damage& damage, std::optional<std::string>& content) {
    if (!content) return;
    std::string& text = *content;
    if (damage.kind == 8) {
        content.reset();
        return;
    }
    const auto spans = line_spans(text);
    if (spans.empty()) return;
    const auto [start, end] = spans[damage.line % spans.size()];
    const auto [other_start, other_end] = spans[damage.other % spans.size()];
    const std::string line = text.substr(start, end - start);
    const std::string other = text.substr(other_start, other_end - other_start);
    // A place in the line, its line feed included.
    const std::size_t at = std::min(start + damage.other % (end - start + 1), text.size() - 1);
    switch (damage.kind) {
        case 0:  // a cell of the other value
            text[at] = text[at] == '0' ? '1' : text[at] == '1' ? '0' : static_cast<char>(text[at] ^ 1);
            break;
        case 1:  // one bit flipped
            text[at] = static_cast<char>(text[at] ^ (1U << damage.bit));
            break;
        case 2:  // the line dropped, with its line feed
            text.erase(start, std::min(end + 1, text.size()) - start);
            break;
        case 3:  // the line repeated
            text.insert(start, line + '\n');
            break;
        case 4:  // two lines swapped
            if (start < other_start) {
                text.replace(other_start, other.size(), line);
                text.replace(start, line.size(), other);
            } else if (other_start < start) {
                text.replace(start, line.size(), other);
                text.replace(other_start, other.size(), line);
            }
            break;
        case 5:  // cut short
            text.resize(at);
            break;
        case 6:  // the line replaced by another one: as many lines as before
            text.replace(start, line.size(), other);
            break;
        case 7:  // the line ended by CR LF, or by CR alone
            if (end < text.size()) text.replace(end, 1, damage.bit % 2 == 0 ? "\r\n" : "\r");
            break;
        default: break;
    }
}

// True when a file reads, line by line, as `lines` lines of `width` cells each: the checks of
// format and length that the loader makes without looking at what the lines say.
bool reads_as_lines_of_cells(const std::optional<std::string>& content, std::size_t lines, std::int32_t width) {
    if (!content) return false;
    std::size_t count = 0;
    bool cells = true;
    for_each_text_line(*content, [&](std::string_view line) {
        ++count;
        cells = cells && is_cells(line, width);
    });
    return cells && count == lines;
}

std::size_t line_count(const std::string& text) {
    std::size_t count = 0;
    for_each_text_line(text, [&](std::string_view) { ++count; });
    return count;
}

// The puzzle of a picture drawn by the next N * N bits of `input`, row after row, which it
// consumes: its .non text, and the names of the files its clues read.
std::string puzzle_of_picture(const SizeVariant& variant, std::string_view& input, std::set<std::string>& names) {
    const std::int32_t n = variant.size;
    const auto width = static_cast<std::size_t>(n);
    const std::size_t picture_bytes = (width * width + 7) / 8;
    std::vector<std::string> picture(width, std::string(width, '0'));
    for (std::size_t i = 0; i < width * width; ++i) {
        const std::size_t byte = i / 8;
        if (byte < input.size() && (static_cast<unsigned char>(input[byte]) >> (i % 8) & 1U) != 0) {
            picture[i / width][i % width] = '1';
        }
    }
    input.remove_prefix(std::min(picture_bytes, input.size()));
    std::string text = "width " + std::to_string(n) + "\nheight " + std::to_string(n) + "\n";
    for (const bool rows : {true, false}) {
        text += rows ? "rows\n" : "columns\n";
        for (std::size_t k = 0; k < width; ++k) {
            std::string line;
            for (std::size_t p = 0; p < width; ++p) line += rows ? picture[k][p] : picture[p][k];
            const std::string clue = clue_text_from_combination(line);
            if (clue != "0" && clue != variant.full_line_clue) {
                names.insert(combination_file_name(n, clue_key_from_text(clue)));
            }
            std::string listed = clue;
            std::replace(listed.begin(), listed.end(), '.', ',');
            text += listed + "\n";
        }
    }
    return text;
}

// The files served: the real ones, damaged as the rest of `input` says, and which of them differ.
struct Served {
    std::map<std::string, std::optional<std::string>> files;
    std::map<std::string, std::string> originals;
    std::vector<std::string> damaged;
};

// Reads the real files, applies the damages and writes what results into `folder`.
std::string serve(const std::set<std::string>& names, const AssetReader& real, std::string_view input,
                  DamagedFolder& folder, Served& served) {
    const std::vector<std::string> files(names.begin(), names.end());
    for (const std::string& name : files) {
        AssetText read = real.read_whole(real.folder() + "/" + name, std::size_t{1} << 20);
        const std::string* content = std::get_if<std::string>(&read);
        if (content == nullptr) return "the real assets lack " + name;
        served.originals[name] = *content;
        served.files[name] = *content;
    }
    for (std::size_t d = 0; d < most_damages && input.size() >= damage_bytes && !files.empty(); ++d) {
        const Damage damage = damage_from(input.substr(0, damage_bytes));
        apply(damage, served.files[files[damage.file % files.size()]]);
        input.remove_prefix(damage_bytes);
    }
    for (const auto& [name, content] : served.files) {
        if (content != served.originals[name]) served.damaged.push_back(name);
        if (!folder.put(name, content)) return "cannot write " + name + " into " + folder.path();
    }
    return "";
}

// A solve that fails: one line naming the file it found damaged or missing, one of those that are.
std::string check_refusal(const CliRun& got, const Served& served, const DamagedFolder& folder) {
    if (!got.out.empty()) return "an input error wrote to standard output";
    if (got.err.empty() || got.err.back() != '\n' || std::count(got.err.begin(), got.err.end(), '\n') != 1) {
        return "an input error is not one line on standard error: " + quoted(got.err);
    }
    if (got.err.rfind("<stdin>:", 0) != 0) return "the error names no line of the puzzle: " + quoted(got.err);
    const bool names_damaged = std::any_of(served.damaged.begin(), served.damaged.end(), [&](const std::string& name) {
        return got.err.find(folder.path() + "/" + name) != std::string::npos;
    });
    if (!names_damaged) return "the error names no damaged file: " + quoted(got.err);
    return "";
}

// Any damage left that the loader lets through keeps the arrangements as they are: the same
// answer as the real files give, never a cell settled otherwise.
std::string check_same_answer(const CliRun& got, const CliRun& expected, const Served& served, std::size_t width) {
    const std::string& first = served.damaged.front();
    const std::string shown = quoted(served.files.at(first).value_or(""));
    if (got.status != expected.status) {
        return "exit status " + std::to_string(got.status) + " where the real files give " +
               std::to_string(expected.status) + ", damaged files " + shown;
    }
    for (std::size_t i = 0; i < got.out.size(); ++i) {
        if (got.out[i] != '5' && got.out[i] != expected.out[i]) {
            return "cell (" + std::to_string(i / (width + 1) + 1) + ", " + std::to_string(i % (width + 1) + 1) +
                   ") settled as " + got.out[i] + " where the real files give " + expected.out[i] + "; " + first +
                   " damaged to " + shown;
        }
    }
    return "";
}

// A solve that succeeds on damaged files: a printed grid, the messages of its status, and only
// files in the format and of the length of the real ones.
std::string check_success(const CliRun& got, const CliRun& expected, const Served& served, std::int32_t n,
                          bool content_checked) {
    const auto width = static_cast<std::size_t>(n);
    if (got.status != cli::exit_solved && got.status != cli::exit_contradiction) {
        return "exit status " + std::to_string(got.status) + ": " + quoted(got.err);
    }
    if (got.out.size() != width * (width + 1) || !is_printed_grid(got.out, n)) {
        return "standard output is not a printed grid: " + quoted(got.out);
    }
    if (got.status == cli::exit_contradiction ? got.err != std::string(screens::impossible_message) + "\n"
                                              : !got.err.empty()) {
        return "unexpected messages: " + quoted(got.err);
    }
    // A solve that succeeds read every damaged file (each is one a clue names) and found nothing
    // wrong with it.
    for (const std::string& name : served.damaged) {
        const std::optional<std::string>& content = served.files.at(name);
        if (!reads_as_lines_of_cells(content, line_count(served.originals.at(name)), n)) {
            return "the solve succeeded on " + name + ", damaged to " + quoted(content.value_or("(deleted)"));
        }
    }
    if (!content_checked) return "";
    return check_same_answer(got, expected, served, width);
}

}  // namespace

std::string check_damaged_assets(std::string_view input, const AssetReader& real, DamagedFolder& folder,
                                 bool content_checked) {
    if (input.empty()) return "";
    const SizeVariant& variant = keypad_variants[static_cast<unsigned char>(input[0]) & 3U];
    input.remove_prefix(1);

    // The picture and its puzzle, in the .non text and as the files its clues read; the real
    // files, then the damages.
    std::set<std::string> names;
    const std::string text = puzzle_of_picture(variant, input, names);
    Served served;
    if (std::string fault = serve(names, real, input, folder, served); !fault.empty()) return fault;

    const CliRun expected = run_tool({"-"}, text, real.folder());
    const CliRun got = run_tool({"-"}, text, folder.path());
    if (expected.status != cli::exit_solved) return "the real files do not solve a picture: " + quoted(expected.err);
    if (served.damaged.empty()) {
        if (got.status != expected.status || got.out != expected.out || got.err != expected.err) {
            return "the real files, copied, solve otherwise: " + quoted(got.err);
        }
        return "";
    }
    if (got.status == cli::exit_input_error) return check_refusal(got, served, folder);
    return check_success(got, expected, served, variant.size, content_checked);
}

}  // namespace nonogram::fuzz
