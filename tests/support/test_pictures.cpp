// The test pictures: every knob drawn from the seed unless given, the hidden grid and its
// clues, then the scene of the picture's kind and its file.
#include "support/test_pictures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "support/picture_files.h"
#include "support/test_pictures/random.h"
#include "support/test_pictures/scenes.h"

namespace nonogram::testing {
namespace {

using pictures::mix64;
using pictures::purpose_seed;
using pictures::Random;

// A knob: the given value, or one drawn from a stream of its own.
template <typename T, typename Draw>
T knob(const std::optional<T>& given, std::uint64_t base, std::string_view name, Draw draw) {
    if (given) return *given;
    Random random(purpose_seed(base, name));
    return draw(random);
}

void require(bool condition, const char* what) {
    if (!condition) throw std::invalid_argument(std::string("test picture: ") + what);
}

void validate(const PictureSpec& spec) {
    require(spec.width >= 1 && spec.width <= 40 && spec.height >= 1 && spec.height <= 40, "sides must be 1 to 40");
    require(!spec.cell_pixels || (*spec.cell_pixels >= 4 && *spec.cell_pixels <= 200), "cell_pixels must be 4 to 200");
    require(!spec.screen_scale || (*spec.screen_scale >= 0.5 && *spec.screen_scale <= 4),
            "screen_scale must be 0.5 to 4");
    require(!spec.density || (*spec.density >= 0 && *spec.density <= 1), "density must be 0 to 1");
    require(!spec.progress || (*spec.progress >= 0 && *spec.progress <= 1), "progress must be 0 to 1");
    require(!spec.row_clue_gap || (*spec.row_clue_gap >= 0 && *spec.row_clue_gap <= 5), "row_clue_gap must be 0 to 5");
    require(!spec.effects || (*spec.effects >= 0 && *spec.effects <= 1), "effects must be 0 to 1");
    require(!spec.rotation_degrees || std::abs(*spec.rotation_degrees) <= 45, "rotation_degrees must be -45 to 45");
    require(!spec.tilt_degrees || (*spec.tilt_degrees >= 0 && *spec.tilt_degrees <= 40),
            "tilt_degrees must be 0 to 40");
    require(!spec.jpeg_quality || (*spec.jpeg_quality >= 1 && *spec.jpeg_quality <= 100),
            "jpeg_quality must be 1 to 100");
}

std::uint64_t base_seed(const PictureSpec& spec) {
    return mix64(spec.seed ^ static_cast<std::uint64_t>(spec.kind) << 32U ^
                 static_cast<std::uint64_t>(spec.width) << 40U ^ static_cast<std::uint64_t>(spec.height) << 50U);
}

Rgb digit_color_of(PictureKind kind, bool dark, Random& random) {
    if (kind != PictureKind::Screenshot) {
        return random.chance(0.9) ? Rgb{15, 15, 18} : Rgb{20, 40, 110};
    }
    if (dark) return random.pick(std::vector<Rgb>{{235, 235, 235}, {200, 200, 205}, {140, 190, 255}, {255, 214, 120}});
    if (random.chance(0.55)) return {0, 0, 0};
    return random.pick(
        std::vector<Rgb>{{60, 60, 64}, {20, 60, 150}, {150, 25, 25}, {25, 100, 45}, {85, 40, 130}, {0, 110, 120}});
}

Rgb clue_background_of(PictureKind kind, bool dark, Random& random) {
    if (kind != PictureKind::Screenshot) return random.chance(0.75) ? Rgb{255, 255, 255} : Rgb{228, 228, 228};
    if (dark) return random.pick(std::vector<Rgb>{{30, 30, 34}, {44, 46, 52}, {38, 44, 60}});
    if (random.chance(0.5)) return {255, 255, 255};
    return random.pick(
        std::vector<Rgb>{{235, 235, 235}, {220, 226, 232}, {225, 238, 252}, {246, 238, 215}, {255, 248, 200}});
}

void resolve_screen(const PictureSpec& spec, std::uint64_t base, PictureStyle& style) {
    const bool shot = spec.kind == PictureKind::Screenshot;
    style.furniture = knob(spec.furniture, base, "furniture", [&](Random& r) {
        return shot && (spec.frame ? *spec.frame != ScreenFrame::None : r.chance(0.88));
    });
    style.frame = !style.furniture || !shot ? ScreenFrame::None : knob(spec.frame, base, "frame", [](Random& r) {
        return r.pick(std::vector<ScreenFrame>{ScreenFrame::Phone, ScreenFrame::Phone, ScreenFrame::Desktop,
                                               ScreenFrame::WebPage});
    });
    style.screen_scale = knob(spec.screen_scale, base, "scale", [&](Random& r) {
        if (!shot) return 1.0;
        if (style.frame == ScreenFrame::Phone) return r.pick(std::vector<double>{2.0, 2.625, 3.0});
        if (style.frame == ScreenFrame::None) return r.pick(std::vector<double>{1.0, 1.5, 2.0, 3.0});
        return r.pick(std::vector<double>{1.0, 1.0, 1.25, 1.5, 2.0});
    });
    style.cell_pixels = knob(spec.cell_pixels, base, "cell", [&](Random& r) {
        if (!shot) return r.between(18, 36);
        return std::clamp(static_cast<std::int32_t>(std::lround(style.screen_scale * r.real(9, 22))), 8, 60);
    });
    style.dark_theme = knob(spec.dark_theme, base, "dark", [&](Random& r) { return shot && r.chance(0.12); });
}

void resolve_camera(const PictureSpec& spec, std::uint64_t base, PictureStyle& style) {
    const bool photo = spec.kind == PictureKind::Photo;
    const bool shot = spec.kind == PictureKind::Screenshot;
    style.effects = knob(spec.effects, base, "effects", [&](Random& r) { return shot ? 0.0 : r.real(0.45, 1.0); });
    style.rotation_degrees = knob(spec.rotation_degrees, base, "rotation", [&](Random& r) {
        if (shot) return 0.0;
        const double most = photo ? 15.0 : 3.0;
        return r.real(-1, 1) * (r.chance(0.5) ? most : most / 3);
    });
    style.tilt_degrees = knob(spec.tilt_degrees, base, "tilt", [&](Random& r) {
        return photo ? r.real(0.0, 1.0) * (r.chance(0.5) ? 15.0 : 6.0) : (shot ? 0.0 : r.real(0.0, 0.8));
    });
    style.jpeg_quality = knob(spec.jpeg_quality, base, "jpeg",
                              [&](Random& r) { return shot ? 0 : (photo ? r.between(30, 65) : r.between(50, 80)); });
}

PictureStyle resolve_style(const PictureSpec& spec) {
    const std::uint64_t base = base_seed(spec);
    const bool shot = spec.kind == PictureKind::Screenshot;
    PictureStyle style;
    style.layout = knob(spec.layout, base, "layout",
                        [](Random& r) { return r.chance(0.5) ? ClueLayout::Beside : ClueLayout::InCells; });
    style.font = knob(spec.font, base, "font",
                      [](Random& r) { return static_cast<PictureFont>(r.between(0, picture_font_count - 1)); });
    resolve_screen(spec, base, style);
    style.digit_color = knob(spec.digit_color, base, "digits",
                             [&](Random& r) { return digit_color_of(spec.kind, style.dark_theme, r); });
    style.clue_background = knob(spec.clue_background, base, "clue background",
                                 [&](Random& r) { return clue_background_of(spec.kind, style.dark_theme, r); });
    style.thick_lines = knob(spec.thick_lines, base, "thick", [&](Random& r) { return r.chance(shot ? 0.7 : 0.85); });
    style.density = knob(spec.density, base, "density",
                         [](Random& r) { return r.chance(0.15) ? r.real(0.1, 0.9) : r.real(0.35, 0.65); });
    style.progress = knob(spec.progress, base, "progress",
                          [&](Random& r) { return !shot || r.chance(0.55) ? 0.0 : r.real(0.03, 0.3); });
    // Drawn after the others, each from its own stream, so that a seed's other knobs stay as
    // they were before these existed.
    style.finished = knob(spec.finished, base, "finished", [&](Random& r) { return shot && r.chance(0.1); });
    const bool beside = style.layout == ClueLayout::Beside;
    style.separator = knob(spec.separator, base, "separator", [&](Random& r) {
        if (!shot || !beside) return ClueSeparator::None;
        const double at = r.real(0, 1);
        return at < 0.2 ? ClueSeparator::Dot : (at < 0.28 ? ClueSeparator::Comma : ClueSeparator::None);
    });
    style.line_marks =
        knob(spec.line_marks, base, "line marks", [&](Random& r) { return shot && beside && r.chance(0.15); });
    style.row_clue_gap = knob(spec.row_clue_gap, base, "row gap", [](Random& r) { return r.real(0.35, 1.6); });
    resolve_camera(spec, base, style);
    return style;
}

// The hidden grid: cells at random, blobs of smoothed noise (longer runs, two-digit numbers),
// then now and then a full line and a line of single cells (the longest clues).
std::vector<std::string> hidden_grid(std::int32_t width, std::int32_t height, double density, std::uint64_t seed) {
    Random random(seed);
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<double> value(w * h);
    const bool blobs = random.chance(0.55);
    const double scale = random.real(1.5, 5.0);
    std::vector<double> lattice((w + 2) * (h + 2));
    for (double& v : lattice) v = random.real(0, 1);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const double noise = random.real(0, 1);
            if (!blobs) {
                value[y * w + x] = noise;
                continue;
            }
            const double gx = static_cast<double>(x) / scale;
            const double gy = static_cast<double>(y) / scale;
            const auto ix = static_cast<std::size_t>(gx);
            const auto iy = static_cast<std::size_t>(gy);
            const double fx = gx - static_cast<double>(ix);
            const double fy = gy - static_cast<double>(iy);
            const auto at = [&](std::size_t i, std::size_t j) {
                return lattice[std::min(j, h + 1) * (w + 2) + std::min(i, w + 1)];
            };
            const double smooth = (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
                                  (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
            value[y * w + x] = 0.8 * smooth + 0.2 * noise;
        }
    }
    std::vector<double> sorted = value;
    std::sort(sorted.begin(), sorted.end());
    const auto filled = static_cast<std::size_t>(std::lround(density * static_cast<double>(w * h)));
    const double threshold = filled == 0 ? 2.0 : sorted[w * h - filled];
    std::vector<std::string> grid(h, std::string(w, '0'));
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) grid[y][x] = value[y * w + x] >= threshold ? '1' : '0';
    }
    if (random.chance(0.3)) grid[static_cast<std::size_t>(random.between(0, height - 1))] = std::string(w, '1');
    if (random.chance(0.3)) {
        const auto column = static_cast<std::size_t>(random.between(0, width - 1));
        for (std::size_t y = 0; y < h; ++y) grid[y][column] = y % 2 == 0 ? '1' : '0';
    }
    return grid;
}

