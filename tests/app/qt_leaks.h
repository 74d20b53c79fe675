// Qt 6.4's own file dialog never frees the helper it makes when first opened: not the app's leak.
// A test that opens the dialog holds a LeaksOfQtIgnored while it does.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace nonogram::app::testing {

#if defined(__SANITIZE_ADDRESS__)
// While one lives, what this thread allocates is never reported as leaked.
struct LeaksOfQtIgnored {
    LeaksOfQtIgnored() { __lsan_disable(); }
    ~LeaksOfQtIgnored() { __lsan_enable(); }
    LeaksOfQtIgnored(const LeaksOfQtIgnored&) = delete;
    LeaksOfQtIgnored& operator=(const LeaksOfQtIgnored&) = delete;
};
#else
struct LeaksOfQtIgnored {
    LeaksOfQtIgnored() {}  // NOLINT(modernize-use-equals-default): a const guard needs a constructor
};
#endif

}  // namespace nonogram::app::testing
