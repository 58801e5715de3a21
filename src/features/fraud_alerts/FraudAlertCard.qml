import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core

// One fraud alert: its type, who, severity, summary, the transfer it points to and its review.
ListCard {
    id: card
    // the alert's texts and colours, each a key of the list's rows
    required property string alertId
    required property string typeLabel
    required property color typeColor
    required property string typeIcon
    required property string who
    required property string severity
    required property color severityColor
    required property string summary
    required property bool canViewTransaction
    required property string created
    required property bool reviewed
    required property color reviewedColor
    property bool busy: false
    signal viewTransaction()
    signal markReviewed()

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 34
            implicitHeight: 34
            radius: 10
            color: Theme.alpha(card.typeColor, 0.15)
            Icon {
                anchors.centerIn: parent
                name: card.typeIcon
                size: 20
                color: card.typeColor
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.typeLabel
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.text
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.who
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.ink(Theme.grey)
                elide: Text.ElideRight
            }
        }
        StatusPill {
            Layout.alignment: Qt.AlignTop
            text: card.severity
            tone: card.severityColor
            tint: 0.15
        }
    }
    Label {
        Layout.fillWidth: true
        text: card.summary
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.text
    }
    TextButton {
        Layout.alignment: Qt.AlignLeft
        visible: card.canViewTransaction
        text: "View Transaction"
        font.pixelSize: 13
        contentItem: Row {
            spacing: 6
            Icon { anchors.verticalCenter: parent.verticalCenter; name: "receipt"; size: 18; color: Theme.primary }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "View Transaction"
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.primary
            }
        }
        onClicked: card.viewTransaction()
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.fillWidth: true
            text: card.created
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.ink(Theme.grey)
            elide: Text.ElideRight
        }
        OutlinedButton {
            id: review
            objectName: "markReviewed:" + card.alertId
            visible: !card.reviewed
            enabled: !card.busy
            text: "Mark Reviewed"
            font.pixelSize: 13
            leftPadding: 14
            rightPadding: 14
            contentItem: Item {
                implicitWidth: reviewLabel.implicitWidth
                implicitHeight: reviewLabel.implicitHeight
                Label {
                    id: reviewLabel
                    anchors.centerIn: parent
                    visible: !card.busy
                    text: "Mark Reviewed"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.ink(review.enabled ? review.tint : Theme.grey)
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    padding: 0
                    visible: card.busy
                    running: visible
                }
            }
            onClicked: card.markReviewed()
        }
        Row {
            visible: card.reviewed
            spacing: 4
            Icon { anchors.verticalCenter: parent.verticalCenter; name: "check_circle"; size: 18; color: card.reviewedColor }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Reviewed"
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.ink(card.reviewedColor)
            }
        }
    }
}
