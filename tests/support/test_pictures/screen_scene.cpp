// Screenshots: a phone app, a desktop window or a web page with the puzzle in it. Sizes are in
// points times the screen scale, as the platforms lay them out.
#include <algorithm>
#include <cmath>

#include "support/test_pictures/random.h"
#include "support/test_pictures/scenes.h"

namespace nonogram::testing::pictures {
namespace {

const std::vector<std::string> words{"puzzle",   "grid",   "daily",  "level", "solve",  "cells",   "hint",    "rules",
                                     "shade",    "clue",   "number", "row",   "column", "block",   "picture", "logic",
                                     "easy",     "medium", "hard",   "next",  "score",  "best",    "friends", "share",
                                     "settings", "theme",  "sound",  "today", "week",   "archive", "the",     "of",
                                     "and",      "each",   "every",  "tells", "how",    "many",    "filled",  "in"};

struct Theme {
    Rgb screen;
    Rgb panel;
    Rgb text;
    Rgb muted;
    Rgb accent;
    Rgb on_accent;
};

Theme theme_of(const PictureStyle& style, Random& random) {
    const std::vector<Rgb> accents{{25, 118, 210}, {0, 137, 123}, {94, 53, 177},
                                   {239, 108, 0},  {51, 51, 51},  {198, 40, 40}};
    const Rgb accent = random.pick(accents);
    if (style.dark_theme) {
        const auto level = static_cast<std::uint8_t>(random.between(14, 40));
        return {{level, level, static_cast<std::uint8_t>(level + 4)},
                {40, 42, 46},
                {232, 232, 232},
                {150, 150, 150},
                mix(accent, {0, 0, 0}, 0.3),
                {240, 240, 240}};
    }
    const auto level = static_cast<std::uint8_t>(random.between(236, 255));
    return {{level, level, level}, {255, 255, 255}, {32, 33, 36}, {110, 110, 118}, accent, {255, 255, 255}};
}

std::string sentence(Random& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += random.pick(words);
    }
    if (!text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// What draws the furniture: the canvas, the theme, a regular and a bold face for its text.
struct Ui {
    Canvas& canvas;
    Theme theme;
    double u;  // pixels a point
    TextPainter text;
    TextPainter bold;
    Random& random;

    void label(double x, double middle, const std::string& s, Rgb color, bool strong = false) {
        TextPainter& painter = strong ? bold : text;
        painter.draw(canvas, x, middle + painter.digit_height() / 2, s, color);
    }
    double label_width(const std::string& s, bool strong = false) { return (strong ? bold : text).width(s); }
    void button(double x, double y, double w, double h, const std::string& s) {
        canvas.fill_rounded_rect(x, y, x + w, y + h, h / 2, theme.accent);
        label(x + (w - label_width(s)) / 2, y + h / 2, s, theme.on_accent);
    }
    // Lines of grey text of `width` pixels from (x, y), one every 20 points.
    void paragraph(double x, double y, double width, int lines) {
        for (int i = 0; i < lines; ++i) {
            std::string line = sentence(random, 2);
            while (label_width(line + " " + words.front()) < width * random.real(0.7, 1.0))
                line += " " + random.pick(words);
            label(x, y + (i + 0.5) * 20 * u, line, theme.muted);
        }
    }
    void scroll_bar(double x, double top, double bottom) {
        canvas.fill_rect(x, top, x + 12 * u, bottom, mix(theme.screen, theme.muted, 0.15));
        const double length = (bottom - top) * random.real(0.2, 0.6);
        const double start = top + (bottom - top - length) * random.real(0.0, 1.0);
        canvas.fill_rounded_rect(x + 3 * u, start, x + 9 * u, start + length, 3 * u,
                                 mix(theme.screen, theme.muted, 0.6));
    }
    void icon(double x, double y, double size) {
        canvas.fill_rounded_rect(x, y, x + size, y + size, size * 0.2, theme.accent);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if ((i + j) % 2 == 0) continue;
                canvas.fill_rect(x + size * (0.2 + 0.2 * i), y + size * (0.2 + 0.2 * j), x + size * (0.4 + 0.2 * i),
                                 y + size * (0.4 + 0.2 * j), theme.on_accent);
            }
        }
    }
};

// The area a frame leaves for the puzzle, in pixels.
struct Area {
    double left;
    double top;
    double right;
    double bottom;
};

Area phone_area(double u, double width, double height) { return {12 * u, 96 * u, width - 12 * u, height - 170 * u}; }

void draw_phone(Ui& ui, double width, double height, const std::string& title) {
    const double u = ui.u;
    Canvas& c = ui.canvas;
    c.fill_rect(0, 0, width, 80 * u, ui.theme.accent);
    ui.label(16 * u, 12 * u, std::to_string(ui.random.between(7, 22)) + ":" + std::to_string(ui.random.between(10, 59)),
             ui.theme.on_accent);
    c.stroke_rect(width - 40 * u, 6 * u, width - 16 * u, 18 * u, std::max(1.0, u), ui.theme.on_accent);
    c.fill_rect(width - 38 * u, 8 * u, width - 38 * u + 20 * u * ui.random.real(0.2, 1.0), 16 * u, ui.theme.on_accent);
    c.draw_line(16 * u, 52 * u, 26 * u, 42 * u, 2 * u, ui.theme.on_accent);  // the back arrow
    c.draw_line(16 * u, 52 * u, 26 * u, 62 * u, 2 * u, ui.theme.on_accent);
    ui.label(44 * u, 52 * u, title, ui.theme.on_accent, true);
    for (int i = 0; i < 3; ++i) c.fill_circle(width - 20 * u, (44 + 8 * i) * u, 2 * u, ui.theme.on_accent);
    // Below the grid: a status line, a row of buttons, the navigation bar.
    const double status_y = height - 150 * u;
    ui.label(16 * u, status_y,
             "Time 0" + std::to_string(ui.random.between(0, 9)) + ":" + std::to_string(ui.random.between(10, 59)),
             ui.theme.muted);
    ui.label(width * 0.55, status_y, "Mistakes " + std::to_string(ui.random.between(0, 3)), ui.theme.muted);
    const std::vector<std::string> labels{"Undo", "Hint", "Check", "Clear"};
    const double w = (width - 40 * u) / 4;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        ui.button(16 * u + static_cast<double>(i) * (w + 3 * u), height - 120 * u, w - 6 * u, 40 * u, labels[i]);
    }
    c.fill_rect(0, height - 48 * u, width, height, mix(ui.theme.screen, ui.theme.text, 0.08));
    c.fill_circle(width / 2, height - 24 * u, 8 * u, ui.theme.muted);
    c.stroke_rect(width * 0.75 - 7 * u, height - 31 * u, width * 0.75 + 7 * u, height - 17 * u, 2 * u, ui.theme.muted);
    c.draw_line(width * 0.25 + 6 * u, height - 32 * u, width * 0.25 - 6 * u, height - 24 * u, 2 * u, ui.theme.muted);
    c.draw_line(width * 0.25 - 6 * u, height - 24 * u, width * 0.25 + 6 * u, height - 16 * u, 2 * u, ui.theme.muted);
}

