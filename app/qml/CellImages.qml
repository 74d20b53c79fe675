// The cell images "Image1 (i)" of a grid `columns` wide and `rows` high, row after row from the
// top-left cell, on grid lines that are thicker every five cells.
import QtQuick

Rectangle {
    id: grid

    property int columns: 15
    property int rows: 15
    // Distance from one cell to the next, line included.
    property real pitch: 20

    // Left (or top) edge of cell k of a row (or column).
    function offset(k) {
        return 1 + k * pitch + Math.floor(k / 5)
    }

    implicitWidth: offset(columns - 1) + pitch
    implicitHeight: offset(rows - 1) + pitch
    width: implicitWidth
    height: implicitHeight
    color: Theme.gridLine

    Repeater {
        model: grid.columns * grid.rows

        Rectangle {
            required property int index
            objectName: "Image1 (" + index + ")"
            x: grid.offset(index % grid.columns)
            y: grid.offset(Math.floor(index / grid.columns))
            width: grid.pitch - 1
            height: grid.pitch - 1
            color: Theme.cellInitial
        }
    }
}
