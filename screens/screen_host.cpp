// Screen switching shared by the app and the in-memory test platform.
#include "screens/screen_host.h"

#include "screens/search_runner.h"

namespace nonogram::screens {

ScreenHost::ScreenHost(LayoutShower& layouts, Ui& ui, Settings& settings, Input& input, System& system,
                       const AssetReader& assets, ScreenFactory factory)
    : layouts_(layouts),
      own_search_(std::make_unique<ImmediateSearchRunner>()),
      own_pictures_(std::make_unique<NoPictureReader>()),
      read_strips_(std::make_unique<ReadStrips>()),
      services_{ui, settings, *this, input, system, assets, *own_search_, *own_pictures_, *read_strips_},
      factory_(std::move(factory)) {}

ScreenHost::ScreenHost(LayoutShower& layouts, Ui& ui, Settings& settings, Input& input, System& system,
                       const AssetReader& assets, ScreenFactory factory, SearchRunner& search)
    : layouts_(layouts),
      own_pictures_(std::make_unique<NoPictureReader>()),
      read_strips_(std::make_unique<ReadStrips>()),
      services_{ui, settings, *this, input, system, assets, search, *own_pictures_, *read_strips_},
      factory_(std::move(factory)) {}

ScreenHost::ScreenHost(LayoutShower& layouts, Ui& ui, Settings& settings, Input& input, System& system,
                       const AssetReader& assets, ScreenFactory factory, SearchRunner& search, PictureReader& pictures)
    : layouts_(layouts),
      read_strips_(std::make_unique<ReadStrips>()),
      services_{ui, settings, *this, input, system, assets, search, pictures, *read_strips_},
      factory_(std::move(factory)) {}

ScreenHost::~ScreenHost() = default;

void ScreenHost::load_screen(std::string_view screen_name) { pending_ = std::string(screen_name); }

void ScreenHost::start(std::string_view screen_name) {
    load_screen(screen_name);
    settle();
}

void ScreenHost::frame() {
    if (current_) current_->frame_step();
    settle();
}

void ScreenHost::settle() {
    // Creation steps may chain loads (the menu sends a first-time user on to the tutorial); a
    // bound keeps two screens that load each other from hanging the app.
    for (int loads = 0; pending_ && loads < 16; ++loads) {
        const std::string name = std::move(*pending_);
        pending_.reset();
        std::unique_ptr<Screen> next = factory_(name, services_);
        if (!next) continue;  // an unknown screen name leaves the current screen in place
        current_.reset();     // the old screen object goes before the new layout is shown
        if (!layouts_.show_layout(name)) {
            current_name_.clear();
            continue;
        }
        current_ = std::move(next);
        current_name_ = name;
        current_->creation_step();
    }
    pending_.reset();
}

}  // namespace nonogram::screens
