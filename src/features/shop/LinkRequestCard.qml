import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// One link request waiting for the shop's answer, a row of the dashboard's linkRequests;
// `answering` while its answer is on its way.
Rectangle {
    id: card
    required property linkRequestEntry request
    property bool answering: false
    signal answer(bool approve)

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Theme.card
    border.width: 1
    border.color: Theme.cardBorder

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: Format.shownName(card.request.organizationName)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.bold: true
                    color: Theme.text
                }
                Label {
                    objectName: "linkRequestSubtitle"
                    Layout.fillWidth: true
                    text: card.request.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
            }
            BusyIndicator {
                visible: card.answering
                running: visible
                implicitWidth: 24
                implicitHeight: 24
                padding: 0
            }
            ToolButton {
                objectName: "reject_" + card.request.id
                visible: !card.answering
                Accessible.name: "Reject"
                ToolTip.visible: hovered
                ToolTip.text: "Reject"
                contentItem: Icon { name: "close"; color: Theme.red; size: 22 }
                onClicked: card.answer(false)
            }
            ToolButton {
                objectName: "approve_" + card.request.id
                visible: !card.answering
                Accessible.name: "Approve"
                ToolTip.visible: hovered
                ToolTip.text: "Approve"
                contentItem: Icon { name: "check"; color: Theme.green; size: 22 }
                onClicked: card.answer(true)
            }
        }

        // the agency's contact person, when the request names one
        Rectangle {
            Layout.fillWidth: true
            visible: card.request.hasContact
            height: 1
            color: Theme.divider
        }
        Label {
            visible: card.request.hasContact
            text: "Linked on behalf of"
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.bold: true
            color: Theme.textSecondary
        }
        RowLayout {
            objectName: "linkContact"
            Layout.fillWidth: true
            visible: card.request.hasContact
            spacing: 12
            Item {
                visible: card.request.hasPhoto
                implicitWidth: 52
                implicitHeight: 52
                PlainImage {
                    id: photo
                    anchors.fill: parent
                    radius: 8
                    source: card.request.photoUrl
                    visible: status === PlainImage.Ready
                }
                Rectangle {
                    anchors.fill: parent
                    visible: photo.status !== PlainImage.Ready
                    radius: 8
                    color: Theme.fieldFill
                    Icon { anchors.centerIn: parent; name: "badge"; size: 24; color: Theme.textSecondary }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: Format.shownName(card.request.contactFullName)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.weight: Font.DemiBold
                    color: Theme.text
                }
                Label {
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: card.request.contactPhone
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
                Label {
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: card.request.contactIdLine
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
            }
        }
    }
}
