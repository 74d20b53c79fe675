// Ui over a QML item tree.
#include "app/quick_ui.h"

#include <QColor>
#include <QImage>
#include <QMetaObject>
#include <QVariant>

#include "reading/image.h"
#include "screens/clue_notation.h"
#include "screens/colour_clues.h"
#include "screens/layout_names.h"

namespace nonogram::app {
namespace {

// Gives the screens access by name to the properties of live QML items. Indexing walks the item
// tree and fills a hash of guarded pointers, and the readers and writers go through one lookup in
// it. A name that is unknown, or whose item has been destroyed, makes a write do nothing and a
// read return no value, so callers need not check first.
QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void QuickUi::index(QQuickItem* root) {
    items_.clear();
    if (root != nullptr) add_tree(root);
}

void QuickUi::add_tree(QQuickItem* item) {
    const QString name = item->objectName();
    // Insert would replace an earlier entry, so the check is what lets the first item met keep the
    // name.
    if (!name.isEmpty() && !items_.contains(name)) items_.insert(name, item);
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) add_tree(child);
}

QQuickItem* QuickUi::item(std::string_view name) const {
    auto it = items_.constFind(to_qstring(name));
    // The QPointer turns null when its item is destroyed, so a stale entry reads the same as a
    // missing one.
    return it == items_.cend() ? nullptr : it->data();
}

bool QuickUi::exists(std::string_view name) const { return item(name) != nullptr; }

std::optional<std::string> QuickUi::text(std::string_view name) const {
    QQuickItem* found = item(name);
    if (found == nullptr) return std::nullopt;
    const QVariant value = found->property("text");
    // An item without a `text` property gives an invalid QVariant, which keeps "has no text" apart
    // from an empty text.
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

void QuickUi::set_text(std::string_view name, std::string_view text) {
    QQuickItem* found = item(name);
    if (found == nullptr) return;
    // A label above the grid shows its text stacked, one block a line: handed over with the text.
    if (screens::is_column_label_name(name))
        found->setProperty("stacked", to_qstring(screens::stacked_clue_text(text)));
    found->setProperty("text", to_qstring(text));
}

void QuickUi::set_color(std::string_view name, screens::Rgba8 color) {
    if (QQuickItem* found = item(name)) found->setProperty("color", QColor(color.r, color.g, color.b, color.a));
}

void QuickUi::set_outline(std::string_view name, screens::Rgba8 color) {
    QQuickItem* found = item(name);
    if (found == nullptr) return;
    const QColor outline(color.r, color.g, color.b, color.a);
    // Rectangle's border is a grouped property: an object of its own. A clue label has a colour
    // property of its own for the mark it draws.
    if (auto* border = found->property("border").value<QObject*>()) {
        border->setProperty("color", outline);
    } else if (found->property("outline").isValid()) {
        found->setProperty("outline", outline);
    }
}

void QuickUi::set_number_colors(std::string_view name, std::span<const screens::Rgba8> colors) {
    QQuickItem* found = item(name);
    if (found == nullptr) return;
    const std::string text = found->property("text").toString().toStdString();
    const std::string shown = screens::is_column_label_name(name) ? screens::stacked_clue_text(text) : text;
    QString markup = colors.empty() ? QString() : to_qstring(screens::number_markup(shown, colors));
    markup.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // A clue label draws the markup in place of its text; a plain text item (the focus bar's)
    // shows it as its text, which no screen reads back from a colour grid.
    if (found->property("numberMarkup").isValid()) {
        found->setProperty("numberMarkup", markup);
    } else if (!colors.empty()) {
        found->setProperty("textFormat", 4);  // Text.StyledText
        found->setProperty("text", markup);
    }
}

void QuickUi::set_picture(std::string_view name, const reading::GreyImage& picture) {
    QQuickItem* found = item(name);
    if (found == nullptr || !found->property("picture").isValid()) return;
    QImage image(picture.width, picture.height, QImage::Format_Grayscale8);
    for (std::int32_t y = 0; y < picture.height; ++y) {
        auto* line = image.scanLine(y);
        for (std::int32_t x = 0; x < picture.width; ++x) line[x] = picture.at(x, y);
    }
    found->setProperty("picture", image);
}

void QuickUi::set_interactive(std::string_view name, bool interactive) {
    if (QQuickItem* found = item(name)) found->setEnabled(interactive);
}

void QuickUi::set_visible(std::string_view name, bool visible) {
    if (QQuickItem* found = item(name)) found->setVisible(visible);
}

void QuickUi::activate_field(std::string_view name) {
    QQuickItem* found = item(name);
    if (found == nullptr) return;
    found->forceActiveFocus(Qt::OtherFocusReason);
    // Text fields have selectAll(); other items simply take the focus.
    if (found->metaObject()->indexOfMethod("selectAll()") >= 0) QMetaObject::invokeMethod(found, "selectAll");
}

}  // namespace nonogram::app