Area desktop_area(double u, double width, double height) { return {16 * u, 110 * u, width - 28 * u, height - 40 * u}; }

void draw_desktop(Ui& ui, double width, double height, const std::string& title, const std::string& size_text) {
    const double u = ui.u;
    Canvas& c = ui.canvas;
    const Rgb bar = mix(ui.theme.screen, ui.theme.text, 0.1);
    c.fill_rect(0, 0, width, 30 * u, bar);
    ui.icon(8 * u, 6 * u, 18 * u);
    ui.label((width - ui.label_width(title)) / 2, 15 * u, title, ui.theme.text);
    for (int i = 0; i < 3; ++i) {
        const double x = width - (20 + 28 * i) * u;
        if (i == 0) {
            c.draw_line(x - 5 * u, 10 * u, x + 5 * u, 20 * u, std::max(1.0, u), ui.theme.text);
            c.draw_line(x + 5 * u, 10 * u, x - 5 * u, 20 * u, std::max(1.0, u), ui.theme.text);
        } else if (i == 1) {
            c.stroke_rect(x - 5 * u, 10 * u, x + 5 * u, 20 * u, std::max(1.0, u), ui.theme.text);
        } else {
            c.fill_rect(x - 5 * u, 19 * u, x + 5 * u, 20 * u + 1, ui.theme.text);
        }
    }
    double x = 10 * u;
    for (const std::string menu : {"Game", "Edit", "View", "Help"}) {
        ui.label(x, 42 * u, menu, ui.theme.text);
        x += ui.label_width(menu) + 18 * u;
    }
    c.fill_rect(0, 54 * u, width, 55 * u, mix(bar, ui.theme.text, 0.2));
    for (int i = 0; i < 5; ++i) {
        const double at = (10 + 40 * i) * u;
        c.fill_rounded_rect(at, 62 * u, at + 32 * u, 94 * u, 5 * u, mix(bar, ui.theme.accent, 0.25));
        if (i % 2 == 0)
            c.stroke_rect(at + 9 * u, 71 * u, at + 23 * u, 85 * u, 2 * u, ui.theme.text);
        else
            c.draw_line(at + 9 * u, 78 * u, at + 23 * u, 78 * u, 2 * u, ui.theme.text);
    }
    ui.label(220 * u, 78 * u, size_text, ui.theme.text);
    c.fill_rect(0, height - 26 * u, width, height, bar);
    ui.label(10 * u, height - 13 * u, "Ready. Filled " + std::to_string(ui.random.between(0, 200)) + " cells",
             ui.theme.muted);
    ui.scroll_bar(width - 14 * u, 104 * u, height - 28 * u);
}

