import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shell

// One organization: name, owner and review state, its figures, and the administrator's actions.
ListCard {
    id: card
    // the organization's texts, each a key of the list's rows
    required property string orgId
    required property string name
    required property bool verified
    required property bool isActive
    required property string activeText
    required property string branchCount
    required property string userCount
    required property string txCount
    required property bool canApprove
    required property bool canReject
    required property string verifyText
    required property string toggleText
    // empty where the organization has none
    required property string subtitle
    required property string chipText
    required property string chipTone
    required property string ownerEmail
    required property string reason
    property bool busy: false
    signal approve()
    signal reject()
    signal verify()
    signal toggle()
    signal remove()

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 40
            implicitHeight: 40
            radius: 10
            color: Theme.alpha(Theme.primary, 0.12)
            Icon { anchors.centerIn: parent; name: "business"; size: 22; color: Theme.primary }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            NameWithBadge {
                Layout.fillWidth: true
                text: Format.shownName(card.name)
                verified: card.verified
                badgeSize: 15
                font.bold: true
                font.pixelSize: 16
                color: Theme.text
            }
            Label {
                Layout.fillWidth: true
                visible: card.subtitle.length > 0
                text: card.subtitle
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
            StatusPill {
                Layout.topMargin: 4
                visible: card.chipText.length > 0
                text: card.chipText
                tone: card.chipTone === "amber" ? Theme.amber : Theme.red
            }
        }
        StatusPill {
            Layout.alignment: Qt.AlignTop
            dot: true
            text: card.activeText
            tone: card.isActive ? Theme.green : Theme.red
        }
    }

    StatStrip {
        items: [{ icon: "account_tree", value: card.branchCount, label: "Branches" },
                { icon: "people", value: card.userCount, label: "Users" },
                { icon: "receipt_long", value: card.txCount, label: "Transactions" }]
    }

    MetaRow {
        Layout.fillWidth: true
        visible: card.ownerEmail.length > 0
        icon: "mail"
        text: card.ownerEmail
    }
    Label {
        Layout.fillWidth: true
        visible: card.reason.length > 0
        text: card.reason
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.ink(Theme.red)
        wrapMode: Text.Wrap
    }

    RowLayout {
        Layout.fillWidth: true
        visible: card.busy
        Item { Layout.fillWidth: true }
        BusyIndicator { implicitWidth: 28; implicitHeight: 28; padding: 0; running: card.busy }
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: !card.busy
        spacing: 6
        OutlinedButton {
            Layout.fillWidth: true
            objectName: "approveOrg:" + card.orgId
            visible: card.canApprove
            text: "Approve"
            tint: Theme.green
            onClicked: card.approve()
        }
        OutlinedButton {
            Layout.fillWidth: true
            objectName: "rejectOrg:" + card.orgId
            visible: card.canReject
            text: "Reject"
            tint: Theme.red
            onClicked: card.reject()
        }
        OutlinedButton {
            Layout.fillWidth: true
            objectName: "verifyOrg:" + card.orgId
            text: card.verifyText
            tint: card.verified ? Theme.verifiedBlue : Theme.primary
            onClicked: card.verify()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            OutlinedButton {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                objectName: "toggleOrg:" + card.orgId
                text: card.toggleText
                onClicked: card.toggle()
            }
            OutlinedButton {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                objectName: "deleteOrg:" + card.orgId
                text: "Delete"
                tint: Theme.red
                onClicked: card.remove()
            }
        }
    }
}
