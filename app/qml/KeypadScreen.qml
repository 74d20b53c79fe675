// The solver screen of one grid size N (8, 10, 12 or 15): clue labels around the cell grid, a
// focus image beside every clue, and the keypad that types the clues.
import QtQuick
import QtQuick.Layouts
import Nonogram

ScreenPage {
    id: screen

    required property KeypadBridge bridge
    required property int n

    // The blocks of a clue text, without the empty parts that '.' typed in a row leaves.
    function blocks(clue) {
        return clue.split(".").filter(part => part.length > 0)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: screen.margin
        spacing: 0

        TopBar {
            Layout.fillWidth: true
            u: screen.u
            title: screen.n + " × " + screen.n
            menuName: "Menu"
            onMenuClicked: screen.bridge.Afficher_Menu_principal()

            AppButton {
                objectName: "Erase"
                anchors.right: parent.right
                text: qsTr("Erase")
                width: 100 * screen.u
                height: parent.height
                fontSize: 17 * screen.u
                radius: 8 * screen.u
                face: Theme.danger
                onClicked: screen.bridge.Effacer_sauvergarde()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: screen.gap
            Layout.preferredHeight: 34 * screen.u
            radius: 6 * screen.u
            color: Theme.surface
            border.color: Theme.panelBorder

            Text {
                id: focusName
                objectName: "Texte_focus"
                anchors.left: parent.left
                anchors.leftMargin: 10 * screen.u
                anchors.verticalCenter: parent.verticalCenter
                text: "Column 1:"
                color: Theme.muted
                font.pixelSize: 17 * screen.u
                font.bold: true
            }

            Text {
                objectName: "Texte_valeur_case"
                anchors.left: focusName.right
                anchors.leftMargin: 10 * screen.u
                anchors.right: parent.right
                anchors.rightMargin: 10 * screen.u
                anchors.verticalCenter: parent.verticalCenter
                text: "0"
                color: Theme.ink
                font.pixelSize: 19 * screen.u
                font.family: Theme.monospace
                elide: Text.ElideLeft
            }
        }

        // Column clues above the grid, row clues at its left, each line's focus image between its
        // clue and the grid. The cell size is the largest at which all of it fits.
        Item {
            id: board
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: screen.gap
            Layout.bottomMargin: 2 * screen.u

            // The most blocks a clue of N cells holds, and the width of such a clue in ems when
            // written "1 1 1 ...".
            readonly property int clueLines: Math.ceil(screen.n / 2)
            readonly property real rowClueEms: clueLines * 0.64 + (clueLines - 1) * 0.32 + 0.4
            readonly property real fontPerPitch: 0.62
            readonly property real mark: 7 * screen.u
            readonly property real markGap: 3 * screen.u
            readonly property real fixed: mark + 2 * markGap + Math.ceil(screen.n / 5) + 2 + 12 * screen.u
            readonly property real largestFont: 20 * screen.u
            // The pitch at which clues in proportion to the cells fit; when that would make their
            // font larger than largestFont, the clues keep that font and the cells take the room left.
            readonly property real proportionalPitch: Math.min(
                (width - fixed) / (screen.n + rowClueEms * fontPerPitch),
                (height - fixed) / (screen.n + clueLines * 1.05 * fontPerPitch))
            readonly property real pitch: Math.max(4, Math.floor(proportionalPitch * fontPerPitch <= largestFont
                ? proportionalPitch
                : Math.min((width - fixed - rowClueEms * largestFont) / screen.n,
                           (height - fixed - clueLines * 1.05 * largestFont) / screen.n)))
            readonly property real clueFont: Math.max(6, Math.min(pitch * fontPerPitch, largestFont))
            readonly property real rowClueWidth: Math.ceil(rowClueEms * clueFont)
            readonly property real columnClueHeight: Math.ceil(clueLines * clueFont * 1.05)

            Rectangle {
                anchors.fill: parent
                radius: 8 * screen.u
                color: Theme.surface
                border.color: Theme.panelBorder
            }

            Item {
                id: figure
                anchors.centerIn: parent
                width: cells.x + cells.width
                height: cells.y + cells.height

                CellImages {
                    id: cells
                    n: screen.n
                    pitch: board.pitch
                    x: board.rowClueWidth + board.mark + 2 * board.markGap
                    y: board.columnClueHeight + board.mark + 2 * board.markGap
                }

                Repeater {
                    model: screen.n

                    Item {
                        required property int index
                        property string text: "0"
                        objectName: "Column " + (index + 1)
                        x: cells.x + cells.offset(index) - 2
                        width: cells.pitch + 3
                        height: board.columnClueHeight

                        Text {
                            anchors.fill: parent
                            text: screen.blocks(parent.text).join("\n")
                            color: Theme.ink
                            font.pixelSize: board.clueFont
                            lineHeight: board.clueFont * 1.05
                            lineHeightMode: Text.FixedHeight
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignBottom
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 5
                        }
                    }
                }

                // Focus images 1 .. N, of the columns; the first column has the focus.
                Repeater {
                    model: screen.n

                    Rectangle {
                        required property int index
                        objectName: "Image2 (" + (index + 1) + ")"
                        x: cells.x + cells.offset(index) + 1
                        y: board.columnClueHeight + board.markGap
                        width: cells.pitch - 3
                        height: board.mark
                        radius: height / 2
                        color: index === 0 ? screen.bridge.focusedLineColor : screen.bridge.unfocusedLineColor
                    }
                }

                Repeater {
                    model: screen.n

                    Item {
                        required property int index
                        property string text: "0"
                        objectName: "Row " + (index + 1)
                        y: cells.y + cells.offset(index)
                        width: board.rowClueWidth
                        height: cells.pitch - 1

                        Text {
                            anchors.fill: parent
                            text: screen.blocks(parent.text).join(" ")
                            color: Theme.ink
                            font.pixelSize: board.clueFont
                            horizontalAlignment: Text.AlignRight
                            verticalAlignment: Text.AlignVCenter
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 5
                        }
                    }
                }

                // Focus images N + 1 .. 2N, of the rows.
                Repeater {
                    model: screen.n

                    Rectangle {
                        required property int index
                        objectName: "Image2 (" + (screen.n + index + 1) + ")"
                        x: board.rowClueWidth + board.markGap
                        y: cells.y + cells.offset(index) + 1
                        width: board.mark
                        height: cells.pitch - 3
                        radius: width / 2
                        color: screen.bridge.unfocusedLineColor
                    }
                }
            }
        }

        WarningLabel {
            Layout.fillWidth: true
            Layout.bottomMargin: 4 * screen.u
            u: screen.u
        }

        // The keypad on the left, four keys a row with Go at the bottom; the printed grid on the right.
        RowLayout {
            id: bottomPanel
            Layout.fillWidth: true
            Layout.fillHeight: false
            spacing: screen.gap

            readonly property real keySize: 54 * screen.u
            readonly property real keyWidth: 64 * screen.u

            GridLayout {
                columns: 4
                rowSpacing: screen.gap
                columnSpacing: screen.gap

                Repeater {
                    // Key code, label, object name, column and row on the keypad.
                    model: [
                        { code: 1, label: "1", name: "Key 1", column: 0, row: 0 },
                        { code: 2, label: "2", name: "Key 2", column: 1, row: 0 },
                        { code: 3, label: "3", name: "Key 3", column: 2, row: 0 },
                        { code: 13, label: "◀ Prev", name: "Key previous", column: 3, row: 0 },
                        { code: 4, label: "4", name: "Key 4", column: 0, row: 1 },
                        { code: 5, label: "5", name: "Key 5", column: 1, row: 1 },
                        { code: 6, label: "6", name: "Key 6", column: 2, row: 1 },
                        { code: 12, label: "Next ▶", name: "Key next", column: 3, row: 1 },
                        { code: 7, label: "7", name: "Key 7", column: 0, row: 2 },
                        { code: 8, label: "8", name: "Key 8", column: 1, row: 2 },
                        { code: 9, label: "9", name: "Key 9", column: 2, row: 2 },
                        { code: 11, label: "⌫", name: "Key delete", column: 3, row: 2 },
                        { code: 10, label: ".", name: "Key dot", column: 0, row: 3 },
                        { code: 0, label: "0", name: "Key 0", column: 1, row: 3 }
                    ]

                    AppButton {
                        required property var modelData
                        objectName: modelData.name
                        text: modelData.label
                        Layout.row: modelData.row
                        Layout.column: modelData.column
                        Layout.preferredWidth: bottomPanel.keyWidth
                        Layout.preferredHeight: bottomPanel.keySize
                        radius: 8 * screen.u
                        fontSize: (modelData.code >= 11 ? 17 : 26) * screen.u
                        face: modelData.code >= 11 ? "#e3e9f2" : Theme.keyFace
                        border: Theme.keyBorder
                        ink: Theme.ink
                        onClicked: screen.bridge.Clic_clavier(modelData.code)
                    }
                }

                AppButton {
                    objectName: "Calculer"
                    text: qsTr("Go")
                    Layout.row: 3
                    Layout.column: 2
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    Layout.preferredHeight: bottomPanel.keySize
                    radius: 8 * screen.u
                    fontSize: 24 * screen.u
                    font.bold: true
                    onClicked: screen.bridge.Lancer_le_calcul()
                }
            }

            ResultPanel {
                Layout.fillWidth: true
                Layout.fillHeight: true
                u: screen.u
                fontSize: 15
                hint: qsTr("Type every clue, then press Go.\n\nBlack: filled\nWhite: empty\nYellow: unknown")
            }
        }
    }
}