Area web_area(double u, double width, double height) { return {40 * u, 190 * u, width * 0.68, height - 20 * u}; }

void draw_web(Ui& ui, double width, double height, const std::string& title) {
    const double u = ui.u;
    Canvas& c = ui.canvas;
    const Rgb chrome = mix(ui.theme.screen, ui.theme.text, 0.12);
    c.fill_rect(0, 0, width, 80 * u, chrome);
    c.fill_rounded_rect(8 * u, 6 * u, 240 * u, 40 * u, 8 * u, ui.theme.screen);
    ui.label(20 * u, 23 * u, title, ui.theme.text);
    c.fill_rounded_rect(90 * u, 46 * u, width - 90 * u, 74 * u, 14 * u, ui.theme.screen);
    ui.label(110 * u, 60 * u, "https://puzzles.example.org/nonogram/" + std::to_string(ui.random.between(100, 9999)),
             ui.theme.muted);
    for (int i = 0; i < 3; ++i) c.fill_circle((20 + 24 * i) * u, 60 * u, 7 * u, mix(chrome, ui.theme.text, 0.35));
    c.fill_rect(0, 80 * u, width, 130 * u, ui.theme.accent);
    ui.label(40 * u, 105 * u, "Puzzle Corner", ui.theme.on_accent, true);
    double x = width * 0.45;
    for (const std::string link : {"Daily", "Archive", "Create", "Forum"}) {
        ui.label(x, 105 * u, link, ui.theme.on_accent);
        x += ui.label_width(link) + 24 * u;
    }
    ui.label(40 * u, 160 * u, "Daily nonogram #" + std::to_string(ui.random.between(10, 999)), ui.theme.text, true);
    const double side = width * 0.72;
    c.fill_rect(side, 150 * u, width - 40 * u, 300 * u, mix(ui.theme.screen, ui.theme.accent, 0.08));
    ui.label(side + 12 * u, 170 * u, "How to play", ui.theme.text, true);
    ui.paragraph(side + 12 * u, 185 * u, width - side - 70 * u, 5);
    ui.paragraph(side, 320 * u, width - side - 50 * u, static_cast<int>((height - 340 * u) / (20 * u)));
    ui.scroll_bar(width - 14 * u, 80 * u, height);
}

