// Names the app's one-line messages show (file paths, screen names, display names), written so
// that whatever they hold cannot break the line or reach the terminal as a control sequence.
#pragma once

#include <QString>

namespace nonogram::app {

/// `name` in double quotes, printable characters as they are (letters of any script
/// included) and the others escaped: \" \\ \n \r \t, \xHH below U+0100 (ESC is \x1b), \u{HHHH}
/// above (line separators, direction marks, lone surrogates).
[[nodiscard]] QString quoted(const QString& name);

}  // namespace nonogram::app
