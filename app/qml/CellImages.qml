// The cell images "Image1 (i)" of a grid `columns` wide and `rows` high, row after row from the
// top-left cell, on grid lines that are thicker every five cells. A cell's border is its outline:
// drawn while the screens give it a colour that is not transparent. With `marks`, a press on the
// grid is told by `cellPressed`: the cell it is on, or beside a grid line the nearer one.
pragma ComponentBehavior: Bound
import QtQuick
import "geometry.mjs" as Geometry

Rectangle {
    id: grid

    property int columns: 15
    property int rows: 15
    // Distance from one cell to the next, line included.
    property real pitch: 20
    property bool marks: false

    // The index of the pressed cell, row after row, and where the press was.
    signal cellPressed(int index, point at)

    // Left (or top) edge of cell k of a row (or column).
    function offset(k) {
        return Geometry.cellOffset(k, pitch)
    }
    TapHandler {
        enabled: grid.marks
        onTapped: (point) => {
            const column = Geometry.nearestCell(point.position.x, grid.columns, grid.pitch)
            const row = Geometry.nearestCell(point.position.y, grid.rows, grid.pitch)
            grid.cellPressed(row * grid.columns + column, point.position)
        }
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
            border.color: "transparent"
            border.width: border.color.a > 0 ? Math.max(2, Math.round(grid.pitch / 7)) : 0

        }
    }
}
