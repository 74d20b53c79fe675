// The printed grid of the last solve, "Resultats", with a hint in its place until there is one.
import QtQuick

Rectangle {
    id: panel

    required property real u
    property alias hint: hint.text
    // Of the printed grid, at scale 1; it shrinks to fit the panel.
    property real fontSize: 15

    radius: 8 * u
    // A large grid in a small panel shrinks to a texture rather than draw over the buttons
    // around it.
    clip: true
    color: Theme.surface
    border.color: Theme.panelBorder

    Text {
        id: results
        objectName: "Resultats"
        anchors.fill: parent
        anchors.margins: 6 * panel.u
        text: ""
        color: Theme.ink
        font.family: Theme.monospace
        font.pixelSize: panel.fontSize * panel.u
        fontSizeMode: Text.Fit
        minimumPixelSize: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Text {
        id: hint
        anchors.fill: parent
        anchors.margins: 8 * panel.u
        visible: results.text.length === 0
        color: Theme.muted
        font.pixelSize: 14 * panel.u
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: 6
    }
}
