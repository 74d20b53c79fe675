// The bar across the top of a screen: the way back to the menu at the left and the screen's
// title in the middle. A screen adds buttons of its own as children, anchored to the right.
import QtQuick

Item {
    id: bar

    required property real u
    property alias title: title.text
    // The object name of the menu button, which the screen binds to its operation.
    property string menuName: "Menu"

    signal menuClicked()

    implicitHeight: 46 * u

    AppButton {
        objectName: bar.menuName
        text: qsTr("‹ Menu")
        width: 100 * bar.u
        height: bar.height
        fontSize: 17 * bar.u
        radius: 8 * bar.u
        onClicked: bar.menuClicked()
    }

    Text {
        id: title
        anchors.centerIn: parent
        color: Theme.ink
        font.pixelSize: 24 * bar.u
        font.bold: true
    }
}
