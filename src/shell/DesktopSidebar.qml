import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shell

// The shell's side bar: the organization's or shop's identity, the role's menu, the version.
// The menu is one Tab stop (the open page's entry); the arrow keys, Home and End walk it.
Rectangle {
    id: bar
    objectName: "sidebar"
    property ShellState shell
    color: Theme.card

    // Puts the keyboard on the menu's Tab stop.
    function takeFocus() {
        const entry = menu.itemAtIndex(menu.tabIndex)
        if (entry) entry.forceActiveFocus(Qt.TabFocusReason)
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.divider
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 0
        visible: bar.shell && bar.shell.hasUser

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12

            Rectangle {
                id: logoBox
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 10
                color: Theme.alpha(Theme.brand, 0.15)
                clip: true
                readonly property url source: bar.shell && bar.shell.logo.length > 0 ? ViewRules.logoUrl(bar.shell.logo) : ""

                // the server's picture decoded at a bounded cost, cropped to fill as the other logos are
                PlainImage {
                    id: logoImage
                    anchors.fill: parent
                    source: logoBox.source
                    visible: status === PlainImage.Ready
                }
                Label {
                    anchors.centerIn: parent
                    visible: logoImage.status !== PlainImage.Ready
                    text: bar.shell ? bar.shell.initial : ""
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 18
                    color: Theme.ink(Theme.brand)
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                NameWithBadge {
                    Layout.fillWidth: true
                    text: Format.shownName(bar.shell ? bar.shell.headerName : "")
                    verified: bar.shell ? bar.shell.verified : false
                    font.bold: true
                    font.pixelSize: 14
                    color: Theme.text
                }
                Label {
                    text: bar.shell ? bar.shell.headerSubtitle : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
            }
        }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.divider }

        ListView {
            id: menu
            objectName: "sidebarMenu"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            spacing: 2
            boundsBehavior: Flickable.StopAtBounds
            // by count: the rows are read by index, so a new badge or location changes the entries in
            // place (the keyboard stays on its entry) instead of building them anew
            readonly property var rows: bar.shell ? bar.shell.menu : []
            model: rows.length
            ScrollBar.vertical: ScrollBar {}
            keyNavigationEnabled: false
            // the entry the arrow keys reached while the keyboard walks the menu, else the open
            // page's (else the first): once the keyboard leaves, it comes back to the open page's
            property int keyIndex: -1
            onActiveFocusChanged: if (!activeFocus) keyIndex = -1
            readonly property int activeIndex: {
                for (let i = 0; i < rows.length; ++i)
                    if (rows[i].active) return i
                return 0
            }
            readonly property int tabIndex: keyIndex >= 0 && keyIndex < count ? keyIndex : activeIndex
            function moveKey(to) {
                if (to < 0 || to >= count) return
                positionViewAtIndex(to, ListView.Contain)
                const entry = itemAtIndex(to)
                // the focus first: the entry it leaves stops being a Tab stop after
                if (entry) entry.forceActiveFocus(Qt.TabFocusReason)
                keyIndex = to
            }

            delegate: ItemDelegate {
                id: entry
                readonly property var row: menu.rows[index] || ({})
                required property int index
                objectName: "menuEntry:" + row.route
                width: ListView.view.width
                height: 44
                Accessible.name: row.label
                leftPadding: 20
                rightPadding: 16
                readonly property bool active: row.active === true
                readonly property color tint: active ? Theme.brand : Theme.textSecondary
                focusPolicy: index === menu.tabIndex ? Qt.TabFocus : Qt.NoFocus
                // the ring goes round the drawn entry, inside the list's edges
                readonly property Item focusFrame: background
                Keys.onUpPressed: menu.moveKey(index - 1)
                Keys.onDownPressed: menu.moveKey(index + 1)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Home) menu.moveKey(0)
                    else if (event.key === Qt.Key_End) menu.moveKey(menu.count - 1)
                    else return
                    event.accepted = true
                }

                background: Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    radius: 8
                    color: entry.active ? Theme.alpha(Theme.brand, Theme.dark ? 0.25 : 0.10)
                                        : (entry.hovered ? Theme.alpha(Theme.text, 0.05) : "transparent")
                }
                contentItem: RowLayout {
                    spacing: 12
                    Icon {
                        name: entry.row.icon
                        size: 20
                        color: entry.active ? Theme.brand : Theme.textSecondary
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.row.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.weight: entry.active ? Font.DemiBold : Font.Normal
                        color: entry.active ? Theme.ink(Theme.brand) : Theme.text
                    }
                    Rectangle {
                        visible: entry.row.badge > 0
                        Layout.preferredHeight: 20
                        Layout.preferredWidth: Math.max(20, badgeText.implicitWidth + 12)
                        radius: 10
                        color: Theme.brand
                        Label {
                            id: badgeText
                            anchors.centerIn: parent
                            text: entry.row.badge
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.bold: true
                            color: Theme.brandText
                        }
                    }
                }
                onClicked: bar.shell.go(row.route)
            }
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 12
            text: "Keldanet v1.0"
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.textSecondary
        }
    }
}