PuzzleLook look_of(const PictureStyle& style, const Theme& theme, Random& random, double pitch) {
    PuzzleLook look;
    const double u = style.screen_scale;
    look.layout = style.layout;
    look.font = style.font;
    look.pitch = pitch;
    const double share = style.layout == ClueLayout::InCells ? random.real(0.5, 0.7) : random.real(0.55, 0.78);
    look.digit_pixels = std::max(8.0, std::round(pitch * share));
    look.thin_line = std::max(1.0, std::round(u * random.real(0.7, 1.2)));
    look.thick_line =
        style.thick_lines ? look.thin_line + std::max(1.0, std::round(u * random.real(0.6, 1.5))) : look.thin_line;
    look.border_line = std::max(look.thick_line, look.thin_line + std::round(u * random.real(0.0, 1.5)));
    look.thick_every_five = style.thick_lines;
    look.cell_color = style.dark_theme ? mix(theme.screen, {255, 255, 255}, 0.05) : Rgb{255, 255, 255};
    const bool black_lines = random.chance(0.3);
    look.line_color = style.dark_theme
                          ? Rgb{90, 92, 98}
                          : (black_lines ? Rgb{40, 40, 40} : mix({255, 255, 255}, {0, 0, 0}, random.real(0.25, 0.45)));
    look.thick_color =
        style.dark_theme ? Rgb{170, 170, 175} : mix({0, 0, 0}, theme.accent, random.chance(0.3) ? 0.5 : 0.1);
    look.digit_color = style.digit_color;
    look.clue_background = style.clue_background;
    look.zebra = random.chance(0.2);
    look.row_gap = std::round(look.digit_pixels * 0.6 * style.row_clue_gap);
    look.stack_pitch = random.chance(0.5) ? pitch : std::round(look.digit_pixels * random.real(1.0, 1.3));
    look.clue_margin = std::round(pitch * random.real(0.15, 0.6));
    look.zero_for_empty = random.chance(0.8);
    look.fill_color =
        style.dark_theme ? Rgb{220, 220, 225} : mix({20, 20, 24}, theme.accent, random.chance(0.4) ? 0.6 : 0.0);
    look.cross_color = mix(look.line_color, look.digit_color, 0.4);
    return look;
}

// The separators and line marks some apps draw beside the grid (from a stream of their own, so
// that the rest of the look stays as drawn without them).
void add_clue_marks(PuzzleLook& look, const PictureStyle& style, const SceneContent& content, Random random) {
    if (style.separator == ClueSeparator::Dot) look.separator = ".";
    if (style.separator == ClueSeparator::Comma) look.separator = ",";
    if (!style.line_marks) return;
    look.mark_width = std::max(3.0, std::round(look.pitch * random.real(0.28, 0.4)));
    look.mark_gap = std::max(2.0, std::round(look.pitch * random.real(0.08, 0.2)));
    const Rgb light = random.pick(std::vector<Rgb>{{170, 228, 246}, {200, 222, 250}, {214, 236, 214}});
    look.mark_color = mix(look.clue_background, light, style.dark_theme ? 0.35 : 1.0);
    look.accent_mark_color = random.pick(std::vector<Rgb>{{228, 60, 60}, {240, 150, 30}, {40, 110, 220}});
    look.accent_mark = random.between(0, std::max(0, content.width + content.height - 1));
}

