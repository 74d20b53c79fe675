// In-memory implementations of the platform interfaces, for tests and fuzzing without a window.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screens/layout_names.h"
#include "screens/platform.h"
#include "screens/screen.h"

namespace nonogram::screens {

/// The colour the in-memory layouts give every image before a screen paints it.
inline constexpr Rgba8 layout_image_color{128, 128, 128, 255};

struct MemoryUiObject {
    UiObjectKind kind = UiObjectKind::Label;
    std::string text;
    Rgba8 color = layout_image_color;
    bool interactive = true;
    bool visible = true;
};

class MemoryUi final : public Ui {
public:
    [[nodiscard]] bool exists(std::string_view name) const override;
    [[nodiscard]] std::optional<std::string> text(std::string_view name) const override;
    void set_text(std::string_view name, std::string_view text) override;
    void set_color(std::string_view name, Rgba8 color) override;
    void set_interactive(std::string_view name, bool interactive) override;
    void set_visible(std::string_view name, bool visible) override;
    void activate_field(std::string_view name) override;

    /// Replaces every object by those of a layout.
    void reset(std::vector<UiObjectName> objects);
    /// The object of that name; nullptr when the layout lacks it.
    [[nodiscard]] const MemoryUiObject* find(std::string_view name) const;
    MemoryUiObject* find(std::string_view name);
    void remove(std::string_view name) { objects_.erase(std::string(name)); }
    [[nodiscard]] const std::string& active_field() const { return active_field_; }

private:
    std::map<std::string, MemoryUiObject, std::less<>> objects_;
    std::string active_field_;
};

/// Shows a screen's layout in a `MemoryUi`: its required objects, clue labels reading "0".
class MemoryLayouts final : public LayoutShower {
public:
    explicit MemoryLayouts(MemoryUi& ui) : ui_(ui) {}
    bool show_layout(std::string_view screen_name) override;
    /// Every layout shown so far, in order.
    [[nodiscard]] const std::vector<std::string>& shown() const { return shown_; }

    /// Object names left out of every layout shown from now on: a layout that lacks them.
    std::set<std::string, std::less<>> omitted;

private:
    MemoryUi& ui_;
    std::vector<std::string> shown_;
};

class MemorySettings final : public Settings {
public:
    [[nodiscard]] bool has(std::string_view key) const override;
    [[nodiscard]] std::optional<std::int32_t> get_int(std::string_view key) const override;
    [[nodiscard]] std::optional<std::string> get_text(std::string_view key) const override;
    bool set_int(std::string_view key, std::int32_t value) override;
    bool set_text(std::string_view key, std::string_view value) override;
    bool remove(std::string_view key) override;

    /// While false, every write fails and changes nothing (a store that cannot be written).
    bool writable = true;

private:
    struct Value {
        std::optional<std::int32_t> integer;
        std::optional<std::string> text;
    };
    std::map<std::string, Value, std::less<>> values_;
};

class MemoryInput final : public Input {
public:
    [[nodiscard]] bool escape_held() const override { return escape; }
    [[nodiscard]] bool button_held(std::string_view button_name) const override {
        return held_buttons.count(std::string(button_name)) != 0;
    }
    bool escape = false;
    std::set<std::string> held_buttons;
};

class MemorySystem final : public System {
public:
    [[nodiscard]] PlatformId platform() const override { return platform_id; }
    void open_url(std::string_view address) override { opened.emplace_back(address); }
    void quit() override { ++quit_requests; }
    /// Keeps the file in `offered` and answers `offer_answer`.
    FileOfferOutcome offer_file(std::string_view file_name, std::string_view media_type,
                                std::span<const std::uint8_t> bytes) override {
        offered.push_back({std::string(file_name), std::string(media_type), {bytes.begin(), bytes.end()}});
        return offer_answer;
    }

    struct OfferedFile {
        std::string name;
        std::string media_type;
        std::vector<std::uint8_t> bytes;
    };

    PlatformId platform_id = PlatformId::Other;
    std::vector<std::string> opened;
    int quit_requests = 0;
    std::vector<OfferedFile> offered;
    FileOfferOutcome offer_answer{FileOffer::Downloaded, "picture.png"};
};

}  // namespace nonogram::screens