pictures::Clues clues_of(const std::vector<std::string>& grid) {
    pictures::Clues clues;
    for (const std::string& row : grid) clues.rows.push_back(clue_of_line(row));
    for (std::size_t x = 0; !grid.empty() && x < grid.front().size(); ++x) {
        std::string column;
        for (const std::string& row : grid) column += row[x];
        clues.columns.push_back(clue_of_line(column));
    }
    return clues;
}

// A short mark of the knobs a spec sets beyond the font and layout, so that names stay unique.
std::string override_mark(const PictureSpec& spec) {
    std::uint64_t h = 0;
    bool any = false;
    const auto add = [&](bool present, double value) {
        h = mix64(h ^ (present ? std::bit_cast<std::uint64_t>(value) : 0x5EEDU));
        any = any || present;
    };
    const auto rgb = [](const Rgb& c) { return static_cast<double>(c.r << 16U | c.g << 8U | c.b); };
    add(spec.cell_pixels.has_value(), spec.cell_pixels.value_or(0));
    add(spec.screen_scale.has_value(), spec.screen_scale.value_or(0));
    add(spec.frame.has_value(), static_cast<double>(spec.frame.value_or(ScreenFrame::None)));
    add(spec.digit_color.has_value(), rgb(spec.digit_color.value_or(Rgb{})));
    add(spec.clue_background.has_value(), rgb(spec.clue_background.value_or(Rgb{})));
    add(spec.dark_theme.has_value(), spec.dark_theme.value_or(false) ? 1 : 0);
    add(spec.thick_lines.has_value(), spec.thick_lines.value_or(false) ? 1 : 0);
    add(spec.density.has_value(), spec.density.value_or(0));
    add(spec.progress.has_value(), spec.progress.value_or(0));
    add(spec.row_clue_gap.has_value(), spec.row_clue_gap.value_or(0));
    add(spec.furniture.has_value(), spec.furniture.value_or(false) ? 1 : 0);
    add(spec.effects.has_value(), spec.effects.value_or(0));
    add(spec.rotation_degrees.has_value(), spec.rotation_degrees.value_or(0));
    add(spec.tilt_degrees.has_value(), spec.tilt_degrees.value_or(0));
    add(spec.jpeg_quality.has_value(), spec.jpeg_quality.value_or(0));
    // Added only when set, so that the names of pictures drawn before these knobs stay.
    if (spec.finished) add(true, *spec.finished ? 1 : 0);
    if (spec.separator) add(true, static_cast<double>(*spec.separator));
    if (spec.line_marks) add(true, *spec.line_marks ? 1 : 0);
    if (!any) return "";
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "_v%08x", static_cast<unsigned>(h & 0xFFFFFFFFU));
    return text.data();
}

