// A QML item that shows a picture the screens hand over (`Ui::set_picture`): the strip of a
// picture a clue was read from, scaled to the item's room.
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace nonogram::app {

/// Shows `picture` whole, scaled to fit the item within its margin and centred in it, with no more than four times
/// its own size (a small strip stays sharp enough to read); nothing while it is null. Its
/// implicit size is the picture's own.
class GreyPictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(GreyPicture)
    Q_PROPERTY(QImage picture READ picture WRITE set_picture NOTIFY pictureChanged)
    /// The picture's width over its height; 1 while there is none.
    Q_PROPERTY(qreal aspect READ aspect NOTIFY pictureChanged)
    /// Room left empty around the picture, in pixels.
    Q_PROPERTY(qreal margin READ margin WRITE set_margin NOTIFY marginChanged)

public:
    explicit GreyPictureItem(QQuickItem* parent = nullptr);

    [[nodiscard]] const QImage& picture() const { return picture_; }
    void set_picture(const QImage& picture);
    [[nodiscard]] qreal aspect() const;
    [[nodiscard]] qreal margin() const { return margin_; }
    void set_margin(qreal margin);

    void paint(QPainter* painter) override;

signals:
    void pictureChanged();
    void marginChanged();

private:
    QImage picture_;
    qreal margin_ = 0;
};

}  // namespace nonogram::app
