// The web app's module: the combination files made in memory, the screens behind the page's DOM,
// and the few functions the page calls.
#include <emscripten/emscripten.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "library/memory_files.h"
#include "screens/keypad_screen.h"
#include "screens/layout_names.h"
#include "screens/screen_factory.h"
#include "screens/screen_host.h"
#include "screens/screen_operations.h"
#include "screens/text_settings.h"
#include "web/browser_platform.h"
#include "web/web_bindings.h"

namespace nonogram::web {
namespace {

using screens::OperationOutcome;

/// Everything one page runs: made once by `nonogram_start`, kept until the page goes.
struct WebApp {
    explicit WebApp(std::string_view store_page_option)
        : settings(storage),
          host(layouts, ui, settings, input, system, assets,
               screens::screen_factory(screens::screen_config(store_page_option, settings)), search, pictures),
          operations(host, [](const std::string& line) { report(line); }) {}

    library::OnDemandAssets assets;
    LocalStorage storage;
    screens::TextSettings settings;
    DomUi ui;
    DomLayouts layouts;
    BrowserInput input;
    BrowserSystem system;
    WorkerSearchRunner search;
    BrowserPictureReader pictures;
    screens::ScreenHost host;
    screens::ScreenOperations operations;
};

std::unique_ptr<WebApp> app;
#if NONOGRAM_TEST_EXPORTS
double first_screen_ms = 0;  // opening the first screen
#endif
std::string returned_text;  // the text the last call hands back to the page

const char* hand_back(std::string text) {
    returned_text = std::move(text);
    return returned_text.c_str();
}

const char* outcome_name(OperationOutcome outcome) {
    switch (outcome) {
        case OperationOutcome::Ran:
            return "ran";
        case OperationOutcome::Busy:
            return "busy";
        case OperationOutcome::WrongScreen:
            return "wrong screen";
        case OperationOutcome::Failed:
            return "failed";
    }
    return "failed";
}

}  // namespace
}  // namespace nonogram::web

using nonogram::web::app;
using nonogram::web::hand_back;
#if NONOGRAM_TEST_EXPORTS
using nonogram::web::first_screen_ms;
#endif

