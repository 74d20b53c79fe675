// The warning label of a solver screen, "Texte_avertissement": one line in the screen's column,
// its font smaller for a long message (where a picture went) so that it is read whole.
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
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: 11 * u
    elide: Text.ElideRight
}