std::string layout_mark(const PictureSpec& spec) {
    if (!spec.layout) return "";
    return *spec.layout == ClueLayout::InCells ? "_cells" : "_beside";
}

TestPicture draw(const PictureSpec& spec, bool show_clues) {
    validate(spec);
    PictureStyle style = resolve_style(spec);
    const std::uint64_t base = base_seed(spec);
    TestPicture picture;
    picture.kind = spec.kind;
    picture.width = spec.width;
    picture.height = spec.height;
    picture.grid = hidden_grid(spec.width, spec.height, style.density, purpose_seed(base, "puzzle"));
    pictures::SceneContent content{spec.width, spec.height, clues_of(picture.grid), picture.grid, show_clues, true};
    pictures::Drawn drawn;
    if (spec.kind == PictureKind::Screenshot) {
        drawn = pictures::draw_screenshot(style, spec.cell_pixels.has_value(), content, purpose_seed(base, "screen"));
        Random random(purpose_seed(base, "png"));
        picture.bytes = encode_png(drawn.image, PngOptions{random.chance(0.35), 3});
        picture.extension = "png";
    } else {
        const pictures::Page page = pictures::draw_page(style, content, purpose_seed(base, "page"));
        drawn = pictures::photograph(page, spec.kind, style, purpose_seed(base, "camera"));
        picture.bytes = encode_jpeg(drawn.image, style.jpeg_quality);
        picture.extension = "jpg";
    }
    if (show_clues) {
        picture.rows = std::move(content.clues.rows);
        picture.columns = std::move(content.clues.columns);
    }
    picture.pixel_width = drawn.image.width;
    picture.pixel_height = drawn.image.height;
    picture.grid_corners = drawn.grid_corners;
    picture.style = style;
    picture.name = kind_name(spec.kind) + "_" + std::to_string(spec.width) + "x" + std::to_string(spec.height) + "_" +
                   font_name(style.font) + layout_mark(spec) + "_s" + std::to_string(spec.seed) + override_mark(spec);
    return picture;
}

}  // namespace

