// Runs one screen at a time: creates it when its screen is loaded, runs its creation and frame
// steps, and applies a requested load only after the operation that asked for it has returned.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "screens/picture_lines.h"
#include "screens/picture_reader.h"
#include "screens/screen.h"

namespace nonogram::screens {

class ScreenHost final : public Navigator {
public:
    /// All references must outlive the host. Searches run at once, inside the operation that
    /// starts them, on an `ImmediateSearchRunner` of the host's own.
    ScreenHost(LayoutShower& layouts, Ui& ui, Settings& settings, Input& input, System& system,
               const AssetReader& assets, ScreenFactory factory);
    /// The same with searches run by `search`, which must outlive the host; pictures are not read
    /// (`NoPictureReader`).
    ScreenHost(LayoutShower& layouts, Ui& ui, Settings& settings, Input& input, System& system,
               const AssetReader& assets, ScreenFactory factory, SearchRunner& search);
    /// The same with pictures read by `pictures`, which must outlive the host.
    ScreenHost(LayoutShower& layouts, Ui& ui, Settings& settings, Input& input, System& system,
               const AssetReader& assets, ScreenFactory factory, SearchRunner& search, PictureReader& pictures);
    ~ScreenHost() override;
    ScreenHost(const ScreenHost&) = delete;
    ScreenHost& operator=(const ScreenHost&) = delete;

    /// Queues a load; it takes effect when the running operation returns.
    void load_screen(std::string_view screen_name) override;

    /// Loads the first screen and applies whatever its creation step asks for.
    void start(std::string_view screen_name);

    /// Runs one operation of the current screen, then applies the load it requested, if any.
    template <typename Operation>
    void run(Operation&& operation) {
        operation();
        settle();
    }

    /// Runs the current screen's frame step, then applies the load it requested, if any.
    void frame();

    [[nodiscard]] Screen* current() const { return current_.get(); }
    [[nodiscard]] const std::string& current_name() const { return current_name_; }

    /// Applies queued loads until none is left (a creation step may queue another one).
    void settle();

private:
    LayoutShower& layouts_;
    std::unique_ptr<SearchRunner> own_search_;     // when none is given
    std::unique_ptr<PictureReader> own_pictures_;  // when none is given
    std::unique_ptr<ReadStrips> read_strips_;
    ScreenServices services_;
    ScreenFactory factory_;
    std::unique_ptr<Screen> current_;
    std::string current_name_;
    std::optional<std::string> pending_;
};

}  // namespace nonogram::screens
