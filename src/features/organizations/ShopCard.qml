import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Organizations

// One shop on the shops tab: name, Pay ID and status, holds, figures, its integration and its actions.
// `marks` holds the actions still in flight for it.
ListCard {
    id: card
    // the shop's texts, each a key of the list's rows
    required property string shopId
    required property string name
    required property string payIdText
    required property bool verified
    required property bool isActive
    required property string statusText
    required property bool withdrawalSuspended
    required property var holdLines  // texts
    required property string agencies
    required property string payments
    required property int integrationIndex
    required property string integrationText
    required property string verifyText
    required property string toggleText
    required property string suspendText
    required property bool suspendAsks
    required property string ownerEmail  // empty: none
    required property shopMarks marks
    property var integrationLabels: []
    signal toggle()
    signal toggleVerify()
    signal toggleSuspend()
    signal remove()
    signal holdFunds()
    signal integrationChosen(int index)

    readonly property color darkAmber: "#B45309"

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 10
            color: Theme.alpha(Theme.amber, 0.15)
            Icon { anchors.centerIn: parent; name: "storefront"; size: 22; color: Theme.amber }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            ShopNameRow {
                Layout.fillWidth: true
                name: card.name
                verified: card.verified
            }
            Label {
                text: card.payIdText
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 13
                color: Theme.textSecondary
            }
        }
        StatusPill {
            text: card.statusText
            tone: card.isActive ? Theme.green : Theme.red
        }
    }
    StatusPill {
        visible: card.withdrawalSuspended
        text: "Withdrawals suspended"
        tone: Theme.amber
    }
    Repeater {
        model: card.holdLines
        delegate: RowLayout {
            required property string modelData
            Layout.fillWidth: true
            spacing: 6
            Icon { name: "lock"; size: 16; color: Theme.amber }
            Label {
                Layout.fillWidth: true
                text: parent.modelData
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.text
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    StatStrip {
        items: [{ icon: "business", value: card.agencies, label: "Agencies" },
                { icon: "receipt_long", value: card.payments, label: "Payments" }]
    }
    MetaRow {
        Layout.fillWidth: true
        visible: card.ownerEmail.length > 0
        icon: "mail"
        text: card.ownerEmail
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Icon { name: "power"; size: 18; color: Theme.textSecondary }
        Label {
            text: "Integration:"
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.textSecondary
        }
        PlainComboBox {
            id: integration
            objectName: "integration:" + card.shopId
            Layout.fillWidth: true
            visible: !card.marks.integration
            flat: true
            model: card.integrationLabels
            readonly property int shopIndex: card.integrationIndex
            currentIndex: shopIndex
            // a key the server no longer lists names itself until another entry is chosen
            displayText: currentIndex < 0 ? card.integrationText : currentText
            onActivated: index => {
                card.integrationChosen(index)
                // the shop's own choice shows until a reload brings the new one; a refusal keeps it
                currentIndex = Qt.binding(() => integration.shopIndex)
            }
        }
        BusyIndicator {
            visible: card.marks.integration
            running: visible
            implicitWidth: 24
            implicitHeight: 24
            padding: 0
        }
        Item { visible: card.marks.integration; Layout.fillWidth: true }
    }
    OutlinedButton {
        Layout.fillWidth: true
        objectName: "verifyShop:" + card.shopId
        text: card.verifyText
        tint: card.verified ? Theme.verifiedBlue : Theme.primary
        enabled: !card.marks.toggling
        onClicked: card.toggleVerify()
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        ActionSlot {
            busy: card.marks.toggling
            OutlinedButton { objectName: "toggleShop:" + card.shopId; anchors.fill: parent; text: card.toggleText; onClicked: card.toggle() }
        }
        ActionSlot {
            busy: card.marks.deleting
            OutlinedButton { objectName: "deleteShop:" + card.shopId; anchors.fill: parent; text: "Delete"; tint: Theme.red; onClicked: card.remove() }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        ActionSlot {
            busy: card.marks.suspending
            OutlinedButton {
                objectName: "suspendShop:" + card.shopId
                anchors.fill: parent
                text: card.suspendText
                tint: card.withdrawalSuspended ? Theme.green : card.darkAmber
                onClicked: card.toggleSuspend()
            }
        }
        ActionSlot {
            OutlinedButton { objectName: "holdFunds:" + card.shopId; anchors.fill: parent; text: "Hold Funds"; tint: Theme.amber; onClicked: card.holdFunds() }
        }
    }

    // Half of a button row: its button, or a small spinner while the action runs.
    component ActionSlot: Item {
        id: slot
        property bool busy: false
        default property alias button: holder.data
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 40
        Item { id: holder; anchors.fill: parent; visible: !slot.busy }
        BusyIndicator {
            anchors.centerIn: parent
            visible: slot.busy
            running: visible
            width: 24
            height: 24
            padding: 0
        }
    }
}
