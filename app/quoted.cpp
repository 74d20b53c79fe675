// Quoting of names in messages.
#include "app/quoted.h"

#include <QChar>
#include <QStringView>

namespace nonogram::app {

QString quoted(const QString& name) {
    QString out = QStringLiteral("\"");
    out.reserve(name.size() + 2);
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t code = name[i].unicode();
        // A surrogate pair is one character; a lone surrogate is escaped as what it is.
        if (QChar::isHighSurrogate(code) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        switch (code) {
        case U'"': out += QStringLiteral("\\\""); continue;
        case U'\\': out += QStringLiteral("\\\\"); continue;
        case U'\n': out += QStringLiteral("\\n"); continue;
        case U'\r': out += QStringLiteral("\\r"); continue;
        case U'\t': out += QStringLiteral("\\t"); continue;
        default: break;
        }
        const QChar::Category category = QChar::category(code);
        const bool breaks_lines = category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        if (QChar::isPrint(code) && !breaks_lines) {  // control, format, surrogate, private and unassigned are not
            out += QString::fromUcs4(&code, 1);
        } else if (code < 0x100) {
            out += QStringLiteral("\\x%1").arg(static_cast<uint>(code), 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u{%1}").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0'));
        }
    }
    out += QLatin1Char('"');
    return out;
}

}  // namespace nonogram::app