void mark_progress(PuzzleLook& look, const SceneContent& content, const PictureStyle& style, Random& random) {
    if (style.finished) {
        // A solved puzzle as apps show it: the filled cells black, nothing else.
        for (const std::string& row : content.grid) {
            std::string marks(row.size(), ' ');
            for (std::size_t c = 0; c < row.size(); ++c) marks[c] = row[c] == '1' ? '#' : ' ';
            look.marks.push_back(marks);
        }
        if (!style.dark_theme) look.fill_color = {0, 0, 0};
        return;
    }
    const double progress = style.progress;
    if (progress <= 0) return;
    const char empty_mark = random.chance(0.6) ? 'x' : '.';
    for (const std::string& row : content.grid) {
        std::string marks(row.size(), ' ');
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (random.chance(progress)) marks[c] = row[c] == '1' ? '#' : empty_mark;
        }
        look.marks.push_back(marks);
    }
    if (random.chance(0.5)) {
        look.highlight_row = random.between(0, content.height - 1);
        look.highlight_column = random.between(0, content.width - 1);
        look.highlight = mix(look.clue_background, look.fill_color, 0.12);
    }
}

Area area_of(ScreenFrame frame, double u, double width, double height) {
    if (frame == ScreenFrame::Phone) return phone_area(u, width, height);
    if (frame == ScreenFrame::Desktop) return desktop_area(u, width, height);
    if (frame == ScreenFrame::WebPage) return web_area(u, width, height);
    return Area{0, 0, 1e9, 1e9};
}

struct Screen {
    ScreenFrame frame;
    double u;
    double width;
    double height;
};

Screen screen_of(const PictureStyle& style, Random& random) {
    const double u = style.screen_scale;
    Screen screen{style.furniture ? style.frame : ScreenFrame::None, u, 0, 0};
    if (screen.frame == ScreenFrame::Phone) {
        screen.width = std::round(u * random.real(360, 412));
        screen.height = std::round(screen.width * random.real(2.0, 2.2));
    } else if (screen.frame == ScreenFrame::Desktop) {
        screen.width = std::round(u * random.real(900, 1400));
        screen.height = std::round(u * random.real(680, 1000));
    } else if (screen.frame == ScreenFrame::WebPage) {
        screen.width = std::round(u * random.real(1100, 1440));
        screen.height = std::round(u * random.real(760, 950));
    }
    return screen;
}

struct Fitted {
    PuzzleLook look;
    PuzzleBox box;
};

// The app fits the puzzle to its area: a small puzzle often grows to fill it (up to 60 pixels a
// cell), a large one shrinks down to 8 pixels a cell.
Fitted fit_puzzle(const PictureStyle& style, bool cell_fixed, const Theme& theme, const SceneContent& content,
                  const Screen& screen, std::uint64_t seed, Random& random) {
    const Random look_random(mix64(seed ^ 0x1007U));
    Fitted fitted;
    const auto fit = [&](double pitch) {
        Random trial = look_random;
        fitted.look = look_of(style, theme, trial, pitch);
        fitted.look.show_clues = content.show_clues;
        add_clue_marks(fitted.look, style, content, Random(mix64(seed ^ 0x3001U)));
        fit_digits(fitted.look, content.clues);
        fitted.box = measure_puzzle(fitted.look, content.clues, content.width, content.height);
        const Area area = area_of(screen.frame, screen.u, screen.width, screen.height);
        return std::min((area.right - area.left) / fitted.box.width, (area.bottom - area.top) / fitted.box.height);
    };
    double pitch = style.cell_pixels;
    double ratio = fit(pitch);
    // Phone apps nearly always zoom a small puzzle to the screen; pages and windows less often.
    const double grows = screen.frame == ScreenFrame::Phone ? 0.9 : (screen.frame == ScreenFrame::Desktop ? 0.7 : 0.5);
    if (!cell_fixed && screen.frame != ScreenFrame::None && ratio > 1.3 && random.chance(grows)) {
        pitch = std::min(60.0, std::floor(pitch * ratio * random.real(0.6, 0.95)));
        ratio = fit(pitch);
    }
    for (int attempt = 0; attempt < 6 && !cell_fixed && ratio < 1 && pitch > 8; ++attempt) {
        pitch = std::max(8.0, std::floor(pitch * std::min(ratio, 0.97)));
        ratio = fit(pitch);
    }
    return fitted;
}

