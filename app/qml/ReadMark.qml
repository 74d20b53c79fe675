// The mark of a clue label whose line a picture was read with doubt: a tint and an outline of
// the colour the screens give the label (`Ui::set_outline`); nothing while it is transparent.
import QtQuick

Rectangle {
    required property color mark

    visible: mark.a > 0
    color: Qt.rgba(mark.r, mark.g, mark.b, 0.16)
    border.color: mark
    border.width: 2
    radius: 3
}
