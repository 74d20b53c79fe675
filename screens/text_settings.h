// A settings store over any durable store of texts by key: integers kept as decimal text, and a
// write that does not reach the durable store kept in memory for the rest of the run.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "screens/platform.h"

namespace nonogram::screens {

/// The part of a settings store that each platform provides: texts by key, durable across runs.
class TextStore {
public:
    virtual ~TextStore() = default;
    /// The text under `key`; nothing when there is none or the store cannot be read.
    [[nodiscard]] virtual std::optional<std::string> read(std::string_view key) const = 0;
    /// Stores `value` under `key` (nothing: removes the key); false when it did not become durable.
    virtual bool write(std::string_view key, const std::optional<std::string>& value) = 0;
};

/// Reads a stored integer: decimal digits with an optional sign, spaces around allowed, within
/// 32 bits ("1", " 2 ", "-3"); nothing for any other text.
[[nodiscard]] std::optional<std::int32_t> parse_stored_int(std::string_view text);

/// Settings over a `TextStore`. A write the store refuses answers false and is kept in memory, so
/// the run still goes on as if it had been stored (a finished tutorial lets the menu be used)
/// while the screen can say that it was not saved; the next run sees what the store holds.
class TextSettings final : public Settings {
public:
    /// `store` must outlive this object.
    explicit TextSettings(TextStore& store) : store_(store) {}

    [[nodiscard]] bool has(std::string_view key) const override;
    [[nodiscard]] std::optional<std::int32_t> get_int(std::string_view key) const override;
    [[nodiscard]] std::optional<std::string> get_text(std::string_view key) const override;
    bool set_int(std::string_view key, std::int32_t value) override;
    bool set_text(std::string_view key, std::string_view value) override;
    bool remove(std::string_view key) override;

private:
    [[nodiscard]] std::optional<std::string> value_of(std::string_view key) const;
    bool store(std::string_view key, std::optional<std::string> value);

    TextStore& store_;
    /// Changes that did not become durable, by key: the value, or nothing for a removed key.
    std::map<std::string, std::optional<std::string>, std::less<>> unsaved_;
};

}  // namespace nonogram::screens
