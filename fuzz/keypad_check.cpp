// The property checks of a keypad session: key presses, Go, erasing and frames on one screen.
#include "fuzz/surface_checks.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/check_support.h"
#include "fuzz/go_check.h"
#include "screens/clue_checks.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/messages.h"
#include "screens/solver_screen_core.h"

namespace nonogram::fuzz {
namespace {

// Clue labels as the keypad keeps them: never opening with '.', never asking for more than N cells.
std::string check_labels(const KeypadView& view, std::int32_t n) {
    for (const std::vector<std::string>* lines : {&view.rows, &view.columns}) {
        for (const std::string& clue : *lines) {
            if (!std::all_of(clue.begin(), clue.end(), is_clue_character)) return "clue label " + quoted(clue);
            if (!clue.empty() && clue.front() == '.') return "clue label " + quoted(clue) + " opens with '.'";
            if (screens::required_length(clue) > n) return "clue label " + quoted(clue) + " asks for more than N cells";
        }
    }
    return "";
}

// The label of focus position `position`: 1..N the columns, N+1..2N the rows.
const std::string& label_at(const KeypadView& view, std::int32_t n, std::int32_t position) {
    return position > n ? view.rows[static_cast<std::size_t>(position - n - 1)]
                        : view.columns[static_cast<std::size_t>(position - 1)];
}

// A key edits the focused label alone; a focus move only takes one trailing '.' from the line it leaves.
std::string check_one_label_changed(const KeypadView& before, const KeypadView& after, std::int32_t n,
                                    std::int32_t focus, bool moved) {
    for (std::int32_t k = 1; k <= 2 * n; ++k) {
        const std::string& was = label_at(before, n, k);
        const std::string& now = label_at(after, n, k);
        if (was == now || (k == focus && !moved)) continue;
        if (k == focus && !was.empty() && was.back() == '.' && now == was.substr(0, was.size() - 1)) continue;
        return "a key changed the label " + quoted(was) + " of position " + std::to_string(k) + " to " + quoted(now);
    }
    return "";
}

std::string check_focus_images(const screens::MemoryUi& ui, std::int32_t n, std::int32_t focus, bool must_be_red) {
    for (std::int32_t k = 1; k <= 2 * n; ++k) {
        const screens::MemoryUiObject* image = ui.find(screens::focus_image_name(k));
        if (image == nullptr) return "focus image " + std::to_string(k) + " missing";
        const bool red = image->color == screens::focused_line_color;
        if (k == focus ? (must_be_red && !red) : red) return "focus image " + std::to_string(k) + " coloured wrongly";
    }
    return "";
}

// One session's screen, and what the checks of its presses carry from one to the next.
struct Session {
    const SizeVariant& variant;
    const AssetReader& assets;
    MemoryApp& app;
    LoadMode mode;
    bool focus_moved = false;
    // A key's view after it is the next key's view before it.
    std::optional<KeypadView> last_key_view;
};

// A keypad key: an edit of the focused label alone, or a move of the focus by one line.
std::string check_key_press(Session& session, screens::KeypadScreen& screen, std::int32_t key, std::int32_t focus,
                            const KeypadView& before) {
    const std::int32_t n = session.variant.size;
    session.app.host.run([&] { screen.Clic_clavier(key); });
    KeypadView after = read_view(session.variant, session.app.ui, session.app.settings, false);
    const std::int32_t now = screen.focus_actuel();
    if (std::string fault = check_labels(after, n); !fault.empty()) return fault;
    if (now < 1 || now > 2 * n) return "focus position " + std::to_string(now);
    if (after.shown_value != label_at(after, n, now)) return "Texte_valeur_case does not show the focused clue";
    if (key >= screens::key_next_line) {
        const std::int32_t step = key == screens::key_next_line ? 1 : -1;
        if (now != (focus - 1 + step + 2 * n) % (2 * n) + 1) return "the focus did not move by one line";
        session.focus_moved = true;
    } else if (now != focus) {
        return "an edit key moved the focus";
    }
    if (std::string fault = check_one_label_changed(before, after, n, focus, key >= screens::key_next_line);
        !fault.empty()) {
        return fault;
    }
    if (after.resultats != before.resultats || after.saved != before.saved) return "a key changed the result";
    if (key >= screens::key_next_line) {
        if (std::string fault = check_focus_images(session.app.ui, n, now, session.focus_moved); !fault.empty()) {
            return fault;
        }
    }
    session.last_key_view = std::move(after);
    return "";
}

// Go: the screen shows what a fresh solve of its clue labels gives.
std::string check_go_press(Session& session, screens::KeypadScreen& screen, std::int32_t focus,
                           const KeypadView& before) {
    session.app.host.run([&] { screen.Lancer_le_calcul(); });
    const KeypadView after = read_view(session.variant, session.app.ui, session.app.settings);
    if (std::string fault = check_go(session.variant, session.assets, session.mode, focus, before, after);
        !fault.empty()) {
        return "Go: " + fault;
    }
    return "";
}

// Erasing reloads the screen as it is first created.
std::string check_erase_press(Session& session, screens::KeypadScreen& screen) {
    MemoryApp& app = session.app;
    app.host.run([&] { screen.Effacer_sauvergarde(); });
    if (app.keypad() == nullptr || app.host.current_name() != session.variant.screen_name) {
        return "erasing did not reload the screen";
    }
    if (std::string fault = check_fresh(read_view(session.variant, app.ui, app.settings), session.variant.size);
        !fault.empty()) {
        return fault;
    }
    if (app.keypad()->focus_actuel() != 1) return "a reloaded screen is not focused on column 1";
    session.focus_moved = false;
    return "";
}

// A frame without Back, or a key code the keypad does not have: nothing changes.
std::string check_unchanging_press(Session& session, screens::KeypadScreen& screen, unsigned op, unsigned byte,
                                   std::int32_t focus, const KeypadView& before) {
    MemoryApp& app = session.app;
    const auto value = static_cast<std::int32_t>(byte);
    const std::int32_t code = op == 19 ? 0 : (byte & 1U) != 0 ? 14 + value : -1 - value;
    if (op == 19) {
        app.host.frame();
    } else {
        app.host.run([&] { screen.Clic_clavier(code); });
    }
    if (app.keypad() != &screen || screen.focus_actuel() != focus ||
        !(read_view(session.variant, app.ui, app.settings, false) == before)) {
        return op == 19 ? "a frame without Back changed the screen"
                        : "unknown key code " + std::to_string(code) + " changed the screen";
    }
    return "";
}

// One press, by its byte: a key code, Go, erasing, a frame or an unknown key code.
std::string check_press(Session& session, screens::KeypadScreen& screen, unsigned byte) {
    const std::int32_t focus = screen.focus_actuel();
    const unsigned op = byte % 24U;
    // Only Go and erasing touch the cell images: reading them for every press would
    // take most of the fuzzer's time.
    const bool paints = op >= 14 && op <= 18;
    const KeypadView before = paints || !session.last_key_view
                                  ? read_view(session.variant, session.app.ui, session.app.settings, paints)
                                  : std::move(*session.last_key_view);
    session.last_key_view.reset();
    if (op < 14) return check_key_press(session, screen, static_cast<std::int32_t>(op), focus, before);
    if (op < 18) return check_go_press(session, screen, focus, before);
    if (op == 18) return check_erase_press(session, screen);
    return check_unchanging_press(session, screen, op, byte, focus, before);
}

}  // namespace

std::string check_keypad_session(std::string_view input, const AssetReader& assets) {
    if (input.empty()) return "";
    const auto selector = static_cast<unsigned char>(input[0]);
    const SizeVariant& variant = keypad_variants[selector & 3U];
    MemoryApp app(assets);
    app.system.platform_id = (selector & 4U) != 0 ? screens::PlatformId::Android : screens::PlatformId::Other;
    app.host.start(variant.screen_name);
    Session session{variant, assets, app, screens::load_mode_for(app.system.platform_id), false, std::nullopt};

    // Longer sessions find nothing that a few hundred presses do not, and slow the fuzzer down.
    const std::string_view presses = input.substr(1, 1024);
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const std::string where = "press " + std::to_string(i + 1) + ": ";
        screens::KeypadScreen* screen = app.keypad();
        if (screen == nullptr || app.host.current_name() != variant.screen_name) return where + "the screen was left";
        if (std::string fault = check_press(session, *screen, static_cast<unsigned char>(presses[i])); !fault.empty()) {
            return where + fault;
        }
    }
    return "";
}

}  // namespace nonogram::fuzz
