// The small platform interfaces the screens are written against. Qt implements them in app/;
// tests use the in-memory ones of tests/support/memory_platform.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nonogram::reading {
struct GreyImage;
}

namespace nonogram::screens {

/// A colour as 8-bit red, green, blue and alpha; the UI takes each channel as byte / 255.
struct Rgba8 {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba8&) const = default;
};

/// The UI objects of the current screen, found by their exact names. Every operation on a name
/// that the layout does not have is ignored (reads give nothing): a missing object never crashes.
class Ui {
public:
    virtual ~Ui() = default;
    [[nodiscard]] virtual bool exists(std::string_view name) const = 0;
    /// Text of a label or input field.
    [[nodiscard]] virtual std::optional<std::string> text(std::string_view name) const = 0;
    /// A label above the grid (`is_column_label_name`) shows the text stacked: the platform hands
    /// it `stacked_clue_text(text)` with the text.
    virtual void set_text(std::string_view name, std::string_view text) = 0;
    /// Colour of an image.
    virtual void set_color(std::string_view name, Rgba8 color) = 0;
    /// Colour of the outline drawn just inside an image's or a clue label's edge; a transparent
    /// colour draws none. A platform that cannot outline them ignores it.
    virtual void set_outline(std::string_view name, Rgba8 color) {
        (void)name;
        (void)color;
    }
    /// The colours of the numbers of a clue label of a colour grid, one a block in order: the label
    /// draws each block's number in its colour and leaves out the colour letters of its text
    /// (screens/colour_clues.h). An empty list: the text as it is. A platform that cannot colour
    /// numbers ignores it.
    virtual void set_number_colors(std::string_view name, std::span<const Rgba8> colors) {
        (void)name;
        (void)colors;
    }
    /// Shows `picture` (8-bit grey, 0 black) in the image `name`, in place of what it showed, scaled
    /// to the image's room. A platform that cannot show pictures ignores it.
    virtual void set_picture(std::string_view name, const reading::GreyImage& picture) {
        (void)name;
        (void)picture;
    }
    /// Whether a button can be pressed.
    virtual void set_interactive(std::string_view name, bool interactive) = 0;
    virtual void set_visible(std::string_view name, bool visible) = 0;
    /// Selects an input field and activates it for typing.
    virtual void activate_field(std::string_view name) = 0;
};

/// A persistent store of integers and texts. Writes reach the disk before they return; false
/// when the value could not be stored.
class Settings {
public:
    virtual ~Settings() = default;
    [[nodiscard]] virtual bool has(std::string_view key) const = 0;
    [[nodiscard]] virtual std::optional<std::int32_t> get_int(std::string_view key) const = 0;
    [[nodiscard]] virtual std::optional<std::string> get_text(std::string_view key) const = 0;
    virtual bool set_int(std::string_view key, std::int32_t value) = 0;
    virtual bool set_text(std::string_view key, std::string_view value) = 0;
    virtual bool remove(std::string_view key) = 0;
};

/// Loads a screen by name in place of the current one, once the running operation has returned.
class Navigator {
public:
    virtual ~Navigator() = default;
    virtual void load_screen(std::string_view screen_name) = 0;
};

/// Keys and named input buttons held down in the current frame.
class Input {
public:
    virtual ~Input() = default;
    /// Escape, or the Back key of a phone.
    [[nodiscard]] virtual bool escape_held() const = 0;
    [[nodiscard]] virtual bool button_held(std::string_view button_name) const = 0;
};

enum class PlatformId { Android, MacOS, IOS, Other };

/// How a file the app made reached the user.
enum class FileOffer {
    Written,     ///< written into a folder; `detail` is its path
    Shared,      ///< handed to the system's share sheet; `detail` is its name
    Downloaded,  ///< handed to the browser as a download; `detail` is its name
    Failed,      ///< it went nowhere; `detail` says why
};

struct FileOfferOutcome {
    FileOffer how = FileOffer::Failed;
    std::string detail;
};

class System {
public:
    virtual ~System() = default;
    [[nodiscard]] virtual PlatformId platform() const = 0;
    virtual void open_url(std::string_view address) = 0;
    virtual void quit() = 0;
    /// Hands the user a file the app made (the picture of a grid) as the platform does: written
    /// into a folder, shared, or downloaded. `file_name` is a plain name ("nonogram-20x20.png"),
    /// `media_type` its type ("image/png").
    virtual FileOfferOutcome offer_file(std::string_view file_name, std::string_view media_type,
                                        std::span<const std::uint8_t> bytes) = 0;
    /// A build without colour grids (NONOGRAM_BLACK_AND_WHITE: the web app's first download) met
    /// one: the platform loads the build that has them and runs `operation` with `argument` again
    /// there, on the screen `screen_name`, or says why it could not. Every other build has colour
    /// grids and never calls it.
    virtual void load_colour_grids(std::string_view screen_name, std::string_view operation,
                                   std::string_view argument) {
        (void)screen_name;
        (void)operation;
        (void)argument;
    }
};

}  // namespace nonogram::screens
