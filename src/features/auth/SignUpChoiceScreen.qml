import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// "/signup": which kind of account to register.
DoorSheetPage {
    id: page
    accent: Doors.business

    DoorChoiceState { id: screen; purpose: "signUp" }

    header: [
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            radius: 18
            color: Qt.rgba(1, 1, 1, 0.18)
            Icon { anchors.centerIn: parent; name: "app_registration"; color: "white"; size: 34 }
        },
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: "Create an Account"
            textFormat: Text.PlainText
            color: Theme.brandText
            font.pixelSize: 26
            font.bold: true
        },
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "What are you registering?"
            textFormat: Text.PlainText
            color: Theme.dimmed(Theme.brandText, 0.8, page.color)
            font.pixelSize: 15
        }
    ]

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
        lead: "Already have an account? "
        actionText: "Sign in"
        onClicked: screen.openSignIn()
    }
}
