// The erase question of a keypad screen, over the whole screen while the screen shows it: its
// text, which the screen writes, and its two answers, each a signal. Nothing under it can be
// pressed while it is shown.
import QtQuick
import QtQuick.Layouts
import Nonogram

Item {
    id: eraseQuestion

    required property real u
    // The screen's margin, which the question keeps twice from the screen's edges.
    required property real margin
    signal keepClicked()
    signal eraseClicked()

    objectName: "Erase question"

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => { wheel.accepted = true }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * eraseQuestion.margin, 400 * eraseQuestion.u)
        height: question.implicitHeight + 32 * eraseQuestion.u
        radius: 12 * eraseQuestion.u
        color: Theme.surface
        border.color: Theme.panelBorder

        ColumnLayout {
            id: question
            anchors.fill: parent
            anchors.margins: 16 * eraseQuestion.u
            spacing: 16 * eraseQuestion.u

            Text {
                objectName: "Erase question text"
                Layout.fillWidth: true
                Layout.minimumHeight: 24 * eraseQuestion.u
                text: ""
                color: Theme.ink
                font.pixelSize: 19 * eraseQuestion.u
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12 * eraseQuestion.u

                AppButton {
                    objectName: "Erase no"
                    text: qsTr("Keep")
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56 * eraseQuestion.u
                    radius: 8 * eraseQuestion.u
                    fontSize: 19 * eraseQuestion.u
                    face: Theme.surface
                    ink: Theme.accent
                    border: Theme.accent
                    onClicked: eraseQuestion.keepClicked()
                }

                AppButton {
                    objectName: "Erase yes"
                    text: qsTr("Erase")
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56 * eraseQuestion.u
                    radius: 8 * eraseQuestion.u
                    fontSize: 19 * eraseQuestion.u
                    face: Theme.danger
                    onClicked: eraseQuestion.eraseClicked()
                }
            }
        }
    }
}
