// What the buttons and fields of the web layouts call: each layout's operations by the name its
// elements carry (data-op), with the one argument the element gives (data-arg, or a field's name).
#pragma once

#include <optional>
#include <string_view>

#include "screens/screen_operations.h"

namespace nonogram::web {

/// The three kinds of layout: every keypad size shares one.
enum class LayoutKind { Menu, Keypad, Tutorial };

/// The kind of layout that shows `screen_name`; nothing for a name the app does not have.
[[nodiscard]] std::optional<LayoutKind> layout_kind_of(std::string_view screen_name);

/// The screen operations of every layout, over one `ScreenOperations`.
struct BoundOperations {
    explicit BoundOperations(screens::ScreenOperations& operations)
        : menu(operations), keypad(operations), tutorial(operations) {}
    screens::MenuOperations menu;
    screens::KeypadOperations keypad;
    screens::TutorialOperations tutorial;
};

/// Runs the operation named `operation` of the layout `kind` with `argument`. Nothing when that
/// layout binds no operation of that name, or when the argument is not one it takes (a key
/// code that is no 32-bit number): a fault of the layout, which the caller reports.
[[nodiscard]] std::optional<screens::OperationOutcome> run_bound(BoundOperations& operations, LayoutKind kind,
                                                                 std::string_view operation,
                                                                 std::string_view argument);

}  // namespace nonogram::web
