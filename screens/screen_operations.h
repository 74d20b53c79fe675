// The one way a front end runs screen operations: the table of every operation each kind of layout
// calls, each run on the current screen object of its own type, never nested in another, with
// nothing thrown past it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "screens/layout_names.h"
#include "screens/screen_host.h"

namespace nonogram::screens {

/// How one call from a front end ended.
enum class OperationOutcome {
    Ran,          ///< the operation (or start, or frame step) ran, and any load it asked for took effect
    Busy,         ///< another operation or frame step was running: the call was ignored
    WrongScreen,  ///< the current screen does not have this operation: a fault of the layout that called it
    Failed,       ///< it threw; the screen stays as the operation left it
};

/// Runs operations through a `ScreenHost`. Front ends call it from their UI thread only; a call
/// that arrives while another runs (a field's change event fired by the operation's own writes)
/// is ignored, so every operation runs to its end before the next one starts.
class ScreenOperations {
public:
    /// Told of every WrongScreen and Failed call, in one line.
    using Report = std::function<void(const std::string&)>;

    /// `host` must outlive this object.
    explicit ScreenOperations(ScreenHost& host, Report report = {});

    /// Loads the first screen. Ran only when a screen is shown afterwards.
    OperationOutcome start(std::string_view screen_name);
    /// The current screen's frame step.
    OperationOutcome frame();

    /// Runs `operation(screen)` on the current screen when it is a `ScreenType`, then applies the
    /// load it asked for. `name` names the operation in reports.
    template <typename ScreenType, typename Operation>
    OperationOutcome run(std::string_view name, Operation&& operation) {
        return guarded(name, [&]() -> bool {
            auto* screen = dynamic_cast<ScreenType*>(host_.current());
            if (screen == nullptr) return false;
            host_.run([&] { operation(*screen); });
            return true;
        });
    }

    /// The same on a screen of either of two types, with the operation of its type: a keypad
    /// operation on a black-and-white or a colour keypad screen.
    template <typename FirstType, typename SecondType, typename FirstOperation, typename SecondOperation>
    OperationOutcome run_either(std::string_view name, FirstOperation&& first, SecondOperation&& second) {
        return guarded(name, [&]() -> bool {
            if (auto* screen = dynamic_cast<FirstType*>(host_.current())) {
                host_.run([&] { first(*screen); });
                return true;
            }
            if (auto* screen = dynamic_cast<SecondType*>(host_.current())) {
                host_.run([&] { second(*screen); });
                return true;
            }
            return false;
        });
    }

    [[nodiscard]] const std::string& current_name() const { return host_.current_name(); }
    [[nodiscard]] ScreenHost& host() { return host_; }
    /// True while an operation or frame step runs.
    [[nodiscard]] bool busy() const { return busy_; }

private:
    // Runs `step` unless busy; a step returning false means the screen lacks the operation.
    OperationOutcome guarded(std::string_view name, const std::function<bool()>& step);

    ScreenHost& host_;
    Report report_;
    bool busy_ = false;
};

/// What an operation takes from the element or event that calls it.
enum class ArgumentKind {
    None,    ///< nothing
    Number,  ///< a 32-bit number: a key code, a step
    Text,    ///< a text: a field's, a label's or a cell's name, a key's name, a pasted or imported text
};

/// The argument of one call: nothing, a number or a text, as the row's `ArgumentKind` says.
using OperationArgument = std::variant<std::monostate, std::int32_t, std::string_view>;

/// One operation a layout calls: its name, which is the name of the screen's method it runs (and
/// the QML layouts' `bridge.<name>(...)`, the page's `data-op`), what it takes, and the call.
struct OperationRow {
    std::string_view name;
    ArgumentKind argument;
    /// Runs the method on the current screen, through `operations`; `argument` is of the row's kind.
    OperationOutcome (*call)(ScreenOperations& operations, std::string_view name, const OperationArgument& argument);
};

/// Every operation the layouts of `kind` call, each once: the one list both front ends' bindings
/// follow (the web page's by name, each Qt bridge's typed methods one a row).
[[nodiscard]] std::span<const OperationRow> operation_rows(LayoutKind kind);

/// The row `name` of the layouts of `kind`; nullptr when they have none of that name.
[[nodiscard]] const OperationRow* find_operation(LayoutKind kind, std::string_view name);

/// Runs the operation `name` of the layouts of `kind` with `argument`. Nothing when those layouts
/// have no operation of that name, or the argument is not of its kind: a fault of the layout,
/// which the caller reports.
[[nodiscard]] std::optional<OperationOutcome> run_operation(ScreenOperations& operations, LayoutKind kind,
                                                            std::string_view name,
                                                            const OperationArgument& argument = {});

/// The same with the argument as a text, the way a page's element carries it (data-arg): for a
/// row that takes a number, a 32-bit number in decimal and nothing else ("-1", not "+1", " 1" or
/// "0x1"); for a row that takes a text, the text itself; a row that takes nothing ignores it.
[[nodiscard]] std::optional<OperationOutcome> run_operation_text(ScreenOperations& operations, LayoutKind kind,
                                                                 std::string_view name, std::string_view argument_text);

}  // namespace nonogram::screens
