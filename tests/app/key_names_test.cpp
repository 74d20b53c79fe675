// Qt key events named as the screens name keys, and the platform's paste keys.
#include <gtest/gtest.h>

#include <ostream>

#include "app/key_names.h"

namespace nonogram::app::testing {
namespace {

// Runs a table of Qt key presses through key_name, then checks which presses is_paste_key accepts.
// Each NameCase row carries the key, modifiers and typed text of one press, and KeyName's single
// test compares the name built from them with the expected one. The rows matter most where the
// typed text alone would give the wrong name.
struct NameCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; without it a failing row is printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class KeyName : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyName, IsTheBrowsersNameWithTheHeldModifiersBeforeIt) {
    const NameCase& c = GetParam();
    EXPECT_EQ(key_name(c.key, c.modifiers, QString::fromUtf8(c.text)).toStdString(), c.expected);
}

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyName,
    ::testing::Values(
        NameCase{"Digit", Qt::Key_7, none, "7", "7"},
        NameCase{"Number_pad_digit", Qt::Key_7, Qt::KeypadModifier, "7", "7"},
        NameCase{"Dot", Qt::Key_Period, none, ".", "."},
        NameCase{"Space", Qt::Key_Space, none, " ", " "},
        NameCase{"Shifted_space", Qt::Key_Space, shift, " ", "Shift+ "},
        NameCase{"Shifted_digit_typing_a_sign", Qt::Key_1, shift, "!", "Shift+!"},
        NameCase{"Digit_typed_with_shift_on_a_French_keyboard", Qt::Key_3, shift, "3", "Shift+3"},
        NameCase{"Backspace", Qt::Key_Backspace, none, "\b", "Backspace"},
        NameCase{"Delete", Qt::Key_Delete, none, "\x7f", "Delete"},
        NameCase{"Return", Qt::Key_Return, none, "\r", "Enter"},
        NameCase{"Number_pad_enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", "Enter"},
        NameCase{"Tab", Qt::Key_Tab, none, "\t", "Tab"},
        NameCase{"Backtab_is_shift_tab", Qt::Key_Backtab, shift, "", "Shift+Tab"},
        NameCase{"Backtab_without_its_shift", Qt::Key_Backtab, none, "", "Shift+Tab"},
        NameCase{"Arrow", Qt::Key_Left, Qt::KeypadModifier, "", "ArrowLeft"},
        NameCase{"Escape", Qt::Key_Escape, none, "\x1b", "Escape"},
        NameCase{"Function_key", Qt::Key_F5, none, "", "F5"},
        NameCase{"Ctrl_letter", Qt::Key_V, ctrl, "\x16", "Ctrl+v"},
        NameCase{"Ctrl_shift_letter", Qt::Key_Z, ctrl | shift, "\x1a", "Ctrl+Shift+Z"},
        NameCase{"Alt_digit", Qt::Key_4, Qt::AltModifier, "4", "Alt+4"},
        NameCase{"Every_modifier", Qt::Key_Tab, ctrl | Qt::AltModifier | Qt::MetaModifier | shift, "", "Ctrl+Alt+Meta+Shift+Tab"},
        NameCase{"Shift_alone", Qt::Key_Shift, shift, "", "Shift"},
        NameCase{"Control_alone", Qt::Key_Control, ctrl, "", "Control"},
        NameCase{"Letter_beyond_ASCII", Qt::Key_Eacute, none, "é", "é"},
        NameCase{"Nameless_key", Qt::Key_LaunchMail, none, "", "Unidentified"}),
    [](const ::testing::TestParamInfo<NameCase>& row) { return std::string(row.param.name); });

TEST(PasteKey, TheBindingsOfThePlatformAndThePasteKey) {
    EXPECT_TRUE(is_paste_key(Qt::Key_V, Qt::ControlModifier));
    EXPECT_TRUE(is_paste_key(Qt::Key_Paste, Qt::NoModifier));
    EXPECT_FALSE(is_paste_key(Qt::Key_V, Qt::NoModifier));
    EXPECT_FALSE(is_paste_key(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_FALSE(is_paste_key(Qt::Key_C, Qt::ControlModifier));
}

}  // namespace
}  // namespace nonogram::app::testing
