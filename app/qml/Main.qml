// The app window: a phone held upright; each screen's layout is shown inside screenArea.
import QtQuick
import QtQuick.Window

Window {
    width: 450
    height: 800
    minimumWidth: 225
    minimumHeight: 400
    title: qsTr("Nonogram Solver")
    color: Theme.background

    Item {
        objectName: "screenArea"
        anchors.fill: parent
    }
}
