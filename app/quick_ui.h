// The Ui of the shown screen: its QML items found by objectName, Repeater delegates included.
#pragma once

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include "screens/platform.h"

namespace nonogram::app {

/// Reads and writes the named items of one screen's QML tree. The names are indexed once, when
/// the screen is shown: `QObject::findChild` misses items a Repeater creates, the item tree does
/// not.
class QuickUi final : public screens::Ui {
public:
    /// Indexes every named item under `root` (itself included); nullptr forgets every name.
    /// When two items share a name the first met in depth-first order wins.
    void index(QQuickItem* root);

    /// The item of that name, or nullptr (also once it has been destroyed).
    [[nodiscard]] QQuickItem* item(std::string_view name) const;
    [[nodiscard]] qsizetype size() const { return items_.size(); }

    [[nodiscard]] bool exists(std::string_view name) const override;
    [[nodiscard]] std::optional<std::string> text(std::string_view name) const override;
    void set_text(std::string_view name, std::string_view text) override;
    void set_color(std::string_view name, screens::Rgba8 color) override;
    /// The `border.color` of a Rectangle, or else the `outline` colour of an item that has one (a
    /// clue label); the layout draws either while it is not transparent.
    void set_outline(std::string_view name, screens::Rgba8 color) override;
    void set_number_colors(std::string_view name, std::span<const screens::Rgba8> colors) override;
    /// The `picture` (a QImage) of an item that has one (GreyPicture).
    void set_picture(std::string_view name, const reading::GreyImage& picture) override;
    void set_interactive(std::string_view name, bool interactive) override;
    void set_visible(std::string_view name, bool visible) override;
    void activate_field(std::string_view name) override;

private:
    void add_tree(QQuickItem* item);

    QHash<QString, QPointer<QQuickItem>> items_;
};

}  // namespace nonogram::app
