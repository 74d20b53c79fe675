// The keypad solver screen of a grid `gridWidth` columns wide and `gridHeight` rows high (2 to
// 30 each): the top bar with the zoom buttons, the focused line, the board of the cells and their
// clues (ClueBoard), the keypad (Keypad), the assist bar (AssistBar) beside the printed grid, and
// the erase question (EraseQuestion), and the strip of the picture a line was read from
// (ReadStrip); each press goes to the screen through the bridge. The grid and its clues zoom
// together and scroll together; the keypad stays where it is.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Nonogram
import "geometry.mjs" as Geometry

ScreenPage {
    id: screen

    required property KeypadBridge bridge
    // A palette button's side: 44 px at least, a finger's width on any phone.
    readonly property real paletteSide: Math.max(44, 34 * u)
    required property int gridWidth
    required property int gridHeight

    // Keys typed on the window: the screen takes those it types clues with, and pastes; while
    // the erase question is shown they reach it no more than presses do.
    focus: true
    Keys.onPressed: (event) => { event.accepted = screen.takesKey(event.key, event.modifiers, event.text) }

    // What the handlers with an argument call, typed so that qmllint checks the calls (it reads no
    // arrow function): a key typed on the window, a key of the keypad or Go, a press on a cell or a
    // line.
    function takesKey(key: int, modifiers: int, text: string): bool {
        return !eraseQuestion.visible && screen.bridge.press_key(key, modifiers, text)
    }
    function pressKey(code: int) {
        if (code === Keypad.Go) screen.bridge.Lancer_le_calcul()
        else screen.bridge.Clic_clavier(code)
    }
    function pressCell(name: string) { screen.bridge.press_cell(name) }
    function focusLine(name: string) { screen.bridge.focus_line(name) }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: screen.margin
        spacing: 0

        // The height the board and the keypad share: the column's, but for the bars and the
        // warning line (whose heights do not change with what the board gives the keys).
        readonly property real sharedHeight: height - topBar.height - focusBar.height - focusBar.Layout.topMargin -
                                             board.Layout.topMargin - board.Layout.bottomMargin - warning.height -
                                             warning.Layout.bottomMargin

        TopBar {
            id: topBar
            Layout.fillWidth: true
            u: screen.u
            title: screen.gridWidth + " × " + screen.gridHeight
            menuName: "Menu"
            onMenuClicked: screen.bridge.Afficher_Menu_principal()

            AppButton {
                objectName: "Zoom out"
                text: "−"
                width: 56 * screen.u
                height: parent.height
                fontSize: 30 * screen.u
                radius: 8 * screen.u
                face: Theme.surface
                ink: Theme.accent
                border: Theme.accent
                enabled: board.zoom > 1
                onClicked: board.zoomAroundCentre(board.zoom / board.zoomStep)
            }

            AppButton {
                objectName: "Zoom in"
                text: "+"
                width: 56 * screen.u
                height: parent.height
                fontSize: 30 * screen.u
                radius: 8 * screen.u
                face: Theme.surface
                ink: Theme.accent
                border: Theme.accent
                enabled: board.zoom < board.zoomMax
                onClicked: board.zoomAroundCentre(board.zoom * board.zoomStep)
            }

            AppButton {
                objectName: "Erase"
                text: qsTr("Erase")
                width: 92 * screen.u
                height: parent.height
                fontSize: 17 * screen.u
                radius: 8 * screen.u
                face: Theme.danger
                onClicked: screen.bridge.ask_erase()
            }
        }

        Rectangle {
            id: focusBar
            Layout.fillWidth: true
            Layout.topMargin: screen.gap
            // A colour grid's palette buttons are a finger's width: the bar grows to hold them.
            Layout.preferredHeight: palette.width > 0 ? Math.max(34 * screen.u, screen.paletteSide + 6) : 34 * screen.u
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

            // A colour grid's palette: the colour of the next number, one tap to change. Every
            // button stays hidden on a black-and-white grid, and the row takes no room there.
            Row {
                id: palette
                anchors.right: parent.right
                anchors.rightMargin: width > 0 ? 4 * screen.u : 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5 * screen.u

                Repeater {
                    model: 26

                    Rectangle {
                        required property int index
                        property string text: ""
                        objectName: "Colour " + (index + 1)
                        visible: false
                        width: screen.paletteSide
                        height: screen.paletteSide
                        radius: 6 * screen.u
                        color: Theme.ink
                        border.color: "transparent"
                        border.width: border.color.a > 0 ? 3 * screen.u : 0

                        Text {
                            anchors.centerIn: parent
                            text: parent.text
                            color: "white"
                            font.pixelSize: 17 * screen.u
                            font.bold: true
                        }

                        TapHandler {
                            onTapped: screen.bridge.choose_colour(parent.objectName)
                        }
                    }
                }
            }

            Text {
                objectName: "Texte_valeur_case"
                anchors.left: focusName.right
                anchors.leftMargin: 10 * screen.u
                anchors.right: palette.left
                // A row's strip takes the bar's right part.
                anchors.rightMargin: readStrip.visible && !readStrip.inCorner ? readStrip.width + 14 * screen.u
                                                                              : 10 * screen.u
                anchors.verticalCenter: parent.verticalCenter
                text: "0"
                color: Theme.ink
                font.pixelSize: 19 * screen.u
                font.family: Theme.monospace
                elide: Text.ElideLeft
            }
        }

        // The cells and the clues, which zoom and scroll together.
        ClueBoard {
            id: board
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: screen.gap
            Layout.bottomMargin: 2 * screen.u
            columns: screen.gridWidth
            rows: screen.gridHeight
            u: screen.u
            focusedColor: screen.bridge.focusedLineColor
            unfocusedColor: screen.bridge.unfocusedLineColor
            onCellTapped: (name) => screen.pressCell(name)
            onLineTapped: (name) => screen.focusLine(name)
        }

        WarningLabel {
            id: warning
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

            // 44 px on a 360 x 640 phone.
            readonly property real keySize: 56 * screen.u
            // Where the board's figure leaves room below it (a 15 x 15 on a tall phone), the keys
            // grow into it, up to half their height again.
            readonly property real extra: board.spareBelow(column.sharedHeight - 4 * keySize - 3 * screen.gap, 4, keySize)

            Keypad {
                u: screen.u
                keySize: bottomPanel.keySize
                keyHeight: bottomPanel.keySize + bottomPanel.extra / 4
                gap: screen.gap
                onPressed: (code) => screen.pressKey(code)
            }

            // Beyond line logic: a hint, why a cell is what it is, the whole picture (Cancel in its
            // place while the search runs); the printed grid below them, and the button that makes
            // a picture of the painted grid.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: screen.gap

                AssistBar {
                    Layout.fillWidth: true
                    // Set, or the bar, a layout, would share the printed grid's room.
                    Layout.fillHeight: false
                    u: screen.u
                    keySize: bottomPanel.keySize
                    gap: screen.gap
                    onHintClicked: screen.bridge.hint()
                    onWhyClicked: screen.bridge.toggle_why()
                    onFinishClicked: screen.bridge.finish()
                    onCancelClicked: screen.bridge.cancel_search()
                    onPictureClicked: screen.bridge.export_picture()
                }

                // The printed grid, and over it, while they have one, what Finish, Hint and Why
                // say (a sentence too long for the warning label); Go clears it.
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    ResultPanel {
                        anchors.fill: parent
                        u: screen.u
                        fontSize: 15
                        // A colour grid (its palette shown) fills its cells with the clues' colours.
                        hint: palette.width > 0
                              ? qsTr("Type every clue in its colour (the palette above picks it), then press Go.\n\nColours: filled  White: empty  Yellow: unknown")
                              : qsTr("Type every clue, then press Go.\n\nBlack: filled  White: empty  Yellow: unknown")
                    }

                    Rectangle {
                        anchors.fill: parent
                        visible: explanation.text.length > 0
                        radius: 8 * screen.u
                        color: Theme.surface
                        border.color: Theme.accent
                    }

                    Text {
                        id: explanation
                        objectName: "Explanation"
                        anchors.fill: parent
                        anchors.margins: 6 * screen.u
                        text: ""
                        color: Theme.ink
                        font.pixelSize: 15 * screen.u
                        wrapMode: Text.WordWrap
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 7
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    // The strip of the picture the focused line was read from, where geometry.mjs's
    // stripPlacement puts it: in the focus bar beside the clue, or over the board's top left corner.
    ReadStrip {
        id: readStrip
        objectName: "Read strip"
        z: 5
        u: screen.u
        readonly property var placed: Geometry.stripPlacement(
            { width: implicitWidth, height: implicitHeight },
            { rowClueWidth: board.rowClueWidth, columnClueHeight: board.columnClueHeight, height: board.height },
            { width: focusBar.width, height: focusBar.height }, 2 * margin, screen.u)
        readonly property bool inCorner: placed.inCorner
        x: column.x + (inCorner ? board.x + board.inset : focusBar.x + focusBar.width - width - 2 * screen.u)
        y: column.y + (inCorner ? board.y + board.inset : focusBar.y + 2 * screen.u)
        width: placed.width
        height: placed.height
    }

    // The erase question over the whole screen, which the screen shows on Erase.
    EraseQuestion {
        id: eraseQuestion
        anchors.fill: parent
        z: 10
        u: screen.u
        margin: screen.margin
        onKeepClicked: screen.bridge.cancel_erase()
        onEraseClicked: screen.bridge.Effacer_sauvergarde()
    }
}
