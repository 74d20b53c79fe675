// The assist bar of a keypad screen, beyond line logic: Hint (one more step) and Why (what settled
// a cell), then Finish (the whole picture; Cancel in its place while the search runs) beside
// Picture (a PNG of the painted grid). Each button's press is a signal of its own.
import QtQuick
import QtQuick.Layouts
import Nonogram

ColumnLayout {
    id: bar

    required property real u
    // The height of a button and the room between two.
    required property real keySize
    required property real gap
    signal hintClicked()
    signal whyClicked()
    signal finishClicked()
    signal cancelClicked()
    signal pictureClicked()

    spacing: gap

    RowLayout {
        Layout.fillWidth: true
        spacing: bar.gap

        AppButton {
            objectName: "Hint"
            text: qsTr("Hint")
            Layout.fillWidth: true
            Layout.preferredHeight: bar.keySize
            radius: 8 * bar.u
            fontSize: 19 * bar.u
            face: Theme.surface
            ink: Theme.accent
            border: Theme.accent
            onClicked: bar.hintClicked()
        }

        AppButton {
            objectName: "Why"
            text: qsTr("Why")
            Layout.fillWidth: true
            Layout.preferredHeight: bar.keySize
            radius: 8 * bar.u
            fontSize: 19 * bar.u
            face: Theme.surface
            ink: Theme.accent
            border: Theme.accent
            onClicked: bar.whyClicked()
        }
    }

    // Finish (Cancel in its place while the search runs) beside the picture button,
    // so that what Finish, Hint and Why say keeps the room below.
    RowLayout {
        Layout.fillWidth: true
        // Set, or the halves' fillHeight would make the row take the printed grid's room.
        Layout.fillHeight: false
        Layout.preferredHeight: bar.keySize
        spacing: bar.gap

        // Equal halves: both grow from the same preferred width.
        Item {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true

            AppButton {
                objectName: "Finish"
                text: qsTr("Finish")
                anchors.fill: parent
                radius: 8 * bar.u
                fontSize: 16 * bar.u
                font.bold: true
                onClicked: bar.finishClicked()
            }

            AppButton {
                objectName: "Cancel"
                text: qsTr("Cancel")
                anchors.fill: parent
                visible: false
                radius: 8 * bar.u
                fontSize: 16 * bar.u
                face: Theme.danger
                onClicked: bar.cancelClicked()
            }
        }

        AppButton {
            objectName: "Export"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            text: qsTr("Picture")
            radius: 8 * bar.u
            fontSize: 16 * bar.u
            face: Theme.surface
            ink: Theme.accent
            border: Theme.accent
            onClicked: bar.pictureClicked()
        }
    }
}
