// The tutorial: a 15 x 15 grid whose clues are typed into text fields, with guidance for one solve.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Nonogram
import "geometry.mjs" as Geometry

ScreenPage {
    id: screen

    required property TutorialBridge bridge
    readonly property int n: 15

    // The order in which a space typed into a field moves the typing focus: rows, then columns.
    readonly property var fieldOrder: {
        const names = []
        for (let k = 1; k <= n; ++k) names.push("Ligne" + k)
        for (let k = 1; k <= n; ++k) names.push("Colonne" + k)
        return names
    }
    function nextField(name) {
        const i = fieldOrder.indexOf(name)
        return fieldOrder[(i + 1) % fieldOrder.length]
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: screen.margin
        spacing: 0

        TopBar {
            Layout.fillWidth: true
            u: screen.u
            title: qsTr("Tutorial")
            menuName: "Menu_principal"
            onMenuClicked: screen.bridge.Afficher_Menu_principal()
        }

        // The guidance until the grid is solved, then the colour key in its place, each in a box
        // as high as its text at a readable font, up to its share of the screen (geometry.mjs);
        // a longer text scrolls there, with a scroll bar that shows it does. The clue fields below scroll in
        // what is left.
        Item {
            id: guidance
            Layout.fillWidth: true
            Layout.topMargin: screen.gap
            Layout.preferredHeight: Math.min(Geometry.guidanceShare * screen.height,
                                             (stepBox.visible ? stepBox.needed : keyBox.needed) + 2 * guidance.padding)

            // 12 px at least, 15 px at the default size.
            readonly property real fontSize: Math.max(12, 15 * screen.u)
            readonly property real padding: 10 * screen.u

            Rectangle {
                id: stepBox
                objectName: "Step1"
                readonly property real needed: stepText.implicitTextHeight
                anchors.fill: parent
                radius: 8 * screen.u
                color: Theme.surface
                border.color: Theme.accent

                GuidanceText {
                    id: stepText
                    // Written by the screen.
                    textName: "Texte_step"
                    anchors.fill: parent
                    anchors.margins: guidance.padding
                    fontSize: guidance.fontSize
                }
            }

            // What the colours mean, shown with its text by the screen after the solve.
            Rectangle {
                id: keyBox
                objectName: "Colour key"
                property alias text: keyText.text
                readonly property real needed: keyText.implicitTextHeight
                anchors.fill: parent
                radius: 8 * screen.u
                color: Theme.surface
                border.color: Theme.panelBorder

                GuidanceText {
                    id: keyText
                    anchors.fill: parent
                    anchors.margins: guidance.padding
                    fontSize: guidance.fontSize
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.topMargin: screen.gap
            spacing: screen.gap

            CellImages {
                id: cells
                columns: screen.n
                rows: screen.n
                pitch: Math.floor(13 * screen.u)
            }

            ResultPanel {
                Layout.fillWidth: true
                Layout.fillHeight: true
                u: screen.u
                fontSize: 14
                hint: qsTr("The grid as digits appears here.\n\n1: filled\n0: empty\n5: unknown")
            }
        }

        WarningLabel {
            Layout.fillWidth: true
            Layout.topMargin: 2 * screen.u
            u: screen.u
            font.pixelSize: 16 * screen.u
        }

        // The 30 clue fields in two scrolled columns: rows on the left, columns on the right.
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 2 * screen.u
            Layout.bottomMargin: screen.gap
            radius: 8 * screen.u
            color: Theme.surface
            border.color: Theme.panelBorder
            clip: true

            Flickable {
                id: fieldsView
                anchors.fill: parent
                anchors.margins: 6 * screen.u
                contentWidth: width
                contentHeight: fieldColumns.height
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                // Scrolls so that the field with the typing focus is in view; the first row of fields
                // brings the headings back too.
                function reveal(item, first) {
                    const top = first ? 0 : item.mapToItem(fieldColumns, 0, 0).y
                    if (top < contentY) contentY = top
                    else if (top + item.height > contentY + height) contentY = top + item.height - height
                }

                Row {
                    id: fieldColumns
                    spacing: 10 * screen.u

                    Repeater {
                        model: [
                            { heading: qsTr("Rows"), prefix: "Ligne", label: qsTr("Row") },
                            { heading: qsTr("Columns"), prefix: "Colonne", label: qsTr("Col") }
                        ]

                        Column {
                            id: group
                            required property var modelData
                            width: (fieldsView.width - fieldColumns.spacing) / 2
                            spacing: 4 * screen.u

                            Text {
                                text: group.modelData.heading
                                color: Theme.muted
                                font.pixelSize: Math.round(15 * screen.u)
                                font.bold: true
                            }

                            Repeater {
                                model: screen.n

                                Row {
                                    id: entry
                                    required property int index
                                    spacing: 6 * screen.u

                                    Text {
                                        width: 52 * screen.u
                                        height: field.height
                                        text: group.modelData.label + " " + (entry.index + 1)
                                        color: Theme.ink
                                        font.pixelSize: Math.round(15 * screen.u)
                                        verticalAlignment: Text.AlignVCenter
                                    }

                                    TextField {
                                        id: field
                                        objectName: group.modelData.prefix + (entry.index + 1)
                                        width: group.width - 52 * screen.u - entry.spacing
                                        // 44 px on a 360 x 640 phone.
                                        height: 56 * screen.u
                                        font.pixelSize: Math.round(18 * screen.u)
                                        font.family: Theme.monospace
                                        placeholderText: "0"
                                        inputMethodHints: Qt.ImhPreferNumbers | Qt.ImhNoPredictiveText
                                        onTextChanged: {
                                            screen.bridge.Verification_clavier(objectName)
                                            screen.bridge.Verification_focus(screen.nextField(objectName))
                                        }
                                        onActiveFocusChanged: if (activeFocus) fieldsView.reveal(entry, entry.index === 0)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: screen.gap

            AppButton {
                objectName: "Example"
                Layout.preferredWidth: 120 * screen.u
                Layout.preferredHeight: 56 * screen.u
                text: qsTr("Example")
                radius: 10 * screen.u
                fontSize: 19 * screen.u
                face: Theme.surface
                ink: Theme.accent
                border: Theme.accent
                onClicked: screen.bridge.fill_example()
            }

            AppButton {
                objectName: "Next"
                Layout.preferredWidth: 120 * screen.u
                Layout.preferredHeight: 56 * screen.u
                text: qsTr("Next ▶")
                radius: 10 * screen.u
                fontSize: 21 * screen.u
                onClicked: screen.bridge.Etape_Suivante()
            }

            AppButton {
                objectName: "Calculer"
                Layout.fillWidth: true
                Layout.preferredHeight: 56 * screen.u
                text: qsTr("Go")
                radius: 10 * screen.u
                fontSize: 24 * screen.u
                font.bold: true
                onClicked: screen.bridge.Lancer_le_calcul()
            }
        }
    }
}
