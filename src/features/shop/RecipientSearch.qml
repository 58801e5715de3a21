import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// Finding the shop to send to: its Pay ID, or one of the shops sent to lately.
ColumnLayout {
    id: search
    required property SendMoneyScreenState sendState
    spacing: 12

    Label {
        Layout.fillWidth: true
        text: "Find a company by its Pay ID (or scan its QR code) to send money to — only companies linked to the same Money Transfer Agency as you can be found."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textSecondary
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        LabeledField {
            objectName: "payIdField"
            Layout.fillWidth: true
            label: "Recipient's Pay ID"
            placeholderText: "e.g. 1234567"
            numeric: true
            text: search.sendState.payIdText
            onEdited: t => search.sendState.payIdText = t
            onAccepted: search.sendState.search()
        }
        ButtonSpinner {
            objectName: "searchButton"
            Layout.alignment: Qt.AlignBottom
            Layout.preferredHeight: 56
            iconName: "search"
            text: ""
            Accessible.name: "Search"
            busy: search.sendState.searching
            allowed: !search.sendState.searching
            onClicked: search.sendState.search()
        }
    }
    Label {
        objectName: "searchError"
        Layout.fillWidth: true
        visible: text.length > 0
        text: search.sendState.searchError
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.error
    }

    Label {
        visible: search.sendState.recents.count > 0
        text: "Recently Sent To"
        textFormat: Text.PlainText
        font.bold: true
        color: Theme.text
    }
    ListView {
        objectName: "recentStrip"
        Layout.fillWidth: true
        Layout.preferredHeight: 84
        visible: count > 0
        orientation: ListView.Horizontal
        spacing: 14
        clip: true
        model: search.sendState.recents
        delegate: Item {
            id: entry
            required property string name
            required property string payId
            required property int index
            objectName: "recent_" + index
            width: 64
            height: 84
            CircleAvatarInitials {
                id: avatar
                anchors.horizontalCenter: parent.horizontalCenter
                radius: 26
                name: entry.name
            }
            Label {
                anchors.top: avatar.bottom
                anchors.topMargin: 4
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: entry.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.text
            }
            TapHandler { onTapped: search.sendState.searchRecent(entry.payId) }
            KeyOpener {
                objectName: "recentOpen_" + entry.index
                onClicked: search.sendState.searchRecent(entry.payId)
            }
        }
    }
}
