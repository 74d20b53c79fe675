// Painting a picture the screens hand over.
#include "app/grey_picture_item.h"

#include <QPainter>

#include <algorithm>

namespace nonogram::app {

// Holds a picture and a margin whose setters only schedule a repaint, while painting works out the
// placement afresh from the item's current size.
GreyPictureItem::GreyPictureItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void GreyPictureItem::set_picture(const QImage& picture) {
    picture_ = picture;
    setImplicitSize(picture_.width(), picture_.height());
    update();
    emit pictureChanged();
}

void GreyPictureItem::set_margin(qreal margin) {
    // The margin starts at 0, and this relative comparison treats 0 as equal only to 0, so any
    // non-zero first value counts as a change.
    if (qFuzzyCompare(margin, margin_)) return;
    margin_ = margin;
    update();
    emit marginChanged();
}

qreal GreyPictureItem::aspect() const {
    return picture_.isNull() || picture_.height() == 0 ? 1.0 : qreal(picture_.width()) / picture_.height();
}

void GreyPictureItem::paint(QPainter* painter) {
    const qreal room_width = width() - 2 * margin_;
    const qreal room_height = height() - 2 * margin_;
    if (picture_.isNull() || room_width <= 0 || room_height <= 0) return;
    // A 100x20 picture in a 300x100 item with margin 10 has ratios 2.8 and 4, so it is drawn
    // 280x56 at (10, 22).
    const qreal scale = std::min({room_width / picture_.width(), room_height / picture_.height(), 4.0});
    const QSizeF shown(picture_.width() * scale, picture_.height() * scale);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, picture_);
}

}  // namespace nonogram::app
