// The printed grid of the last solve, "Resultats", with a hint in its place until there is one.
// The digits take the largest font the panel holds (geometry.mjs); where that is too small to
// read, what the cells count stands in their place.
import QtQuick
import "geometry.mjs" as Geometry

Rectangle {
    id: panel

    required property real u
    property alias hint: hint.text
    // The printed grid's largest font, at scale 1.
    property real fontSize: 15

    // The printed lines, and the font of their digits in the room inside the margins.
    readonly property var lines: results.text.length > 0 ? results.text.replace(/\n$/, "").split("\n") : []
    readonly property int printedFont: Math.floor(Geometry.printedFontFor(width - 12 * u, height - 12 * u,
                                                                          lines.length > 0 ? lines[0].length : 1,
                                                                          lines.length, fontSize * u))
    readonly property bool readable: printedFont >= Geometry.readablePrint

    radius: 8 * u
    clip: true
    color: Theme.surface
    border.color: Theme.panelBorder

    Text {
        id: results
        objectName: "Resultats"
        anchors.fill: parent
        anchors.margins: 6 * panel.u
        visible: panel.readable
        text: ""
        color: Theme.ink
        font.family: Theme.monospace
        font.pixelSize: panel.printedFont
        lineHeight: panel.printedFont * Geometry.printedLine
        lineHeightMode: Text.FixedHeight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Text {
        objectName: "Results summary"
        anchors.fill: parent
        anchors.margins: 8 * panel.u
        visible: results.text.length > 0 && !panel.readable
        text: Geometry.printedSummary(results.text)
        color: Theme.ink
        font.pixelSize: 14 * panel.u
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: 8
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