std::vector<std::int32_t> clue_of_line(const std::string& line) {
    std::vector<std::int32_t> blocks;
    std::int32_t run = 0;
    for (const char c : line) {
        if (c == '1') {
            ++run;
        } else if (run > 0) {
            blocks.push_back(run);
            run = 0;
        }
    }
    if (run > 0) blocks.push_back(run);
    return blocks;
}

TestPicture make_test_picture(const PictureSpec& spec) { return draw(spec, true); }

std::vector<PictureSpec> varied_specs(PictureKind kind, int count, std::uint32_t seed) {
    // The extremes first, so that a short run still meets them.
    const std::vector<std::array<std::int32_t, 2>> first{{2, 2},   {30, 30}, {20, 30}, {30, 12}, {5, 5},
                                                         {10, 10}, {15, 15}, {25, 25}, {8, 12},  {3, 7}};
    std::vector<PictureSpec> specs;
    Random random(purpose_seed(seed, "sizes"));
    for (int i = 0; i < count; ++i) {
        PictureSpec spec;
        spec.kind = kind;
        spec.seed = seed * 10000U + static_cast<std::uint32_t>(i);
        const auto at = static_cast<std::size_t>(i);
        if (at < first.size()) {
            spec.width = first[at][0];
            spec.height = first[at][1];
        } else if (random.chance(0.6)) {
            spec.width = random.chance(0.5) ? random.pick(std::vector<std::int32_t>{5, 10, 15, 20, 25, 30})
                                            : random.between(2, 30);
            spec.height = spec.width;
        } else {
            spec.width = random.between(2, 30);
            spec.height = random.between(2, 30);
        }
        spec.font = static_cast<PictureFont>(i % picture_font_count);
        spec.layout = i % 2 == 0 ? ClueLayout::Beside : ClueLayout::InCells;
        specs.push_back(spec);
    }
    return specs;
}

