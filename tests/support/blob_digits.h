// Puzzle pictures drawn with "blob digits", and a recognizer that reads them: a digit d is a
// solid bar whose width is (0.12 + 0.1 d) of its height, so that the reading's own logic (grid,
// layout, groups, batches, checks) runs end to end in tests and fuzz targets without Tesseract,
// cheaply and the same on every machine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/puzzle_file.h"
#include "reading/image.h"
#include "reading/recognizer.h"

namespace nonogram::testing {

/// How a blob picture is drawn.
struct BlobLayout {
    std::int32_t pitch = 24;         ///< cell side in pixels
    std::int32_t digit_height = 14;  ///< blob height
    std::int32_t margin = 30;        ///< white around everything
    bool thick_every_five = true;    ///< a black line 3 pixels wide every five cells
};

/// The width of digit `d`'s blob at `height`.
inline std::int32_t blob_width(std::int32_t digit, std::int32_t height) {
    return static_cast<std::int32_t>(std::lround((0.12 + 0.1 * digit) * height));
}

namespace blob_detail {

inline void fill(reading::GreyImage& image, std::int32_t left, std::int32_t top, std::int32_t width,
                 std::int32_t height, std::uint8_t level) {
    for (std::int32_t y = std::max(top, 0); y < std::min(top + height, image.height); ++y) {
        for (std::int32_t x = std::max(left, 0); x < std::min(left + width, image.width); ++x) image.set(x, y, level);
    }
}

// The width a number's blobs take, a fifth of the height between its digits.
inline std::int32_t number_width(std::int32_t number, std::int32_t height) {
    const std::string digits = std::to_string(number);
    std::int32_t width = 0;
    for (const char c : digits) width += blob_width(c - '0', height);
    return width + static_cast<std::int32_t>(digits.size() - 1) * (height / 5);
}

inline void draw_number(reading::GreyImage& image, std::int32_t number, std::int32_t left, std::int32_t top,
                        std::int32_t height) {
    for (const char c : std::to_string(number)) {
        const std::int32_t width = blob_width(c - '0', height);
        fill(image, left, top, width, height, 20);
        left += width + height / 5;
    }
}

inline std::vector<std::int32_t> numbers_of(const PuzzleClue& clue) {
    return clue.blocks.empty() ? std::vector<std::int32_t>{0} : clue.blocks;
}

}  // namespace blob_detail

/// The picture of `puzzle`'s empty grid with its clues in blob digits: row clues right-aligned
/// left of the grid, numbers a digit height apart; column clues stacked above, one number a
/// cell, each centred on its column; "0" for an empty line.
inline reading::GreyImage blob_puzzle_picture(const Puzzle& puzzle, const BlobLayout& layout = {}) {
    using namespace blob_detail;
    const std::int32_t h = layout.digit_height;
    std::int32_t clue_width = 0;
    std::size_t stack = 1;
    for (const PuzzleClue& row : puzzle.rows) {
        std::int32_t width = 0;
        for (const std::int32_t n : numbers_of(row)) width += number_width(n, h) + h;
        clue_width = std::max(clue_width, width);
    }
    for (const PuzzleClue& column : puzzle.columns) stack = std::max(stack, numbers_of(column).size());
    const std::int32_t left = layout.margin + clue_width + h / 2;
    const std::int32_t top = layout.margin + static_cast<std::int32_t>(stack) * layout.pitch;
    reading::GreyImage image(left + puzzle.width * layout.pitch + layout.margin + 3,
                             top + puzzle.height * layout.pitch + layout.margin + 3, 255);
    const auto line_width = [&](std::int32_t i, std::int32_t count) {
        return layout.thick_every_five && (i % 5 == 0 || i == count) ? 3 : 1;
    };
    for (std::int32_t i = 0; i <= puzzle.height; ++i) {
        const std::int32_t w = line_width(i, puzzle.height);
        fill(image, left - 1, top + i * layout.pitch - w / 2, puzzle.width * layout.pitch + 3, w, w > 1 ? 0 : 110);
    }
    for (std::int32_t i = 0; i <= puzzle.width; ++i) {
        const std::int32_t w = line_width(i, puzzle.width);
        fill(image, left + i * layout.pitch - w / 2, top - 1, w, puzzle.height * layout.pitch + 3, w > 1 ? 0 : 110);
    }
    for (std::int32_t r = 0; r < puzzle.height; ++r) {
        const std::vector<std::int32_t> numbers = numbers_of(puzzle.rows[static_cast<std::size_t>(r)]);
        std::int32_t x = left - h / 2;
        const std::int32_t y = top + r * layout.pitch + (layout.pitch - h) / 2;
        for (auto n = numbers.rbegin(); n != numbers.rend(); ++n) {
            x -= number_width(*n, h);
            draw_number(image, *n, x, y, h);
            x -= h;
        }
    }
    for (std::int32_t c = 0; c < puzzle.width; ++c) {
        const std::vector<std::int32_t> numbers = numbers_of(puzzle.columns[static_cast<std::size_t>(c)]);
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const std::int32_t n = numbers[numbers.size() - 1 - k];
            const std::int32_t x = left + c * layout.pitch + (layout.pitch - number_width(n, h)) / 2;
            const std::int32_t y = top - static_cast<std::int32_t>(k + 1) * layout.pitch + (layout.pitch - h) / 2;
            draw_number(image, n, x, y, h);
        }
    }
    return image;
}

/// Reads blob digits: in each crop, every run of columns holding ink (below half grey) is one
/// symbol, its digit told by its width against its height. Each answer also counts a call.
class BlobRecognizer : public reading::Recognizer {
public:
    std::int32_t calls = 0;

    std::vector<reading::RecognitionAnswer> recognize(std::span<const reading::RecognitionRequest> requests) override {
        std::vector<reading::RecognitionAnswer> answers;
        for (const reading::RecognitionRequest& request : requests) {
            ++calls;
            answers.push_back(read(request));
        }
        return answers;
    }

    static reading::RecognitionAnswer read(const reading::RecognitionRequest& request) {
        reading::RecognitionAnswer answer;
        answer.id = request.id;
        const reading::GreyImage& crop = request.crop;
        std::int32_t x = 0;
        while (x < crop.width) {
            if (!column_has_ink(crop, x)) {
                ++x;
                continue;
            }
            const std::int32_t start = x;
            while (x < crop.width && column_has_ink(crop, x)) ++x;
            std::int32_t top = crop.height;
            std::int32_t bottom = -1;
            for (std::int32_t y = 0; y < crop.height; ++y) {
                for (std::int32_t c = start; c < x; ++c) {
                    if (crop.at(c, y) >= 128) continue;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            const std::int32_t height = bottom - top + 1;
            const double digit = (static_cast<double>(x - start) / height - 0.12) / 0.1;
            const auto value = static_cast<std::int32_t>(std::clamp(std::lround(digit), 0L, 9L));
            const std::string text(1, static_cast<char>('0' + value));
            answer.symbols.push_back({text, {start, top, x - start, height}, 95.0F, {}});
            answer.text += text;
        }
        if (!answer.text.empty()) answer.text += '\n';
        return answer;
    }

private:
    static bool column_has_ink(const reading::GreyImage& crop, std::int32_t x) {
        for (std::int32_t y = 0; y < crop.height; ++y) {
            if (crop.at(x, y) < 128) return true;
        }
        return false;
    }
};

}  // namespace nonogram::testing
