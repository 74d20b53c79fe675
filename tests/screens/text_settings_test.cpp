// Settings over a store of texts: integers as text, and writes the store refuses kept for the run.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "screens/text_settings.h"

namespace nonogram::screens::testing {
namespace {

// Checks settings that keep integers as decimal text in a string store and that go on working when
// the store refuses a write. The fake store exposes its map, so a test can look behind the
// settings or change an entry without them, and clearing its flag makes every write fail. What a
// refused write leaves behind belongs to the settings object, not to the store, so a second object
// over the same store plays the part of the next run.
class FakeTextStore final : public TextStore {
public:
    [[nodiscard]] std::optional<std::string> read(std::string_view key) const override {
        auto found = texts.find(std::string(key));
        if (found == texts.end()) return std::nullopt;
        return found->second;
    }
    bool write(std::string_view key, const std::optional<std::string>& value) override {
        // Refuses before touching the map, so a failed write or removal leaves the old entry in
        // place.
        if (!writable) return false;
        if (value) {
            texts[std::string(key)] = *value;
        } else {
            // Erasing an absent key changes nothing and still counts as a success.
            texts.erase(std::string(key));
        }
        return true;
    }
    std::map<std::string, std::string> texts;
    bool writable = true;
};

TEST(ParseStoredInt, ReadsDecimalTextWithinThirtyTwoBits) {
    // Spaces around the number and one sign are accepted, but nothing may stand inside it. The
    // minimum is spelled -2147483647 - 1 because the minus applies after the literal, and
    // 2147483648 does not fit in 32 bits.
    const std::map<std::string, std::optional<std::int32_t>> cases{
        {"1", 1},           {" 2 ", 2},        {"-3", -3},     {"+4", 4},   {"0", 0},
        {"2147483647", 2147483647},            {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},          {"", std::nullopt}, {" ", std::nullopt}, {"1.5", std::nullopt},
        {"1a", std::nullopt}, {"0x10", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt},
        {"+", std::nullopt},  {"1 2", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_stored_int(text), expected) << '"' << text << '"';
}

TEST(TextSettings, KeepsIntegersAsDecimalTextAndTextsAsTheyAre) {
    FakeTextStore store;
    TextSettings settings(store);
    EXPECT_TRUE(settings.set_int("Demo", 1));
    EXPECT_TRUE(settings.set_text("Saugarde_X8", std::string(64, '5')));
    EXPECT_EQ(store.texts.at("Demo"), "1");
    EXPECT_EQ(settings.get_int("Demo"), 1);
    EXPECT_EQ(settings.get_text("Demo"), "1");
    EXPECT_EQ(settings.get_text("Saugarde_X8"), std::string(64, '5'));
    EXPECT_EQ(settings.get_int("Saugarde_X8"), std::nullopt);  // too large for 32 bits
    // Changed directly in the store: the key exists, yet its text is no integer, so has and
    // get_int disagree.
    store.texts["Demo"] = "yes";
    EXPECT_TRUE(settings.has("Demo"));
    EXPECT_EQ(settings.get_int("Demo"), std::nullopt);
    EXPECT_TRUE(settings.remove("Demo"));
    EXPECT_FALSE(settings.has("Demo"));
    EXPECT_TRUE(settings.remove("Demo"));  // removing an absent key is no failure
    EXPECT_FALSE(settings.set_int("", 1));  // no store is asked about the empty key
    EXPECT_FALSE(settings.has(""));
}

TEST(TextSettings, AWriteTheStoreRefusesHoldsForTheRunAndLeavesTheStoreAsItWas) {
    FakeTextStore store;
    store.texts = {{"Saugarde_X8", "old"}, {"Saugarde_X15", "kept"}};
    TextSettings settings(store);
    store.writable = false;

    EXPECT_FALSE(settings.set_text("Saugarde_X8", "new"));
    EXPECT_FALSE(settings.set_int("Demo", 1));
    EXPECT_FALSE(settings.remove("Saugarde_X15"));
    EXPECT_EQ(settings.get_text("Saugarde_X8"), "new");
    EXPECT_EQ(settings.get_int("Demo"), 1);
    EXPECT_FALSE(settings.has("Saugarde_X15"));
    EXPECT_EQ(store.texts, (std::map<std::string, std::string>{{"Saugarde_X8", "old"}, {"Saugarde_X15", "kept"}}));

    // Once the store takes writes again, a later write of a key replaces what was kept for it.
    store.writable = true;
    EXPECT_TRUE(settings.set_text("Saugarde_X8", "newer"));
    EXPECT_EQ(store.texts.at("Saugarde_X8"), "newer");
    // Were "new" or "newer" still kept in the settings, it would hide this direct change.
    store.texts["Saugarde_X8"] = "changed elsewhere";
    EXPECT_EQ(settings.get_text("Saugarde_X8"), "changed elsewhere");
    EXPECT_FALSE(settings.has("Saugarde_X15"));  // still the removal kept for the run

    TextSettings next_run(store);
    EXPECT_EQ(next_run.get_text("Saugarde_X15"), "kept");
    EXPECT_FALSE(next_run.has("Demo"));
}

}  // namespace
}  // namespace nonogram::screens::testing
