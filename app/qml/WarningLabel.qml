// The warning label of a solver screen, "Texte_avertissement": one line in the screen's column.
import QtQuick
import QtQuick.Layouts

Text {
    required property real u

    objectName: "Texte_avertissement"
    Layout.preferredHeight: 26 * u
    text: ""
    color: Theme.warning
    font.pixelSize: 17 * u
    font.bold: true
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
}
