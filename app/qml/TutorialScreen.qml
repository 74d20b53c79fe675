// The tutorial: a 15 x 15 grid whose clues are typed into text fields, with guidance for one solve.
import QtQuick
import QtQuick.Controls.Basic
import Nonogram

Rectangle {
    id: screen

    required property TutorialBridge bridge
    readonly property int n: 15

    readonly property real u: Math.min(width / 450, height / 800)
    readonly property real margin: 8 * u
    readonly property real gap: 6 * u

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

    anchors.fill: parent
    color: Theme.background

    Item {
        id: topBar
        x: screen.margin
        y: screen.margin
        width: screen.width - 2 * screen.margin
        height: 46 * screen.u

        AppButton {
            objectName: "Menu_principal"
            text: qsTr("‹ Menu")
            width: 100 * screen.u
            height: parent.height
            fontSize: 17 * screen.u
            radius: 8 * screen.u
            onClicked: screen.bridge.Afficher_Menu_principal()
        }

        Text {
            anchors.centerIn: parent
            text: qsTr("Tutorial")
            color: Theme.ink
            font.pixelSize: 24 * screen.u
            font.bold: true
        }
    }

    Rectangle {
        id: guidance
        objectName: "Step1"
        x: screen.margin
        y: topBar.y + topBar.height + screen.gap
        width: screen.width - 2 * screen.margin
        height: 150 * screen.u
        radius: 8 * screen.u
        color: Theme.surface
        border.color: Theme.accent

        Text {
            objectName: "Texte_step"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 10 * screen.u
            text: qsTr("Step 1:\n\nType each row's clue in the Row fields below and each column's clue in "
                       + "the Column fields: the lengths of its blocks of filled cells in order, a dot between "
                       + "two blocks (3.1.2). Leave empty lines blank; a space jumps to the next field. "
                       + "Then press 'Next'.")
            color: Theme.ink
            font.pixelSize: 15 * screen.u
            wrapMode: Text.WordWrap
            fontSizeMode: Text.Fit
            minimumPixelSize: 7
            verticalAlignment: Text.AlignTop
        }

    }

    // Shown in place of the guidance once the grid is solved.
    Rectangle {
        anchors.fill: guidance
        visible: !guidance.visible
        radius: 8 * screen.u
        color: Theme.surface
        border.color: Theme.panelBorder

        Text {
            anchors.fill: parent
            anchors.margins: 12 * screen.u
            text: qsTr("Solved!\n\nBlack cells are filled, white ones empty, yellow ones cannot be told from "
                       + "the clues alone. Press '‹ Menu' to open the main menu.")
            color: Theme.ink
            font.pixelSize: 15 * screen.u
            wrapMode: Text.WordWrap
            fontSizeMode: Text.Fit
            minimumPixelSize: 7
        }
    }

    Item {
        id: picture
        x: screen.margin
        y: guidance.y + guidance.height + screen.gap
        width: screen.width - 2 * screen.margin
        height: cells.height

        CellGrid {
            id: cells
            n: screen.n
            pitch: Math.floor(17 * screen.u)
        }

        Rectangle {
            x: cells.width + screen.gap
            width: parent.width - x
            height: cells.height
            radius: 8 * screen.u
            color: Theme.surface
            border.color: Theme.panelBorder

            Text {
                id: results
                objectName: "Resultats"
                anchors.fill: parent
                anchors.margins: 6 * screen.u
                text: ""
                color: Theme.ink
                font.family: Theme.monospace
                font.pixelSize: 14 * screen.u
                fontSizeMode: Text.Fit
                minimumPixelSize: 5
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            Text {
                anchors.fill: parent
                anchors.margins: 8 * screen.u
                visible: results.text.length === 0
                text: qsTr("The grid as digits appears here.\n\n1: filled\n0: empty\n5: unknown")
                color: Theme.muted
                font.pixelSize: 14 * screen.u
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                fontSizeMode: Text.Fit
                minimumPixelSize: 6
            }
        }
    }

    Text {
        id: warning
        objectName: "Texte_avertissement"
        x: screen.margin
        y: picture.y + picture.height + 2 * screen.u
        width: screen.width - 2 * screen.margin
        height: 26 * screen.u
        text: ""
        color: Theme.warning
        font.pixelSize: 16 * screen.u
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // The 30 clue fields in two scrolled columns: rows on the left, columns on the right.
    Rectangle {
        x: screen.margin
        width: screen.width - 2 * screen.margin
        anchors.top: warning.bottom
        anchors.topMargin: 2 * screen.u
        anchors.bottom: goButton.top
        anchors.bottomMargin: screen.gap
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
                            font.pixelSize: 15 * screen.u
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
                                    font.pixelSize: 15 * screen.u
                                    verticalAlignment: Text.AlignVCenter
                                }

                                TextField {
                                    id: field
                                    objectName: group.modelData.prefix + (entry.index + 1)
                                    width: group.width - 52 * screen.u - entry.spacing
                                    height: 40 * screen.u
                                    font.pixelSize: 18 * screen.u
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

    AppButton {
        id: nextButton
        objectName: "Next"
        x: screen.margin
        width: 150 * screen.u
        height: goButton.height
        anchors.bottom: parent.bottom
        anchors.bottomMargin: screen.margin
        text: qsTr("Next ▶")
        radius: 10 * screen.u
        fontSize: 21 * screen.u
        onClicked: screen.bridge.Etape_Suivante()
    }

    AppButton {
        id: goButton
        objectName: "Calculer"
        x: nextButton.x + nextButton.width + screen.gap
        width: screen.width - screen.margin - x
        height: 54 * screen.u
        anchors.bottom: parent.bottom
        anchors.bottomMargin: screen.margin
        text: qsTr("Go")
        radius: 10 * screen.u
        fontSize: 24 * screen.u
        font.bold: true
        onClicked: screen.bridge.Lancer_le_calcul()
    }
}
