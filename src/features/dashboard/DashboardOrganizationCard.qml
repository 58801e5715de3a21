import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Dashboard

// One organization on the platform dashboard: name, owner, status, figures and its switch.
ListCard {
    id: card
    required property dashboardOrganization org
    signal toggle()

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
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    text: Format.shownName(card.org.name)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.bold: true
                    font.pixelSize: 16
                    color: Theme.text
                }
                StatusPill {
                    objectName: "organizationStatus"
                    text: card.org.statusText
                    tone: card.org.isActive ? Theme.green : Theme.red
                }
            }
            Label {
                Layout.fillWidth: true
                visible: card.org.owner.length > 0
                text: card.org.owner
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: Theme.textSecondary
            }
        }
        OutlinedButton {
            id: toggleButton
            objectName: "organizationToggle:" + card.org.id
            Layout.alignment: Qt.AlignTop
            enabled: !card.org.busy
            text: card.org.toggleText
            tint: card.org.isActive ? Theme.red : Theme.green
            leftPadding: 36
            onClicked: card.toggle()
            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: !card.org.busy
                name: card.org.toggleIcon
                size: 18
                color: toggleButton.enabled ? toggleButton.tint : Theme.grey
            }
            BusyIndicator {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 24
                implicitHeight: 24
                padding: 0
                visible: card.org.busy
                running: visible
            }
        }
    }

    StatStrip {
        items: [{ icon: "account_tree", value: card.org.branchCount, label: "Branches" },
                { icon: "people", value: card.org.userCount, label: "Users" },
                { icon: "receipt_long", value: card.org.txCount, label: "Transactions" }]
    }
}