TestPicture make_bad_picture(PictureFlaw flaw, std::uint32_t seed) {
    TestPicture picture;
    PictureSpec spec;
    spec.seed = seed;
    spec.width = 10;
    spec.height = 10;
    // Each bad picture has its one flaw: a solved grid, whose black cells hide the lattice's
    // lines, is no part of it.
    spec.finished = false;
    switch (flaw) {
        case PictureFlaw::NotAPicture:
            picture.extension = "png";
            for (const char c :
                 std::string_view("This is a text file, not a picture.\nwidth 5\nheight 5\nrows\n1\n2\n")) {
                picture.bytes.push_back(static_cast<std::uint8_t>(c));
            }
            break;
        case PictureFlaw::TruncatedPng:
        case PictureFlaw::TruncatedJpeg: {
            spec.kind = flaw == PictureFlaw::TruncatedPng ? PictureKind::Screenshot : PictureKind::Photo;
            picture = draw(spec, true);
            picture.bytes.resize(picture.bytes.size() * 3 / 5);
            break;
        }
        case PictureFlaw::NoGrid: {
            spec.kind = PictureKind::Photo;
            PictureStyle style = resolve_style(spec);
            const std::uint64_t base = base_seed(spec);
            const pictures::SceneContent content{0, 0, {}, {}, false, false};
            const pictures::Page page = pictures::draw_page(style, content, purpose_seed(base, "page"));
            const pictures::Drawn drawn = pictures::photograph(page, spec.kind, style, purpose_seed(base, "camera"));
            picture.bytes = encode_jpeg(drawn.image, style.jpeg_quality);
            picture.extension = "jpg";
            picture.kind = PictureKind::Photo;
            picture.pixel_width = drawn.image.width;
            picture.pixel_height = drawn.image.height;
            picture.style = style;
            break;
        }
        case PictureFlaw::GridWithoutClues:
            spec.width = static_cast<std::int32_t>(10 + seed % 11);
            spec.height = spec.width;
            picture = draw(spec, false);
            break;
        case PictureFlaw::TooLargePuzzle:
            spec.width = 31;
            spec.height = 31;
            picture = draw(spec, true);
            break;
        case PictureFlaw::HugePicture:
            picture.bytes = blank_png(20000, 20000);
            picture.extension = "png";
            picture.pixel_width = 20000;
            picture.pixel_height = 20000;
            break;
    }
    if (flaw == PictureFlaw::TruncatedPng || flaw == PictureFlaw::TruncatedJpeg) {
        // What the cut file still shows is no puzzle to read.
        picture.width = 0;
        picture.height = 0;
        picture.rows.clear();
        picture.columns.clear();
        picture.grid.clear();
        picture.grid_corners = {};
    }
    picture.name = "bad_" + flaw_name(flaw) + "_s" + std::to_string(seed);
    picture.flaw = flaw;
    return picture;
}

std::vector<TestPicture> bad_pictures(std::uint32_t seed) {
    std::vector<TestPicture> pictures;
    for (int flaw = 0; flaw < picture_flaw_count; ++flaw)
        pictures.push_back(make_bad_picture(static_cast<PictureFlaw>(flaw), seed));
    return pictures;
}

std::string non_text(const TestPicture& picture) {
    std::string text = "# " + picture.name + "\nwidth " + std::to_string(picture.width) + "\nheight " +
                       std::to_string(picture.height) + "\n";
    for (const auto& [title, clues] : {std::pair{"rows", &picture.rows}, std::pair{"columns", &picture.columns}}) {
        text += std::string("\n") + title + "\n";
        for (const auto& clue : *clues) {
            std::string line;
            for (const std::int32_t block : clue) line += (line.empty() ? "" : ",") + std::to_string(block);
            text += (line.empty() ? "0" : line) + "\n";
        }
    }
    return text;
}

std::string kind_name(PictureKind kind) {
    switch (kind) {
        case PictureKind::Screenshot: return "screenshot";
        case PictureKind::PrintedPage: return "printed";
        case PictureKind::Photo: return "photo";
    }
    return "unknown";
}

std::optional<PictureKind> kind_from_name(const std::string& name) {
    for (const PictureKind kind : {PictureKind::Screenshot, PictureKind::PrintedPage, PictureKind::Photo}) {
        if (kind_name(kind) == name) return kind;
    }
    return std::nullopt;
}

std::string font_name(PictureFont font) {
    static const std::array<const char*, picture_font_count> names{
        "dejavu-sans",       "dejavu-sans-bold",      "dejavu-serif",
        "dejavu-serif-bold", "liberation-sans",       "liberation-sans-bold",
        "liberation-serif",  "liberation-serif-bold", "liberation-sans-narrow",
        "freesans",          "freesans-bold",         "freeserif",
        "freeserif-bold"};
    return names.at(static_cast<std::size_t>(font));
}

std::string flaw_name(PictureFlaw flaw) {
    static const std::array<const char*, picture_flaw_count> names{
        "not_a_picture",      "truncated_png",    "truncated_jpeg", "no_grid",
        "grid_without_clues", "too_large_puzzle", "huge_picture"};
    return names.at(static_cast<std::size_t>(flaw));
}

}  // namespace nonogram::testing
