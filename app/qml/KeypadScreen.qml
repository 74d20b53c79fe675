// The solver screen of one grid size N (8, 10, 12 or 15): clue labels around the cell grid, a
// focus image beside every clue, and the keypad that types the clues.
import QtQuick
import Nonogram

Rectangle {
    id: screen

    required property KeypadBridge bridge
    required property int n

    // 1 at the default 450 x 800 window; every size below scales with it.
    readonly property real u: Math.min(width / 450, height / 800)
    readonly property real margin: 8 * u
    readonly property real gap: 6 * u

    // The blocks of a clue text, without the empty parts that '.' typed in a row leaves.
    function blocks(clue) {
        return clue.split(".").filter(part => part.length > 0)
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
            objectName: "Menu"
            text: qsTr("‹ Menu")
            width: 100 * screen.u
            height: parent.height
            fontSize: 17 * screen.u
            radius: 8 * screen.u
            onClicked: screen.bridge.Afficher_Menu_principal()
        }

        Text {
            anchors.centerIn: parent
            text: screen.n + " × " + screen.n
            color: Theme.ink
            font.pixelSize: 24 * screen.u
            font.bold: true
        }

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
        id: focusBar
        x: screen.margin
        y: topBar.y + topBar.height + screen.gap
        width: screen.width - 2 * screen.margin
        height: 34 * screen.u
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
        x: screen.margin
        width: screen.width - 2 * screen.margin
        anchors.top: focusBar.bottom
        anchors.topMargin: screen.gap
        anchors.bottom: warning.top
        anchors.bottomMargin: 2 * screen.u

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

            CellGrid {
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
                    color: index === 0 ? Theme.focusOn : Theme.focusOff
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
                    color: Theme.focusOff
                }
            }
        }
    }

    Text {
        id: warning
        objectName: "Texte_avertissement"
        x: screen.margin
        width: screen.width - 2 * screen.margin
        height: 26 * screen.u
        anchors.bottom: bottomPanel.top
        anchors.bottomMargin: 4 * screen.u
        text: ""
        color: Theme.warning
        font.pixelSize: 17 * screen.u
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // The keypad on the left, four keys a row with Go at the bottom; the printed grid on the right.
    Item {
        id: bottomPanel
        x: screen.margin
        width: screen.width - 2 * screen.margin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: screen.margin
        height: 4 * keySize + 3 * screen.gap

        readonly property real keySize: 54 * screen.u
        readonly property real keyWidth: 64 * screen.u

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
                x: modelData.column * (bottomPanel.keyWidth + screen.gap)
                y: modelData.row * (bottomPanel.keySize + screen.gap)
                width: bottomPanel.keyWidth
                height: bottomPanel.keySize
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
            x: 2 * (bottomPanel.keyWidth + screen.gap)
            y: 3 * (bottomPanel.keySize + screen.gap)
            width: 2 * bottomPanel.keyWidth + screen.gap
            height: bottomPanel.keySize
            radius: 8 * screen.u
            fontSize: 24 * screen.u
            font.bold: true
            onClicked: screen.bridge.Lancer_le_calcul()
        }

        Rectangle {
            id: resultPanel
            x: 4 * (bottomPanel.keyWidth + screen.gap)
            width: bottomPanel.width - x
            height: bottomPanel.height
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
                font.pixelSize: 15 * screen.u
                fontSizeMode: Text.Fit
                minimumPixelSize: 5
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            Text {
                anchors.fill: parent
                anchors.margins: 8 * screen.u
                visible: results.text.length === 0
                text: qsTr("Type every clue, then press Go.\n\nBlack: filled\nWhite: empty\nYellow: unknown")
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
}
