// Colours and type of the app, shared by every layout. The colours the screens paint (cells, focus
// images) are theirs: the keypad layout reads its first focus colours from its bridge.
pragma Singleton
import QtQuick

QtObject {
    readonly property color background: "#eef1f5"
    readonly property color surface: "#ffffff"
    readonly property color ink: "#1f2733"
    readonly property color muted: "#5f6b7a"
    readonly property color accent: "#2f6fdb"
    readonly property color accentInk: "#ffffff"
    readonly property color keyFace: "#ffffff"
    readonly property color keyBorder: "#c9d1dc"
    readonly property color danger: "#d64541"
    readonly property color warning: "#c62828"
    readonly property color disabledFace: "#d3d8df"
    readonly property color disabledInk: "#8d96a3"
    readonly property color panelBorder: "#d5dbe3"
    readonly property color gridLine: "#5d6675"
    // Over a screen while a question is asked.
    readonly property color scrim: "#99212833"
    // Cells before a solve paints them: a grey that none of white, black and yellow is.
    readonly property color cellInitial: "#c3c8cf"
    readonly property string monospace: "DejaVu Sans Mono"
}
