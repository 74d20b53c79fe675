// A small strict XML reader for the subset puzzle exports use: elements, attributes, text, CDATA,
// comments, processing instructions and an external DOCTYPE, nothing more.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nonogram {

/// One element: its name, attributes and children in document order, and its own text.
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    /// The character data directly inside it (CDATA included), references replaced.
    std::string text;
    std::size_t line = 0;  ///< 1-based line of its start tag

    /// The value of attribute `key`, or null.
    [[nodiscard]] const std::string* attribute(std::string_view key) const;
};

/// Why a text is not XML this reader takes, on which line.
struct XmlFault {
    std::size_t line = 0;
    std::string what;
};

/// Bounds that keep any input cheap: elements nest at most this deep, and a document holds at
/// most this many elements.
inline constexpr std::size_t deepest_xml_nesting = 64;
inline constexpr std::size_t most_xml_elements = 1'000'000;

/// The root element of `text`, or the first fault: a tag that is not closed or closed by another
/// name, an attribute twice, a '<' in a value, text or a second element after the root, an
/// entity other than &lt; &gt; &amp; &quot; &apos; (character references &#N; and &#xH; are
/// read), a DOCTYPE with declarations of its own (nothing is ever expanded from one), nesting
/// deeper or elements more than the bounds. A byte-order mark is skipped. Never throws.
[[nodiscard]] std::variant<XmlElement, XmlFault> parse_xml(std::string_view text);

/// `text` with &, <, > and " written as references: safe in text and in a quoted attribute.
[[nodiscard]] std::string xml_escaped(std::string_view text);

}  // namespace nonogram
