// The keypad of a keypad screen: the digits, the dot, the delete key and the two line moves,
// four keys a row, and Go. Each press is told by `pressed`, with the key's code.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Nonogram

GridLayout {
    id: keypad

    // What Go sends as its code: no key of the screens' keypad.
    enum Key { Go = 100 }

    required property real u
    // The width of a key, its height, and the room between two.
    required property real keySize
    property real keyHeight: keySize
    required property real gap
    // A key or Go was pressed: its code, Clic_clavier's key code or Keypad.Go.
    signal pressed(int code)

    columns: 4
    rowSpacing: gap
    columnSpacing: gap

    Repeater {
        // Key code, label, object name, column and row on the keypad.
        model: [
            { code: 1, label: "1", name: "Key 1", column: 0, row: 0 },
            { code: 2, label: "2", name: "Key 2", column: 1, row: 0 },
            { code: 3, label: "3", name: "Key 3", column: 2, row: 0 },
            { code: 13, label: "◀", name: "Key previous", column: 3, row: 0 },
            { code: 4, label: "4", name: "Key 4", column: 0, row: 1 },
            { code: 5, label: "5", name: "Key 5", column: 1, row: 1 },
            { code: 6, label: "6", name: "Key 6", column: 2, row: 1 },
            { code: 12, label: "▶", name: "Key next", column: 3, row: 1 },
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
            Layout.preferredWidth: keypad.keySize
            Layout.preferredHeight: keypad.keyHeight
            radius: 8 * keypad.u
            fontSize: (modelData.code >= 11 ? 22 : 26) * keypad.u
            face: modelData.code >= 11 ? "#e3e9f2" : Theme.keyFace
            border: Theme.keyBorder
            ink: Theme.ink
            onClicked: keypad.pressed(modelData.code)
        }
    }

    AppButton {
        objectName: "Calculer"
        text: qsTr("Go")
        Layout.row: 3
        Layout.column: 2
        Layout.columnSpan: 2
        Layout.fillWidth: true
        Layout.preferredHeight: keypad.keyHeight
        radius: 8 * keypad.u
        fontSize: 24 * keypad.u
        font.bold: true
        onClicked: keypad.pressed(Keypad.Go)
    }
}
