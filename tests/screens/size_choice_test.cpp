// The size choice: its fields and steps, the grid it opens, and what it remembers.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "screens/layout_names.h"
#include "screens/messages.h"

namespace nonogram::screens::testing {
namespace {

// Tests the screen where the user picks a grid's width and height, reached for each test from the
// menu with the tutorial marked done. Typing is imitated in two steps: the text is put straight
// into the field, then the field check runs through the host as the page would trigger it. Opening
// or stepping follows, and the tests read back the labels, the current screen's name and the
// remembered size in the settings.
class SizeChoice : public ScreenTest {
protected:
    void SetUp() override {
        open_size_choice();
    }
    SizeChoiceScreen& choice() { return current<SizeChoiceScreen>(); }
    void choose(std::string_view width, std::string_view height) {
        ui.set_text("Width", width);
        press([&] { choice().check_size_field("Width"); });
        ui.set_text("Height", height);
        press([&] { choice().check_size_field("Height"); });
    }
};

// The sentence is written from the size table's sides.
TEST(SizeRange, TheMessageNamesTheSidesOfTheSizeTable) {
    // The other tests compare with the constant, so this is where its wording is pinned down.
    EXPECT_EQ(size_range_message, "Width and height run from 2 to 30");
}

TEST_F(SizeChoice, OffersTwentyByTwentyFirstAndThenTheGridLastOpened) {
    ASSERT_EQ(host.current_name(), "Size_choice");
    EXPECT_EQ(text("Width"), "20");
    EXPECT_EQ(text("Height"), "20");
    choose("9", "12");
    press([&] { choice().open_size(); });
    ASSERT_EQ(host.current_name(), "Niveau_X9x12");
    EXPECT_EQ(settings.get_text("last_grid_size"), "9x12");
    open("Size_choice");
    EXPECT_EQ(text("Width"), "9");
    EXPECT_EQ(text("Height"), "12");

    // A remembered size that names no grid is forgotten in favour of the first offer.
    for (const char* stored : {"", "40", "8x8", "1x1", "twelve"}) {
        // Each value is written over the last and the screen reopened, as the fields are filled on
        // opening. "40" and "1x1" are out of range, and "8x8" is refused although an 8 by 8 grid
        // exists, so a square is not remembered in that form.
        settings.set_text("last_grid_size", stored);
        open("Size_choice");
        EXPECT_EQ(text("Width"), "20") << stored;
        EXPECT_EQ(text("Height"), "20") << stored;
    }
}

struct OpenCase {
    const char* name;
    std::string width;   // typed into the fields, then checked
    std::string height;
    std::string opens;   // the screen loaded; "Size_choice": none, with the range message
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class SizeChoiceOpen : public SizeChoice, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SizeChoiceOpen, OpensTheKeypadScreenOfTheGridOrSaysWhyNot) {
    const OpenCase& c = GetParam();
    choose(c.width, c.height);
    // The count of layouts shown so far tells a refusal that stays put from one that reloads the
    // same screen, which the name alone would not reveal.
    const std::size_t loads = layouts.shown().size();
    press([&] { choice().open_size(); });
    EXPECT_EQ(host.current_name(), c.opens);
    if (c.opens == "Size_choice") {
        EXPECT_EQ(layouts.shown().size(), loads);
        EXPECT_EQ(text("Texte_avertissement"), size_range_message);
        EXPECT_FALSE(settings.has("last_grid_size"));
        // Leaves before keypad() is called, which would fail the test while the size choice is
        // still showing.
        return;
    }
    const KeypadSize size = keypad().size();
    EXPECT_EQ(size.screen_name(), c.opens);
    EXPECT_EQ(settings.get_text("last_grid_size"), size.size_text());
}

// The check cleans what was typed before the size is read: "2a0" becomes 20, "123" keeps its first
// two digits, "08" opens the 8 by 8 screen, and "-5" with "+5" gives 5 by 5. Equal sides lead to a
// square's screen, with a single number in its name or, for 15, "SampleScene".
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeChoiceOpen,
    ::testing::Values(OpenCase{"Square8OpensItsOwnScreen", "8", "8", "Niveau_X8"},
                      OpenCase{"Square15OpensSampleScene", "15", "15", "SampleScene"},
                      OpenCase{"Square12", "12", "12", "Niveau_X12"},
                      OpenCase{"Square2", "2", "2", "Niveau_X2"},
                      OpenCase{"Square30", "30", "30", "Niveau_X30"},
                      OpenCase{"Rectangle", "20", "30", "Niveau_X20x30"},
                      OpenCase{"RectangleOfASquaresSide", "8", "10", "Niveau_X8x10"},
                      OpenCase{"LeadingZero", "08", "08", "Niveau_X8"},
                      OpenCase{"TypedLettersGo", "2a0", "x3", "Niveau_X20x3"},
                      OpenCase{"ThirdDigitGoes", "123", "5", "Niveau_X12x5"},
                      OpenCase{"WidthOne", "1", "5", "Size_choice"},
                      OpenCase{"HeightZero", "5", "0", "Size_choice"},
                      OpenCase{"Width31", "31", "5", "Size_choice"},
                      OpenCase{"EmptyHeight", "5", "", "Size_choice"},
                      OpenCase{"SignsGo", "-5", "+5", "Niveau_X5"}),
    [](const auto& test) { return std::string(test.param.name); });

// The range is said while typing, as soon as no more digits can bring the side into it, and
// goes once both sides are in range again.
TEST_F(SizeChoice, SaysTwoToThirtyAsSoonAsAFieldCannotBecomeASide) {
    struct Typed {
        const char* field;
        const char* text;
        bool said;
    };
    // The order matters, because each entry leaves its text for the next. "3" passes since it can
    // become 30, "31" does not, and "1" can still become 10 to 19. The width is 30 throughout the
    // height entries, so there the message depends on the height alone.
    const Typed typing[] = {
        {"Width", "3", false},  {"Width", "31", true},  {"Width", "3", false},  {"Width", "30", false},
        {"Height", "1", false}, {"Height", "01", true}, {"Height", "0", true},  {"Height", "", true},
        {"Height", "9", false}, {"Width", "99", true},  {"Width", "12", false},
    };
    for (const Typed& typed : typing) {
        ui.set_text(typed.field, typed.text);
        press([&] { choice().check_size_field(typed.field); });
        EXPECT_EQ(text("Texte_avertissement"), typed.said ? std::string(size_range_message) : std::string())
            << typed.field << " \"" << typed.text << "\"";
    }
}

struct StepCase {
    const char* name;
    std::string before;
    std::int32_t step;
    std::string after;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class SizeChoiceStep : public SizeChoice, public ::testing::WithParamInterface<StepCase> {};

// The warning is put up by hand so that its removal can be seen. Width and height are stepped one
// after the other to show that each step leaves the other field alone.
TEST_P(SizeChoiceStep, StepsStayWithinTwoToThirty) {
    const StepCase& c = GetParam();
    ui.set_text("Width", c.before);
    ui.set_text("Height", c.before);
    ui.set_text("Texte_avertissement", size_range_message);
    press([&] { choice().change_width(c.step); });
    EXPECT_EQ(text("Width"), c.after);
    EXPECT_EQ(text("Height"), c.before) << "the other field stays";
    press([&] { choice().change_height(c.step); });
    EXPECT_EQ(text("Height"), c.after);
    EXPECT_EQ(text("Texte_avertissement"), "");
}

// An empty field counts as 20, so one step up gives 21. Results are brought into 2 to 30: 45 + 1
// ends at 30 and 0 - 1 at 2. 20 + INT32_MAX does not fit in 32 bits and must still end at 30, not
// wrap to a negative value and land on 2.
INSTANTIATE_TEST_SUITE_P(
    Steps, SizeChoiceStep,
    ::testing::Values(StepCase{"Up", "20", 1, "21"}, StepCase{"Down", "20", -1, "19"},
                      StepCase{"UpAtThirty", "30", 1, "30"}, StepCase{"DownAtTwo", "2", -1, "2"},
                      StepCase{"EmptyStartsFromTwenty", "", 1, "21"}, StepCase{"BeyondComesBack", "45", 1, "30"},
                      StepCase{"BelowComesBack", "1", 1, "2"}, StepCase{"ZeroDownComesBack", "0", -1, "2"},
                      StepCase{"HugeStepUp", "20", INT32_MAX, "30"}, StepCase{"HugeStepDown", "20", INT32_MIN, "2"}),
    [](const auto& test) { return std::string(test.param.name); });

// The screen is opened again because the one from SetUp was loaded with the full layout. Stepping,
// checking and opening must all cope with the absent width field and warning label, and no keypad
// may open.
TEST_F(SizeChoice, ALayoutWithoutItsFieldsOpensNothing) {
    layouts.omitted = {"Width", "Texte_avertissement"};
    open("Size_choice");
    press([&] { choice().change_width(1); });
    press([&] { choice().check_size_field("Width"); });
    press([&] { choice().open_size(); });
    EXPECT_EQ(host.current_name(), "Size_choice");
}

}  // namespace
}  // namespace nonogram::screens::testing
