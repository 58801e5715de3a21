import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// One branch: name and status, phone, a block per currency, counts, and the administrator's actions.
ListCard {
    id: card
    property var branch: ({})
    property bool admin: false
    signal editOpening(string currency)
    signal edit()
    signal toggle()
    signal remove()

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: card.branch.name || ""
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 16
            color: Theme.text
            elide: Text.ElideRight
        }
        StatusPill {
            text: card.branch.statusText || ""
            tone: card.branch.isActive ? Theme.green : Theme.red
        }
    }
    Label {
        visible: card.branch.phone !== undefined
        text: card.branch.phone || ""
        textFormat: Text.PlainText
        color: Theme.textSecondary
    }
    Repeater {
        model: card.branch.balances || []
        delegate: CurrencyBalanceBlock {
            required property var modelData
            Layout.fillWidth: true
            balance: modelData
            onEditOpening: card.editOpening(modelData.currency)
        }
    }
    TextButton {
        visible: (card.branch.addCurrency || "").length > 0
        text: "Add currency"
        leftPadding: 4
        contentItem: Row {
            spacing: 6
            Icon { name: "add"; size: 18; color: Theme.primary; anchors.verticalCenter: parent.verticalCenter }
            Label {
                text: "Add currency"
                textFormat: Text.PlainText
                color: Theme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        onClicked: card.editOpening(card.branch.addCurrency)
    }
    Label {
        Layout.fillWidth: true
        text: card.branch.footer || ""
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.textSecondary
        elide: Text.ElideRight
    }
    RowLayout {
        visible: card.admin
        Layout.alignment: Qt.AlignRight
        spacing: 4
        TextButton { objectName: "editBranch:" + (card.branch.id || ""); text: "Edit"; onClicked: card.edit() }
        TextButton { text: card.branch.toggleText || ""; onClicked: card.toggle() }
        TextButton { objectName: "deleteBranch:" + (card.branch.id || ""); text: "Delete"; tint: Theme.red; onClicked: card.remove() }
    }
}
