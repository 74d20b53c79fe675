// A push button of the app: filled, rounded, its label shrunk to fit.
import QtQuick
import QtQuick.Controls.Basic

Button {
    id: button

    property color face: Theme.accent
    property color ink: Theme.accentInk
    property color border: face
    property real radius: 8
    property real fontSize: 16

    font.pixelSize: fontSize
    focusPolicy: Qt.NoFocus
    padding: 4

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.enabled ? button.ink : Theme.disabledInk
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: 8
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: button.radius
        color: !button.enabled ? Theme.disabledFace : button.down ? Qt.darker(button.face, 1.18) : button.face
        border.width: 1
        border.color: button.enabled ? button.border : Theme.disabledFace
    }
}
