import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth
import Kelda.Settings

// "/getting-started": the administrators' set-up guide, read-only; its button marks it as seen.
SecurityFormPage {
    id: page
    title: "Getting Started"
    maxWidth: 1100
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()

    GettingStartedScreenState { id: screen; objectName: "guideState" }
    property alias guide: screen

    readonly property color brandBlue: "#0058D0"
    readonly property var tones: ({ purple: "#A855F7", blue: "#3B82F6", teal: "#14B8A6" })

    // the welcome panel
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: hero.implicitHeight + 48
        radius: 16
        color: Theme.alpha(page.brandBlue, Theme.dark ? 0.22 : 0.08)
        border.width: 1
        border.color: Theme.alpha(page.brandBlue, Theme.dark ? 0.45 : 0.2)
        RowLayout {
            id: hero
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 24
            spacing: 20
            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                radius: 14
                color: page.brandBlue
                Icon { anchors.centerIn: parent; name: "account_balance_wallet"; size: 30; color: "white" }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Label {
                    Layout.fillWidth: true
                    text: "Welcome to Zarvo"
                    textFormat: Text.PlainText
                    font.pixelSize: 22
                    font.bold: true
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    text: "A quick guide to setting up your money transfer business. You can come back to this anytime from the menu."
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    Label {
        Layout.topMargin: 8
        text: "Setup checklist"
        textFormat: Text.PlainText
        font.pixelSize: 18
        font.bold: true
        color: Theme.text
    }

    // the numbered timeline
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        Repeater {
            model: screen.steps
            GuideTimelineStep {
                required property guideStep modelData
                Layout.fillWidth: true
                number: modelData.number
                title: modelData.title
                iconName: modelData.icon
                body: modelData.body
                last: modelData.last
                tone: page.brandBlue
            }
        }
    }

    // who controls what
    SettingsCard {
        padding: 20
        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            text: "Who controls what"
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.bold: true
            color: Theme.text
        }
        Repeater {
            model: screen.permissions
            RowLayout {
                id: perm
                required property guidePermission modelData
                required property int index
                readonly property color tone: page.tones[modelData.tone]
                Layout.fillWidth: true
                Layout.topMargin: perm.index > 0 ? 12 : 0
                spacing: 14
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 140
                    implicitHeight: chip.implicitHeight + 10
                    radius: height / 2
                    color: Theme.alpha(perm.tone, 0.14)
                    RowLayout {
                        id: chip
                        anchors.centerIn: parent
                        spacing: 6
                        Icon { name: perm.modelData.icon; size: 16; color: Theme.ink(perm.tone) }
                        Label {
                            text: perm.modelData.role
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: Theme.ink(perm.tone)
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: perm.modelData.text
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    Button {
        id: done
        Layout.fillWidth: true
        Layout.topMargin: 8
        topPadding: 14
        bottomPadding: 14
        onClicked: screen.finish()
        contentItem: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Icon { name: "check"; size: 20; color: Theme.brandText }
            Label {
                text: "Got it — Go to Dashboard"
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.brandText
            }
            Item { Layout.fillWidth: true }
        }
        background: Rectangle {
            implicitHeight: 48
            radius: 10
            color: done.down ? Qt.darker(page.brandBlue, 1.15) : page.brandBlue
        }
    }
}
