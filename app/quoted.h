// Names the app's one-line messages show (file paths, screen names, display names), written so
// that whatever they hold cannot break the line or reach the terminal as a control sequence.
#pragma once

#include <QString>

namespace nonogram::app {

/// `name` in double quotes, printable characters as they are (letters of any script
/// included) and the others escaped as `double_quoted_name` does: \" \\ \n \r \t, and the
/// UTF-8 bytes of any other character that is not printable as \xHH (ESC is \x1b; line
/// separators and direction marks are their three bytes).
[[nodiscard]] QString quoted(const QString& name);

}  // namespace nonogram::app
