// Names from outside the program (paths, command-line arguments) as one-line messages show them.
#pragma once

#include <string>
#include <string_view>

namespace nonogram {

/// `name` as a message shows it: unchanged when it is made of printable characters (ASCII or
/// well-formed UTF-8), neither empty nor beginning with '"' or a space nor ending with a space;
/// otherwise between double quotes, with \n, \r, \t, \\ and \" for those characters and \xHH
/// for every other byte that is not part of a printable character (control characters, C1
/// controls, line and paragraph separators, bidirectional overrides, malformed UTF-8). A message
/// that shows a name this way stays one line, and no control sequence reaches a terminal.
///   "puzzles/heart.non" -> puzzles/heart.non
///   "a\nb.non"          -> "a\nb.non" (the two characters '\' 'n')
///   "\x1b[2J.non"       -> "\x1b[2J.non"
[[nodiscard]] std::string shown_name(std::string_view name);

/// The same between single quotes when the name is shown unchanged ('x.non'); the double-quoted,
/// escaped form otherwise. For a name quoted inside a sentence: unknown option '--fast'.
[[nodiscard]] std::string quoted_name(std::string_view name);

/// Always the double-quoted, escaped form, for messages that quote every name alike:
/// "/home/a b/settings.ini".
[[nodiscard]] std::string double_quoted_name(std::string_view name);

}  // namespace nonogram
