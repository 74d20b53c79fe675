// The property checks of a saved result painted when its screen is created.
#include "fuzz/surface_checks.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/check_support.h"
#include "fuzz/go_check.h"
#include "screens/keypad_screen.h"
#include "screens/messages.h"

namespace nonogram::fuzz {
namespace {

// The saved result found in the store: the text, or its first four bytes as an integer.
void store(MemoryApp& app, const SizeVariant& variant, bool as_integer, const std::string& text) {
    if (as_integer) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4 && i < text.size(); ++i) bits = bits << 8U | static_cast<unsigned char>(text[i]);
        app.settings.set_int(variant.saved_result_key(), static_cast<std::int32_t>(bits));
    } else {
        app.settings.set_text(variant.saved_result_key(), text);
    }
}

// A result stored as a text paints one cell per character, in order; one stored as an integer
// paints nothing.
std::string check_painted(const KeypadView& view, const screens::KeypadScreen& screen, bool as_integer,
                          const std::string& text) {
    const std::size_t cells = view.cells.size();
    const std::size_t painted = std::min(view.cells.find('-'), cells);
    if (view.cells.find_first_not_of('-', painted) != std::string::npos) return "painted cells are not a prefix: " + view.cells;
    if (view.cells.substr(0, painted).find_first_not_of("015") != std::string::npos) return "a cell of another colour";
    if (as_integer) return painted != 0 ? "a saved result stored as an integer painted cells" : "";
    // One cell per character; a UTF-8 character takes one to four bytes.
    const std::size_t most = std::min(cells, text.size());
    const std::size_t least = std::min(cells, (text.size() + 2) / 3);
    if (painted > most || painted < least) return std::to_string(painted) + " cells painted from " + quoted(text);
    std::size_t ascii = 0;  // the leading plain-ASCII characters, one byte and one cell each
    while (ascii < most && (static_cast<unsigned char>(text[ascii]) & 0x80U) == 0) ++ascii;
    if (ascii == most && painted != most) return "an ASCII result did not paint one cell per character";
    for (std::size_t i = 0; i < ascii; ++i) {
        const char expected = text[i] == '0' || text[i] == '1' ? text[i] : '5';
        if (view.cells[i] != expected) return "cell " + std::to_string(i) + " painted against " + quoted(text);
    }
    if (screen.Resultat_a_afficher_sans_retour_ligne() != text) return "the screen does not hold the saved result";
    if (view.saved != text) return "creating the screen changed the saved result";
    return "";
}

// Erasing forgets the saved result and reloads the screen, on which Go then finds only "0".
std::string check_erased(MemoryApp& app, const SizeVariant& variant, screens::KeypadScreen* screen) {
    app.host.run([&] { screen->Effacer_sauvergarde(); });
    screen = app.keypad();
    if (screen == nullptr || app.host.current_name() != variant.screen_name) return "erasing did not reload the screen";
    if (app.settings.has(variant.saved_result_key())) return "the saved result survived its erasure";
    if (std::string fault = check_fresh(read_view(variant, app.ui, app.settings), variant.size); !fault.empty()) {
        return fault;
    }
    app.host.run([&] { screen->Lancer_le_calcul(); });
    if (app.ui.text("Texte_avertissement") != screens::only_zero_message) return "Go after erasing did not say \"Only 0\"";
    return "";
}

}  // namespace

std::string check_saved_result(std::string_view input, const AssetReader& assets) {
    if (input.empty()) return "";
    const auto selector = static_cast<unsigned char>(input[0]);
    const SizeVariant& variant = keypad_variants[selector & 3U];
    const bool as_integer = (selector & 4U) != 0;
    const std::string text(input.substr(1));
    MemoryApp app(assets);
    store(app, variant, as_integer, text);
    app.host.start(variant.screen_name);
    screens::KeypadScreen* screen = app.keypad();
    if (screen == nullptr || app.host.current_name() != variant.screen_name) return "the screen did not open";

    const KeypadView view = read_view(variant, app.ui, app.settings);
    if (std::string fault = check_painted(view, *screen, as_integer, text); !fault.empty()) return fault;
    if (!view.warning.empty() || !view.resultats.empty()) return "creating the screen wrote a message";
    return check_erased(app, variant, screen);
}

}  // namespace nonogram::fuzz
