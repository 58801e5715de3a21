import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core

// The top bar of a page with a way back: a back arrow (backClicked) and the title.
ToolBar {
    id: bar
    property string title: ""
    property bool showBack: true
    signal backClicked()

    Material.background: Theme.card
    Material.elevation: 0
    height: 56

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 16
        spacing: 4
        ToolButton {
            objectName: "backButton"
            visible: bar.showBack
            Accessible.name: "Back"
            contentItem: Icon { name: "arrow_back"; color: Theme.text; size: 24 }
            onClicked: bar.backClicked()
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: bar.showBack ? 0 : 20
            text: bar.title
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.text
            elide: Text.ElideRight
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.divider
    }
}
