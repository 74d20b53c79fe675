// The bar across the top of a screen: the way back to the menu at the left, the screen's title
// in the middle, and the screen's own buttons, its children, at the right.
import QtQuick

Item {
    id: bar

    required property real u
    property alias title: title.text
    // The object name of the menu button, which the screen binds to its operation.
    property string menuName: "Menu"
    // The buttons of the screen, laid out from the title to the right edge.
    default property alias trailing: trailing.data

    signal menuClicked()

    // 44 px, the least a finger presses surely, on a 360 x 640 phone.
    implicitHeight: 56 * u

    AppButton {
        id: menu
        objectName: bar.menuName
        text: qsTr("‹ Menu")
        width: 92 * bar.u
        height: bar.height
        fontSize: 17 * bar.u
        radius: 8 * bar.u
        onClicked: bar.menuClicked()
    }

    Row {
        id: trailing
        anchors.right: parent.right
        height: bar.height
        spacing: 6 * bar.u
    }

    Text {
        id: title
        objectName: "Title"
        anchors.left: menu.right
        anchors.right: trailing.left
        anchors.margins: 6 * bar.u
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.ink
        font.pixelSize: 24 * bar.u
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
        elide: Text.ElideRight
    }
}