void draw_furniture(Ui& ui, const Screen& screen, const SceneContent& content) {
    const std::string size = std::to_string(content.width) + " x " + std::to_string(content.height);
    if (screen.frame == ScreenFrame::Phone) draw_phone(ui, screen.width, screen.height, "Nonogram " + size);
    if (screen.frame == ScreenFrame::Desktop)
        draw_desktop(ui, screen.width, screen.height, "Nonogram " + size, "Size " + size);
    if (screen.frame == ScreenFrame::WebPage) draw_web(ui, screen.width, screen.height, "Nonogram " + size);
}

}  // namespace

Drawn draw_screenshot(PictureStyle& style, bool cell_fixed, const SceneContent& content, std::uint64_t seed) {
    Random random(seed);
    const Theme theme = theme_of(style, random);
    Screen screen = screen_of(style, random);
    Fitted fitted = fit_puzzle(style, cell_fixed, theme, content, screen, seed, random);
    const PuzzleBox& box = fitted.box;
    Random mark_random(mix64(seed ^ 0x2003U));
    mark_progress(fitted.look, content, style, mark_random);

    // A puzzle that does not fit makes the screen larger (a long screenshot); without a frame
    // the picture is the puzzle and a margin.
    const double margin = std::round(fitted.look.pitch * random.real(0.3, 3.0));
    Area area = area_of(screen.frame, screen.u, screen.width, screen.height);
    if (screen.frame == ScreenFrame::None) {
        screen.width = std::ceil(box.width + 2 * margin);
        screen.height = std::ceil(box.height + 2 * margin);
        area = {margin, margin, screen.width - margin, screen.height - margin};
    } else {
        screen.width += std::max(0.0, std::ceil(box.width - (area.right - area.left)));
        screen.height += std::max(0.0, std::ceil(box.height - (area.bottom - area.top)));
        area = area_of(screen.frame, screen.u, screen.width, screen.height);
    }

    Canvas canvas(static_cast<std::int32_t>(screen.width), static_cast<std::int32_t>(screen.height), theme.screen);
    const auto fonts = random.pick(
        std::vector<std::array<PictureFont, 2>>{{PictureFont::DejaVuSans, PictureFont::DejaVuSansBold},
                                                {PictureFont::LiberationSans, PictureFont::LiberationSansBold},
                                                {PictureFont::FreeSans, PictureFont::FreeSansBold}});
    Ui ui{canvas, theme, screen.u, TextPainter(fonts[0], 14 * screen.u), TextPainter(fonts[1], 16 * screen.u), random};
    draw_furniture(ui, screen, content);

    // Centred across the area, or towards its top left as many pages put it.
    const double room_x = std::max(0.0, area.right - area.left - box.width);
    const double room_y = std::max(0.0, area.bottom - area.top - box.height);
    const double left = std::round(area.left + room_x * (random.chance(0.5) ? 0.5 : random.real(0.0, 0.5)));
    const double top = std::round(area.top + room_y * random.real(0.0, 0.5));
    Drawn drawn;
    drawn.grid_corners = draw_puzzle(canvas, fitted.look, content.clues, content.width, content.height, left, top);
    style.cell_pixels = static_cast<std::int32_t>(fitted.look.pitch);
    style.digit_pixels = static_cast<std::int32_t>(fitted.look.digit_pixels);
    drawn.image = std::move(canvas).image();
    return drawn;
}

}  // namespace nonogram::testing::pictures
