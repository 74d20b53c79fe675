// A text of the tutorial's guidance in a box: at its font whatever its length, scrolled where the
// box is too short for it, with a scroll bar shown then, so that a reader sees there is more.
import QtQuick
import QtQuick.Controls.Basic

Flickable {
    id: view

    property alias text: text.text
    // The object name the screens write the text by, if any.
    property alias textName: text.objectName
    property real fontSize: 15
    // The height the whole text takes.
    readonly property real implicitTextHeight: text.implicitHeight

    contentWidth: width
    contentHeight: text.height
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    interactive: contentHeight > height
    // A text the screens write anew starts from its top.
    onImplicitTextHeightChanged: contentY = 0

    Text {
        id: text
        // The bar's room kept at the right, so that it never covers the words.
        width: view.width - bar.width - 2
        text: ""
        color: Theme.ink
        font.pixelSize: view.fontSize
        wrapMode: Text.WordWrap
    }

    ScrollBar.vertical: ScrollBar {
        id: bar
        policy: view.contentHeight > view.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }
}
