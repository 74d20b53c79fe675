// The page every screen is laid out on: the app's background and the one scale of every size
// on a screen.
import QtQuick

Rectangle {
    // 1 at the default 450 x 800 window; every size on a screen scales with it.
    readonly property real u: Math.min(width / 450, height / 800)
    readonly property real margin: 8 * u
    readonly property real gap: 6 * u

    anchors.fill: parent
    color: Theme.background
}