extern "C" {

/// Opens `screen_name` (the main menu, normally). `store_page` is the address the rate button
/// opens, or empty for the settings' (screens::screen_config). The combination files of a width
/// are made when a solve first needs them, or before by `nonogram_prepare`. Hands back "" when a
/// screen is shown, else why not.
EMSCRIPTEN_KEEPALIVE const char* nonogram_start(const char* screen_name, const char* store_page) {
    if (app) return hand_back("the app has already started");
    try {
        app = std::make_unique<nonogram::web::WebApp>(store_page);
    } catch (const std::exception& error) {
        return hand_back(std::string("the app could not start: ") + error.what());
    }
#if NONOGRAM_TEST_EXPORTS
    const double screen_start = emscripten_get_now();
#endif
    const nonogram::screens::OperationOutcome outcome = app->operations.start(screen_name);
#if NONOGRAM_TEST_EXPORTS
    first_screen_ms = emscripten_get_now() - screen_start;
#endif
    if (outcome != nonogram::screens::OperationOutcome::Ran) {
        return hand_back(std::string("the screen ") + screen_name + " could not be opened");
    }
    return hand_back("");
}

/// Makes the combination files of one more width, unless an operation runs. 1 while widths are
/// left to make, 0 once all are made (or could not be: the reason goes to the console).
EMSCRIPTEN_KEEPALIVE int nonogram_prepare() {
    if (!app) return 0;
    if (app->operations.busy()) return 1;
    bool made = false;
    try {
        made = app->assets.prepare_next();
    } catch (const std::exception& error) {
        // Out of memory, most likely: a solve that needs the width tries again and says so.
        nonogram::web::report(std::string("the combination files could not be made: ") + error.what());
        return 0;
    }
    if (!made && app->assets.failure()) {
        nonogram::web::report("the combination files could not be made: " + app->assets.failure()->message());
    }
    return made ? 1 : 0;
}

/// The frame step of the shown screen. 1 when it ran, 0 when skipped (before the start, or
/// while an operation runs).
EMSCRIPTEN_KEEPALIVE int nonogram_frame() {
    if (!app) return 0;
    return app->operations.frame() == nonogram::screens::OperationOutcome::Ran ? 1 : 0;
}

/// Runs the operation `operation` that an element of the shown layout names, with its argument.
/// Hands back "ran", "busy", "wrong screen", "failed", or "unbound" for a name or argument the
/// layout does not bind.
EMSCRIPTEN_KEEPALIVE const char* nonogram_run(const char* operation, const char* argument) {
    using namespace nonogram::web;
    if (!app) return hand_back("unbound");
    const std::optional<nonogram::screens::ScreenLayout> layout = nonogram::screens::layout_of(app->host.current_name());
    std::optional<nonogram::screens::OperationOutcome> outcome;
    if (layout) outcome = nonogram::screens::run_operation_text(app->operations, layout->kind, operation, argument);
    if (!outcome) {
        report(std::string("the screen \"") + app->host.current_name() + "\" binds no operation " + operation + "(" +
               argument + ")");
        return hand_back("unbound");
    }
    return hand_back(outcome_name(*outcome));
}

/// 1 when a key event named `key` (a `KeyboardEvent.key`, "Shift+" before it when Shift is held,
/// "Ctrl+", "Alt+" or "Meta+" for a shortcut) is one the keypad screens type with, so the page
/// takes it from the browser; 0 for every other key.
EMSCRIPTEN_KEEPALIVE int nonogram_takes_key(const char* key) {
    return nonogram::screens::keypad_code_for_key(key).has_value() ? 1 : 0;
}

/// The colours of the focus images, as JSON: {"focused": [r, g, b, a], "unfocused": [...]}, each
/// channel 0..255. The layouts give them to the focus images before the first move.
EMSCRIPTEN_KEEPALIVE const char* nonogram_line_colors() {
    const auto channels = [](nonogram::screens::Rgba8 color) {
        return "[" + std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
               std::to_string(color.a) + "]";
    };
    return hand_back("{\"focused\":" + channels(nonogram::screens::focused_line_color) +
                     ",\"unfocused\":" + channels(nonogram::screens::unfocused_line_color) + "}");
}

#if NONOGRAM_TEST_EXPORTS
// What only the browser tests and the benchmark call (web/tests/page_exports.mjs): the module's own
// answers about the shown screen and the layouts, built in by the option NONOGRAM_TEST_EXPORTS.

/// How long the start and the combination files took, as JSON: {"first_screen_ms": ...,
/// "generation_ms": ..., "widths_made": ...}.
EMSCRIPTEN_KEEPALIVE const char* nonogram_start_timings() {
    if (!app) return hand_back("{}");
    return hand_back("{\"first_screen_ms\":" + std::to_string(first_screen_ms) + ",\"generation_ms\":" +
                     std::to_string(app->assets.generation_ms()) +
                     ",\"widths_made\":" + std::to_string(app->assets.prepared_count()) + "}");
}

/// The name of the shown screen.
EMSCRIPTEN_KEEPALIVE const char* nonogram_screen_name() {
    return hand_back(app ? app->host.current_name() : std::string());
}

/// The UI objects the screens need in the layout of `screen_name`, as a JSON array of
/// {"name": ..., "kind": "label" | "field" | "image" | "button" | "group"}.
EMSCRIPTEN_KEEPALIVE const char* nonogram_required_objects(const char* screen_name) {
    using nonogram::screens::UiObjectKind;
    std::string json = "[";
    for (const nonogram::screens::UiObjectName& object : nonogram::screens::required_objects(screen_name)) {
        const char* kind = "group";
        switch (object.kind) {
            case UiObjectKind::Label: kind = "label"; break;
            case UiObjectKind::Field: kind = "field"; break;
            case UiObjectKind::Image: kind = "image"; break;
            case UiObjectKind::Button: kind = "button"; break;
            case UiObjectKind::Group: kind = "group"; break;
        }
        if (json.size() > 1) json += ',';
        json += "{\"name\":" + nonogram::web::json_string(object.name) + ",\"kind\":\"" + kind + "\"}";
    }
    return hand_back(json + "]");
}

/// Every screen name, as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* nonogram_screen_names() {
    std::string json = "[";
    for (std::string_view name : nonogram::screens::all_screen_names()) {
        if (json.size() > 1) json += ',';
        json += nonogram::web::json_string(name);
    }
    return hand_back(json + "]");
}

/// The operations of the screens' table that the layout of `screen_name` may run, as a JSON array
/// of their names; "[]" for a name the app does not have.
EMSCRIPTEN_KEEPALIVE const char* nonogram_operations(const char* screen_name) {
    std::string json = "[";
    if (const std::optional<nonogram::screens::ScreenLayout> layout = nonogram::screens::layout_of(screen_name)) {
        for (const nonogram::screens::OperationRow& row : nonogram::screens::operation_rows(layout->kind)) {
            if (json.size() > 1) json += ',';
            json += nonogram::web::json_string(row.name);
        }
    }
    return hand_back(json + "]");
}
#endif  // NONOGRAM_TEST_EXPORTS

}  // extern "C"
