// The main menu: the solver screens of the four usual sizes, the size choice for every other
// grid, the tutorial, rating the app (off where there is no store page) and quitting.
pragma ComponentBehavior: Bound
import QtQuick
import Nonogram

ScreenPage {
    id: screen

    required property MenuBridge bridge

    // The solver screen of a square of the size table. Typed, so that qmllint checks the calls.
    function openSquare(size: int) {
        switch (size) {
        case 8: screen.bridge.X8(); break
        case 10: screen.bridge.X10(); break
        case 12: screen.bridge.X12(); break
        case 15: screen.bridge.X15(); break
        }
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: 380 * screen.u
        spacing: 14 * screen.u

        // A small solved nonogram as the app's emblem: a heart.
        Grid {
            id: emblem
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 7
            spacing: 2 * screen.u

            Repeater {
                model: ("0110110" + "1111111" + "1111111" + "0111110" + "0011100" + "0001000").split("")

                Rectangle {
                    required property string modelData
                    width: 16 * screen.u
                    height: width
                    radius: 2 * screen.u
                    color: modelData === "1" ? Theme.accent : Theme.surface
                    border.color: Theme.panelBorder
                }
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Nonogram Solver")
            color: Theme.ink
            font.pixelSize: 36 * screen.u
            font.bold: true
        }

        Text {
            width: parent.width
            text: qsTr("Pick a grid size, type the clues, press Go.")
            color: Theme.muted
            font.pixelSize: 17 * screen.u
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Item {
            width: 1
            height: 6 * screen.u
        }

        Grid {
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 2
            spacing: 14 * screen.u

            Repeater {
                model: [
                    { name: "X8", size: 8 },
                    { name: "X10", size: 10 },
                    { name: "X12", size: 12 },
                    { name: "X15", size: 15 }
                ]

                AppButton {
                    required property var modelData
                    objectName: modelData.name
                    text: modelData.size + " × " + modelData.size
                    width: 183 * screen.u
                    height: 96 * screen.u
                    radius: 14 * screen.u
                    fontSize: 30 * screen.u
                    font.bold: true
                    onClicked: screen.openSquare(modelData.size)
                }
            }
        }

        AppButton {
            objectName: "Other size"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Other size…")
            width: 2 * 183 * screen.u + 14 * screen.u
            height: 60 * screen.u
            radius: 12 * screen.u
            fontSize: 22 * screen.u
            font.bold: true
            onClicked: screen.bridge.other_size()
        }

        Item {
            width: 1
            height: 6 * screen.u
        }

        AppButton {
            objectName: "Demo"
            text: qsTr("Tutorial")
            width: parent.width
            height: 60 * screen.u
            radius: 12 * screen.u
            fontSize: 21 * screen.u
            face: Theme.surface
            ink: Theme.accent
            border: Theme.accent
            onClicked: screen.bridge.Demo()
        }

        AppButton {
            objectName: "Noter_appli"
            text: qsTr("Rate the app")
            width: parent.width
            height: 60 * screen.u
            radius: 12 * screen.u
            fontSize: 21 * screen.u
            face: Theme.surface
            ink: Theme.accent
            border: Theme.accent
            onClicked: screen.bridge.Noter_appli()
        }

        AppButton {
            objectName: "Quitter"
            text: qsTr("Quit")
            width: parent.width
            height: 60 * screen.u
            radius: 12 * screen.u
            fontSize: 21 * screen.u
            face: Theme.surface
            ink: Theme.danger
            border: Theme.danger
            onClicked: screen.bridge.Quitter()
        }
    }
}
