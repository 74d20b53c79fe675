// The app's own log category: every warning the app writes goes through it, as one line
// "nonogram-app: ...".
#pragma once

#include <QLoggingCategory>

namespace nonogram::app {

Q_DECLARE_LOGGING_CATEGORY(app_log)

}  // namespace nonogram::app
