// Names in the app's messages: quoted, with everything that could break the line or act on a
// terminal escaped, and every printable character kept.
#include <gtest/gtest.h>

#include <QString>

#include <ostream>

#include "app/quoted.h"

namespace nonogram::app::testing {
namespace {

// The name is kept apart from the text because it becomes part of the test's name, where most of
// these characters are not allowed.
struct QuoteCase {
    const char* name;
    QString text;
    QString expected;
};

// Prints the name and not the text, which may hold the very control characters that would act on
// the terminal.
void PrintTo(const QuoteCase& c, std::ostream* out) { *out << c.name; }

class Quoted : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(Quoted, EscapesWhatIsNotPrintable) { EXPECT_EQ(quoted(GetParam().text), GetParam().expected); }

// The expected strings are escaped twice, once for C++ and once by quoted(). Line feed, return and
// tab get their short forms, while other unprintable characters are written as the bytes of their
// UTF-8 form, two hex digits each: U+009B is the bytes c2 9b and so gives \xc2\x9b, not \x9b.
// Printable characters beyond ASCII stay as they are, and an empty text still gets its two quotes.
INSTANTIATE_TEST_SUITE_P(
    Names, Quoted,
    ::testing::Values(
        QuoteCase{"Plain_path", QStringLiteral("/home/a b/settings.ini"), QStringLiteral("\"/home/a b/settings.ini\"")},
        QuoteCase{"Empty", QString(), QStringLiteral("\"\"")},
        QuoteCase{"Quote_and_backslash", QStringLiteral("a\"b\\c"), QStringLiteral("\"a\\\"b\\\\c\"")},
        QuoteCase{"Line_feed_return_and_tab", QStringLiteral("a\nb\rc\td"), QStringLiteral("\"a\\nb\\rc\\td\"")},
        QuoteCase{"Terminal_escape", QStringLiteral("\x1b[31mred"), QStringLiteral("\"\\x1b[31mred\"")},
        QuoteCase{"Nul_and_delete", QString(QChar(0)) + QStringLiteral("\x7f"), QStringLiteral("\"\\x00\\x7f\"")},
        QuoteCase{"Control_sequence_introducer_of_eight_bits", QString(QChar(0x9b)) + QStringLiteral("2J"),
                  QStringLiteral("\"\\xc2\\x9b2J\"")},
        QuoteCase{"Line_and_paragraph_separators", QString(QChar(0x2028)) + QChar(0x2029),
                  QStringLiteral("\"\\xe2\\x80\\xa8\\xe2\\x80\\xa9\"")},
        QuoteCase{"Direction_override", QStringLiteral("a") + QChar(0x202e) + QStringLiteral("txt.exe"),
                  QStringLiteral("\"a\\xe2\\x80\\xaetxt.exe\"")},
        QuoteCase{"Letters_of_other_scripts", QStringLiteral("réglages-設定.ini"), QStringLiteral("\"réglages-設定.ini\"")},
        QuoteCase{"Character_beyond_16_bits", QString::fromUtf8("\xf0\x9f\x99\x82.ini"),
                  QString::fromUtf8("\"\xf0\x9f\x99\x82.ini\"")},
        // Qt turns a lone surrogate into '?' on the way to UTF-8.
        QuoteCase{"Lone_surrogate", QString(QChar(0xd800)) + QStringLiteral("x"), QStringLiteral("\"?x\"")}),
    [](const ::testing::TestParamInfo<QuoteCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace nonogram::app::testing
