import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// "/login": which door to sign in through; every signed-out user lands here.
DoorSheetPage {
    id: page
    accent: Doors.business
    showBack: false

    DoorChoiceState { id: screen; purpose: "signIn" }

    header: [
        AuthLogoTile { Layout.alignment: Qt.AlignHCenter },
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: "Zarvo"
            textFormat: Text.PlainText
            color: Theme.brandText
            font.pixelSize: 30
            font.bold: true
        },
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Welcome to Zarvonet"
            textFormat: Text.PlainText
            color: Theme.dimmed(Theme.brandText, 0.8, page.color)
            font.pixelSize: 15
        }
    ]

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Label {
            text: "Sign in as"
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.bold: true
            color: Theme.text
        }
        Label {
            Layout.fillWidth: true
            text: "Choose the type of account you're signing in to."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
        }
    }

    Repeater {
        model: screen.cards
        DoorChoiceCard {
            required property var modelData
            required property int index
            iconName: modelData.icon
            title: modelData.title
            subtitle: modelData.subtitle
            doorColor: modelData.color
            onClicked: screen.choose(index)
        }
    }

    TwoPartLink {
        lead: "New here? "
        actionText: "Register an account"
        onClicked: screen.openSignUp()
    }

    trailing: ToolButton {
        ToolTip.visible: hovered
        ToolTip.text: "Get in Touch"
        Accessible.name: "Get in Touch"
        contentItem: Icon { name: "support_agent"; color: "white"; size: 24 }
        onClicked: screen.openGetInTouch()
    }
}
