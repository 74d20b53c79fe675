// The N x N cell images "Image1 (i)", row after row from the top-left cell, on grid lines that
// are thicker every five cells.
import QtQuick

Rectangle {
    id: grid

    property int n: 15
    // Distance from one cell to the next, line included.
    property real pitch: 20

    // Left (or top) edge of cell k of a row (or column).
    function offset(k) {
        return 1 + k * pitch + Math.floor(k / 5)
    }

    implicitWidth: offset(n - 1) + pitch
    implicitHeight: implicitWidth
    color: Theme.gridLine

    Repeater {
        model: grid.n * grid.n

        Rectangle {
            required property int index
            objectName: "Image1 (" + index + ")"
            x: grid.offset(index % grid.n)
            y: grid.offset(Math.floor(index / grid.n))
            width: grid.pitch - 1
            height: grid.pitch - 1
            color: Theme.cellInitial
        }
    }
}
