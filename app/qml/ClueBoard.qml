// The board of a keypad screen: column clues above the grid, row clues at its left, each line's
// focus mark between its clue and the grid, laid out by geometry.mjs. At zoom 1 all of it fits the
// board; zoomed (pinch, Ctrl and the wheel, or `zoomAroundCentre`), the grid scrolls under its clue
// areas, which stay at the board's top and left edges (as a sheet's header row and column), and
// the focused line scrolls clear of them.
pragma ComponentBehavior: Bound
import QtQuick
import Nonogram
import "geometry.mjs" as Geometry

Item {
    id: board

    // The grid's columns and rows, the screen's scale, and the screens' two colours of the focus
    // marks (the first column's focused until the first move).
    required property int columns
    required property int rows
    required property real u
    required property color focusedColor
    required property color unfocusedColor
    // Presses on a cell and on a line's clue label or focus mark, with the pressed object's name.
    signal cellTapped(string name)
    signal lineTapped(string name)

    readonly property real inset: 4 * u

    // The room of the clue areas (geometry.mjs): the typical clue's, and more as soon as a
    // typed clue needs more. Row clues are measured in ems of the clue font, column clues
    // in lines.
    readonly property real rowClueEms: Geometry.rowClueEms(emsOf(Geometry.typicalClue(columns)), longestRowClueEms)
    readonly property int columnClueLines: Geometry.columnClueLines(rows, mostColumnClueLines)
    readonly property real longestRowClueEms: {
        let most = 0
        for (let k = 0; k < rowLabels.count; ++k) {
            const label = rowLabels.itemAt(k)
            if (label) most = Math.max(most, label.ems)
        }
        return most
    }
    readonly property int mostColumnClueLines: {
        let most = 1
        for (let k = 0; k < columnLabels.count; ++k) {
            const label = columnLabels.itemAt(k)
            if (label) most = Math.max(most, label.lines)
        }
        return most
    }
    readonly property var figureRoom: ({ columns: columns, rows: rows, rowClueEms: rowClueEms,
                                         columnClueLines: columnClueLines, u: board.u })

    function emsOf(text) {
        return clueMetrics.advanceWidth(text) / clueMetrics.font.pixelSize
    }

    // The largest whole pitch at which everything fits the board.
    readonly property int fitPitch: Geometry.fitPitch(view.width, view.height, figureRoom)
    // What a board `roomHeight` high would leave below its fitted figure of the typical clues, of
    // which the screen gives the keys below up to half their height again (geometry.mjs). The
    // typical clues, so that the keys stay where they are while clues are typed.
    readonly property var typicalRoom: ({ columns: columns, rows: rows, rowClueEms: emsOf(Geometry.typicalClue(columns)),
                                          columnClueLines: Geometry.columnClueLines(rows, 1), u: board.u })
    function spareBelow(roomHeight: real, keyRows: int, keyHeight: real): real {
        return Geometry.keypadExtra(view.width, roomHeight - 2 * inset, typicalRoom, keyRows, keyHeight)
    }

    // 1: everything fits; at the largest zoom a line is a finger wide.
    property real zoom: 1
    readonly property real zoomStep: Geometry.zoomStep
    readonly property real zoomMax: Geometry.zoomMax(fitPitch)
    readonly property int pitch: Geometry.pitchAt(fitPitch, zoom)
    // Everything drawn at this pitch: the clue font, the marks, the clue areas and what of them
    // stays at the board's edges.
    readonly property var drawn: Geometry.boardLayout(pitch, figureRoom, view.width, view.height)
    readonly property real clueFont: drawn.font
    readonly property real mark: drawn.mark
    readonly property real markGap: drawn.markGap
    readonly property real rowClueWidth: drawn.rowClueWidth
    readonly property real columnClueHeight: drawn.columnClueHeight

    // While a pinch goes on, what is drawn is scaled by this rather than laid out anew at
    // every move (on 30 x 30 a layout takes a few frames); the pinch's end lays it out.
    property real liveScale: 1

    function clampZoom(z) { return Geometry.clampZoom(z, fitPitch) }
    // The point of the grid, in cells from its top-left corner, at (ax, ay) of the view.
    function gridPointAt(ax, ay) {
        const s = liveScale
        return Qt.point((view.contentX + ax - figure.x - cells.x * s) / (pitch * s),
                        (view.contentY + ay - figure.y - cells.y * s) / (pitch * s))
    }
    // Scrolls so that the grid point `g` is at (ax, ay) of the view.
    function putGridPointAt(g, ax, ay) {
        const s = liveScale
        view.contentX = Math.max(0, Math.min(view.contentWidth - view.width, g.x * pitch * s + figure.x + cells.x * s - ax))
        view.contentY = Math.max(0, Math.min(view.contentHeight - view.height, g.y * pitch * s + figure.y + cells.y * s - ay))
    }
    // Zooms to `z` and lays the grid out for it, keeping the point of the grid at (ax, ay)
    // of the view where it is, or bringing the grid point `g` there (as far as the grid
    // can scroll: a grid narrower than the view stays in its middle).
    function zoomAround(z, ax, ay, g) {
        const next = clampZoom(z)
        if (next === zoom && liveScale === 1) return
        const point = g === undefined ? gridPointAt(ax, ay) : g
        liveScale = 1
        zoom = next
        putGridPointAt(point, ax, ay)
    }
    // The same, drawn scaled from the present layout: for the moves of a pinch, which
    // keep the grid point first under the fingers, `g`, under them.
    function previewZoomAround(z, ax, ay, g) {
        liveScale = clampZoom(z) / zoom
        putGridPointAt(g, ax, ay)
    }
    function zoomAroundCentre(z) {
        zoomAround(z, view.width / 2, view.height / 2)
    }

    // Where the view shows the figure from, in the figure's units.
    readonly property real scrollX: (view.contentX - figure.x) / liveScale
    readonly property real scrollY: (view.contentY - figure.y) / liveScale

    // Scrolls so that the cells of column (or row) k are in view, clear of the clue areas at the
    // board's edges; its clue label is in the clue area beside them.
    function reveal(isColumn: bool, k: int) {
        const s = liveScale
        const start = (isColumn ? drawn.cellsLeft : drawn.cellsTop) + cells.offset(k)
        const end = start + pitch - 1
        if (isColumn) {
            const next = Geometry.revealScroll(scrollX, start, end, view.width / s, drawn.cellsLeft, drawn.stuckLeft)
            view.contentX = Math.max(0, Math.min(view.contentWidth - view.width, next * s + figure.x))
        } else {
            const next = Geometry.revealScroll(scrollY, start, end, view.height / s, drawn.cellsTop, drawn.stuckTop)
            view.contentY = Math.max(0, Math.min(view.contentHeight - view.height, next * s + figure.y))
        }
    }
    // Whether a point of the cells is under a clue area stuck over them.
    function covered(at: point): bool {
        return columnArea.contains(cells.mapToItem(columnArea, at)) || rowArea.contains(cells.mapToItem(rowArea, at))
    }

    FontMetrics {
        id: clueMetrics
        font.pixelSize: 100
    }

    Rectangle {
        anchors.fill: parent
        radius: 8 * board.u
        color: Theme.surface
        border.color: Theme.panelBorder
    }

    Flickable {
        id: view
        anchors.fill: parent
        anchors.margins: board.inset
        clip: true
        contentWidth: Math.max(width, figure.width * board.liveScale)
        contentHeight: Math.max(height, figure.height * board.liveScale)
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width || contentHeight > height

        Item {
            id: figure
            x: Math.max(0, (view.width - width * board.liveScale) / 2)
            y: Math.max(0, (view.height - height * board.liveScale) / 2)
            width: board.drawn.width
            height: board.drawn.height
            transform: Scale {
                xScale: board.liveScale
                yScale: board.liveScale
            }

            CellImages {
                id: cells
                columns: board.columns
                rows: board.rows
                pitch: board.pitch
                marks: true
                onCellPressed: (index, at) => { if (!board.covered(at)) board.cellTapped("Image1 (" + index + ")") }
                x: board.drawn.cellsLeft
                y: board.drawn.cellsTop
            }

            // The column clues and their focus marks, above the grid; scrolled down, they stay at the
            // board's top edge over the grid.
            Item {
                id: columnArea
                y: Geometry.stuckOffset(board.scrollY, board.drawn.cellsTop, board.drawn.stuckTop)
                z: 2
                width: figure.width
                height: board.drawn.cellsTop

                // Opaque, so that the grid scrolled under it does not show through; a line at its
                // lower edge while the grid is under it.
                Rectangle {
                    anchors.fill: parent
                    color: Theme.surface

                    Rectangle {
                        visible: columnArea.y > 0
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 1
                        color: Theme.panelBorder
                    }
                }

                // Column clue labels: each block on a line of its own, the lowest next to the grid.
                Repeater {
                    id: columnLabels
                    model: board.columns

                    Item {
                        required property int index
                        property string text: "0"
                        // The text one block a line, which the screens hand over with it.
                        property string stacked: "0"
                        // A colour grid's clue: its numbers in their colours (screens/colour_clues.h).
                        property string numberMarkup: ""
                        readonly property int lines: stacked.split("\n").length
                        objectName: "Column " + (index + 1)
                        x: cells.x + cells.offset(index)
                        width: board.pitch - 1
                        height: board.columnClueHeight
                        // The mark of a line read from a picture with doubt.
                        property color outline: "transparent"

                        ReadMark { anchors.fill: parent; mark: parent.outline }

                        Text {
                            x: -2
                            width: parent.width + 4
                            height: parent.height
                            text: parent.numberMarkup !== "" ? parent.numberMarkup : parent.stacked
                            textFormat: parent.numberMarkup !== "" ? Text.StyledText : Text.AutoText
                            color: Theme.ink
                            font.pixelSize: Math.round(board.clueFont)
                            lineHeight: board.clueFont * Geometry.lineFactor
                            lineHeightMode: Text.FixedHeight
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignBottom
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 5
                        }

                        TapHandler {
                            onTapped: board.lineTapped(parent.objectName)
                        }
                    }
                }

                // Focus images 1 .. W, of the columns; the first column has the focus.
                Repeater {
                    id: columnMarks
                    model: board.columns

                    Rectangle {
                        required property int index
                        objectName: "Image2 (" + (index + 1) + ")"
                        x: cells.x + cells.offset(index) + 1
                        y: board.columnClueHeight + board.markGap
                        width: board.pitch - 3
                        height: board.mark
                        radius: Math.min(width, height) / 2
                        color: index === 0 ? board.focusedColor : board.unfocusedColor
                        onColorChanged: if (Qt.colorEqual(color, board.focusedColor)) board.reveal(true, index)

                        TapHandler {
                            onTapped: board.lineTapped(parent.objectName)
                        }
                    }
                }
            }

            // The row clues and their focus marks, left of the grid; scrolled right, they stay at the
            // board's left edge over the grid.
            Item {
                id: rowArea
                x: Geometry.stuckOffset(board.scrollX, board.drawn.cellsLeft, board.drawn.stuckLeft)
                z: 2
                width: board.drawn.cellsLeft
                height: figure.height

                Rectangle {
                    anchors.fill: parent
                    color: Theme.surface

                    Rectangle {
                        visible: rowArea.x > 0
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        anchors.right: parent.right
                        width: 1
                        color: Theme.panelBorder
                    }
                }

                // Row clue labels: the clue as typed, ending next to the grid.
                Repeater {
                    id: rowLabels
                    model: board.rows

                    Item {
                        required property int index
                        property string text: "0"
                        property string numberMarkup: ""
                        readonly property real ems: board.emsOf(text)
                        objectName: "Row " + (index + 1)
                        y: cells.y + cells.offset(index)
                        width: board.rowClueWidth
                        height: board.pitch - 1
                        property color outline: "transparent"

                        ReadMark { anchors.fill: parent; mark: parent.outline }

                        Text {
                            anchors.fill: parent
                            anchors.rightMargin: 0.15 * board.clueFont
                            text: parent.numberMarkup !== "" ? parent.numberMarkup : parent.text
                            textFormat: parent.numberMarkup !== "" ? Text.StyledText : Text.AutoText
                            color: Theme.ink
                            font.pixelSize: Math.round(board.clueFont)
                            horizontalAlignment: Text.AlignRight
                            verticalAlignment: Text.AlignVCenter
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 5
                        }

                        TapHandler {
                            onTapped: board.lineTapped(parent.objectName)
                        }
                    }
                }

                // Focus images W + 1 .. W + H, of the rows.
                Repeater {
                    model: board.rows

                    Rectangle {
                        required property int index
                        objectName: "Image2 (" + (board.columns + index + 1) + ")"
                        x: board.rowClueWidth + board.markGap
                        y: cells.y + cells.offset(index) + 1
                        width: board.mark
                        height: board.pitch - 3
                        radius: Math.min(width, height) / 2
                        color: board.unfocusedColor
                        onColorChanged: if (Qt.colorEqual(color, board.focusedColor)) board.reveal(false, index)

                        TapHandler {
                            onTapped: board.lineTapped(parent.objectName)
                        }
                    }
                }
            }

            // Where the two clue areas meet: over both, so that neither's clues show through.
            Rectangle {
                x: rowArea.x
                y: columnArea.y
                z: 3
                width: board.drawn.cellsLeft
                height: board.drawn.cellsTop
                color: Theme.surface
            }
        }
    }

    // Two fingers zoom about the point between them; the grid is laid out anew when they
    // let go.
    PinchHandler {
        id: pinch
        target: null
        property real startZoom: 1
        // The grid point first between the fingers, and where the fingers are now.
        property point startPoint
        property point at
        onActiveChanged: {
            at = view.mapFromItem(null, centroid.scenePosition.x, centroid.scenePosition.y)
            if (active) {
                startZoom = board.zoom
                startPoint = board.gridPointAt(at.x, at.y)
            } else {
                board.zoomAround(board.zoom * board.liveScale, at.x, at.y, startPoint)
            }
        }
        onUpdated: {
            at = view.mapFromItem(null, centroid.scenePosition.x, centroid.scenePosition.y)
            board.previewZoomAround(startZoom * activeScale, at.x, at.y, startPoint)
        }
    }

    // Ctrl and the wheel zoom about the pointer, as in a browser.
    WheelHandler {
        target: null
        acceptedModifiers: Qt.ControlModifier
        onWheel: (event) => {
            const at = view.mapFromItem(board, point.position.x, point.position.y)
            board.zoomAround(Geometry.wheelZoom(board.zoom, event.angleDelta.y > 0), at.x, at.y)
        }
    }
}
