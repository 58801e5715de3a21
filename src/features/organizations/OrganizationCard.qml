import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// One organization: name, owner and review state, its figures, and the administrator's actions.
ListCard {
    id: card
    property var org: ({})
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
                text: card.org.name || ""
                verified: card.org.verified === true
                badgeSize: 15
                font.bold: true
                font.pixelSize: 16
                color: Theme.text
            }
            Label {
                Layout.fillWidth: true
                visible: card.org.subtitle !== undefined
                text: card.org.subtitle || ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
            StatusPill {
                Layout.topMargin: 4
                visible: card.org.chipText !== undefined
                text: card.org.chipText || ""
                tone: card.org.chipTone === "amber" ? Theme.amber : Theme.red
            }
        }
        StatusPill {
            Layout.alignment: Qt.AlignTop
            dot: true
            text: card.org.activeText || ""
            tone: card.org.isActive ? Theme.green : Theme.red
        }
    }

    StatStrip {
        items: [{ icon: "account_tree", value: card.org.branchCount || "0", label: "Branches" },
                { icon: "people", value: card.org.userCount || "0", label: "Users" },
                { icon: "receipt_long", value: card.org.txCount || "0", label: "Transactions" }]
    }

    MetaRow {
        Layout.fillWidth: true
        visible: card.org.ownerEmail !== undefined
        icon: "mail"
        text: card.org.ownerEmail || ""
    }
    Label {
        Layout.fillWidth: true
        visible: card.org.reason !== undefined
        text: card.org.reason || ""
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
            objectName: "approveOrg:" + (card.org.id || "")
            visible: card.org.canApprove === true
            text: "Approve"
            tint: Theme.green
            onClicked: card.approve()
        }
        OutlinedButton {
            Layout.fillWidth: true
            objectName: "rejectOrg:" + (card.org.id || "")
            visible: card.org.canReject === true
            text: "Reject"
            tint: Theme.red
            onClicked: card.reject()
        }
        OutlinedButton {
            Layout.fillWidth: true
            objectName: "verifyOrg:" + (card.org.id || "")
            text: card.org.verifyText || ""
            tint: card.org.verified ? Theme.verifiedBlue : Theme.primary
            onClicked: card.verify()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            OutlinedButton {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                objectName: "toggleOrg:" + (card.org.id || "")
                text: card.org.toggleText || ""
                onClicked: card.toggle()
            }
            OutlinedButton {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                objectName: "deleteOrg:" + (card.org.id || "")
                text: "Delete"
                tint: Theme.red
                onClicked: card.remove()
            }
        }
    }
}
