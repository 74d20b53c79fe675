// "Read strip": the strip of the picture the focused line was read from, framed, which the
// screens show while the line has one (`Ui::set_picture`), to be compared with its clue.
import QtQuick
import Nonogram

GreyPicture {
    id: strip

    required property real u
    // The frame's: every image the screens name has a colour.
    property color color: Theme.surface

    visible: false
    margin: 3 * u

    Rectangle {
        z: -1
        anchors.fill: parent
        color: strip.color
        border.color: Theme.panelBorder
        radius: 4 * strip.u
    }
}
