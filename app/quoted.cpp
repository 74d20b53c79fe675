// Quoting of names in messages, by the rule every front end and tool shares.
#include "app/quoted.h"

#include "engine/shown_name.h"

namespace nonogram::app {

QString quoted(const QString& name) { return QString::fromStdString(double_quoted_name(name.toStdString())); }

}  // namespace nonogram::app
