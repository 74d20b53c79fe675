// The size choice: the width and the height of a grid, 2 to 30 cells each, typed or stepped,
// a sketch of the grid's shape, and the button that opens its keypad screen; or a puzzle read
// from a picture (a screenshot or a photo, from a file or the clipboard), or one in the .non
// format imported from a file or the clipboard, which opens its grid's screen.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Nonogram

ScreenPage {
    id: screen

    required property SizeChoiceBridge bridge

    // The steps of the sides, typed so that qmllint checks the calls (it reads no arrow function).
    function changeWidth(by: int) { screen.bridge.change_width(by) }
    function changeHeight(by: int) { screen.bridge.change_height(by) }

    // The sides the fields hold now, for the sketch; 0 while a field holds no side.
    function sideOf(text) {
        const side = /^[0-9]{1,2}$/.test(text) ? parseInt(text, 10) : 0
        return side >= 2 && side <= 30 ? side : 0
    }
    readonly property int chosenWidth: sideOf(widthRow.field.text)
    readonly property int chosenHeight: sideOf(heightRow.field.text)

    // One side: its name, the step down, the field and the step up. An inline component sees
    // nothing of the screen: it is told the scale and tells what is pressed.
    component SideRow: RowLayout {
        id: row
        required property real u
        required property string name
        required property string label
        property alias field: field
        signal step(int by)
        signal edited()
        signal entered()

        Layout.fillWidth: true
        spacing: 8 * u

        Text {
            Layout.preferredWidth: 96 * row.u
            text: row.label
            color: Theme.ink
            font.pixelSize: 21 * row.u
        }

        AppButton {
            objectName: row.name + " down"
            Layout.preferredWidth: 64 * row.u
            Layout.preferredHeight: 64 * row.u
            text: "−"
            fontSize: 30 * row.u
            radius: 10 * row.u
            face: Theme.surface
            ink: Theme.accent
            border: Theme.accent
            onClicked: row.step(-1)
        }

        TextField {
            id: field
            objectName: row.name
            Layout.fillWidth: true
            Layout.preferredHeight: 64 * row.u
            text: ""
            font.pixelSize: 28 * row.u
            font.family: Theme.monospace
            horizontalAlignment: TextInput.AlignHCenter
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
            onTextChanged: row.edited()
            onAccepted: row.entered()
        }

        AppButton {
            objectName: row.name + " up"
            Layout.preferredWidth: 64 * row.u
            Layout.preferredHeight: 64 * row.u
            text: "+"
            fontSize: 30 * row.u
            radius: 10 * row.u
            face: Theme.surface
            ink: Theme.accent
            border: Theme.accent
            onClicked: row.step(+1)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: screen.margin
        spacing: 0

        TopBar {
            Layout.fillWidth: true
            u: screen.u
            title: qsTr("Other size")
            menuName: "Menu"
            onMenuClicked: screen.bridge.Afficher_Menu_principal()
        }

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 18 * screen.u
            text: qsTr("Columns across and rows down, 2 to 30 each.")
            color: Theme.muted
            font.pixelSize: 17 * screen.u
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 18 * screen.u
            Layout.leftMargin: 8 * screen.u
            Layout.rightMargin: 8 * screen.u
            spacing: 14 * screen.u

            SideRow {
                id: widthRow
                u: screen.u
                name: "Width"
                label: qsTr("Width")
                onStep: (by) => screen.changeWidth(by)
                onEdited: screen.bridge.check_size_field(name)
                onEntered: screen.bridge.open_size()
            }

            SideRow {
                id: heightRow
                u: screen.u
                name: "Height"
                label: qsTr("Height")
                onStep: (by) => screen.changeHeight(by)
                onEdited: screen.bridge.check_size_field(name)
                onEntered: screen.bridge.open_size()
            }
        }

        WarningLabel {
            Layout.fillWidth: true
            Layout.topMargin: 8 * screen.u
            u: screen.u
        }

        // The shape of the chosen grid, its lines thicker every five cells.
        Item {
            id: sketchArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8 * screen.u
            Layout.bottomMargin: 12 * screen.u

            readonly property real pitch: screen.chosenWidth === 0 || screen.chosenHeight === 0 ? 0
                : Math.min(width / screen.chosenWidth, height / screen.chosenHeight, 16 * screen.u)

            Rectangle {
                anchors.centerIn: parent
                visible: sketchArea.pitch > 0
                width: sketchArea.pitch * screen.chosenWidth
                height: sketchArea.pitch * screen.chosenHeight
                color: Theme.cellInitial
                border.color: Theme.gridLine

                Repeater {
                    model: Math.max(0, screen.chosenWidth - 1)
                    Rectangle {
                        required property int index
                        x: (index + 1) * sketchArea.pitch
                        width: (index + 1) % 5 === 0 ? 2 : 1
                        height: parent.height
                        color: Theme.gridLine
                    }
                }

                Repeater {
                    model: Math.max(0, screen.chosenHeight - 1)
                    Rectangle {
                        required property int index
                        y: (index + 1) * sketchArea.pitch
                        height: (index + 1) % 5 === 0 ? 2 : 1
                        width: parent.width
                        color: Theme.gridLine
                    }
                }
            }

            // How far a picture read has come, over the sketch while it reads.
            Rectangle {
                anchors.centerIn: parent
                width: Math.min(parent.width, progressText.contentWidth + 32 * screen.u)
                height: progressText.implicitHeight + 24 * screen.u
                visible: progressText.text.length > 0
                radius: 10 * screen.u
                color: Theme.surface
                border.color: Theme.accent

                Text {
                    id: progressText
                    objectName: "Picture progress"
                    anchors.centerIn: parent
                    width: sketchArea.width - 32 * screen.u
                    text: ""
                    color: Theme.ink
                    font.pixelSize: 17 * screen.u
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }

        AppButton {
            objectName: "Read picture"
            Layout.fillWidth: true
            Layout.preferredHeight: 56 * screen.u
            Layout.bottomMargin: 10 * screen.u
            text: qsTr("Read picture…")
            radius: 10 * screen.u
            fontSize: 18 * screen.u
            face: Theme.surface
            ink: Theme.accent
            border: Theme.accent
            onClicked: pictureDialog.open()
        }

        // A new colour grid of the chosen size: how many colours, and its own Open.
        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 10 * screen.u
            spacing: 8 * screen.u

            AppButton {
                objectName: "Colours down"
                Layout.preferredWidth: 56 * screen.u
                Layout.preferredHeight: 56 * screen.u
                text: "−"
                fontSize: 26 * screen.u
                radius: 10 * screen.u
                face: Theme.surface
                ink: Theme.accent
                border: Theme.accent
                onClicked: screen.bridge.change_colours(-1)
            }

            Text {
                id: colourCount
                objectName: "Colours"
                Layout.preferredWidth: 24 * screen.u
                text: "2"
                color: Theme.ink
                font.pixelSize: 22 * screen.u
                horizontalAlignment: Text.AlignHCenter
            }

            AppButton {
                objectName: "Colours up"
                Layout.preferredWidth: 56 * screen.u
                Layout.preferredHeight: 56 * screen.u
                text: "+"
                fontSize: 26 * screen.u
                radius: 10 * screen.u
                face: Theme.surface
                ink: Theme.accent
                border: Theme.accent
                onClicked: screen.bridge.change_colours(+1)
            }

            AppButton {
                objectName: "Open in colour"
                Layout.fillWidth: true
                Layout.preferredHeight: 56 * screen.u
                text: qsTr("Open in %1 colours").arg(colourCount.text)
                radius: 10 * screen.u
                fontSize: 18 * screen.u
                face: Theme.surface
                ink: Theme.accent
                border: Theme.accent
                onClicked: screen.bridge.open_colour_size()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 10 * screen.u
            spacing: 10 * screen.u

            AppButton {
                objectName: "Import"
                Layout.fillWidth: true
                Layout.preferredHeight: 56 * screen.u
                text: qsTr("Import file…")
                radius: 10 * screen.u
                fontSize: 18 * screen.u
                face: Theme.surface
                ink: Theme.accent
                border: Theme.accent
                onClicked: puzzleDialog.open()
            }

            AppButton {
                objectName: "Paste puzzle"
                Layout.fillWidth: true
                Layout.preferredHeight: 56 * screen.u
                text: qsTr("Paste puzzle")
                radius: 10 * screen.u
                fontSize: 18 * screen.u
                face: Theme.surface
                ink: Theme.accent
                border: Theme.accent
                onClicked: screen.bridge.paste_puzzle()
            }
        }

        AppButton {
            objectName: "Open"
            Layout.fillWidth: true
            Layout.preferredHeight: 64 * screen.u
            text: screen.chosenWidth > 0 && screen.chosenHeight > 0
                  ? qsTr("Open %1 × %2").arg(screen.chosenWidth).arg(screen.chosenHeight) : qsTr("Open")
            radius: 12 * screen.u
            fontSize: 24 * screen.u
            font.bold: true
            onClicked: screen.bridge.open_size()
        }
    }

    // The puzzle file of an import, in the .non format of nonogram-solve.
    FileDialog {
        id: puzzleDialog
        objectName: "Puzzle file dialog"
        title: qsTr("Import a puzzle")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Puzzles (*.non)"), qsTr("All files (*)")]
        onAccepted: screen.bridge.import_file(selectedFile)
    }

    // A screenshot or a photo of a puzzle, which the app reads.
    FileDialog {
        id: pictureDialog
        objectName: "Picture file dialog"
        title: qsTr("Read a puzzle from a picture")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Pictures (*.png *.jpg *.jpeg)"), qsTr("All files (*)")]
        onAccepted: screen.bridge.read_picture_file(selectedFile)
    }
}
