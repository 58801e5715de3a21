import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// The shaded line naming the signed-in user's branch, which pays a withdrawal out.
Rectangle {
    id: box
    required property string branchName
    Layout.fillWidth: true
    implicitHeight: payingRow.implicitHeight + 24
    radius: 8
    color: Theme.alpha(Theme.text, 0.05)
    RowLayout {
        id: payingRow
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        Icon { name: "storefront"; size: 18; color: Theme.textSecondary }
        Row {
            Layout.fillWidth: true
            Label {
                text: "Paying out from "
                textFormat: Text.PlainText
                color: Theme.text
            }
            Label {
                objectName: "payingFrom"
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
                text: Format.shownName(box.branchName)
            }
        }
    }
}
