import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth

// "/signup/business" and "/signup/shop": e-mail, code, details, done.
SecurityFormPage {
    id: page
    property string door: "business"
    title: screen.title
    barColor: Theme.solid(screen.accent)
    barText: Theme.brandText
    maxWidth: 440
    showBar: screen.step !== "done"
    // the code and details steps go back a step; the e-mail step leaves the page
    showBack: screen.step !== "email" || (App.router ? App.router.canPop : false)
    onBackClicked: screen.step === "email" ? App.router.pop() : screen.back()

    SignUpScreenState { id: screen; door: page.door }
    property alias form: screen
    property alias codeBoxes: boxes

    component Title: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 20
        font.bold: true
        color: Theme.text
    }
    component Grey: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textSecondary
    }
    component Banner: Rectangle {
        property string text: ""
        visible: text.length > 0
        Layout.fillWidth: true
        implicitHeight: visible ? bannerLabel.implicitHeight + 24 : 0
        radius: 8
        color: Theme.errorPanel
        border.width: 1
        border.color: Theme.red
        Label {
            id: bannerLabel
            anchors.fill: parent
            anchors.margins: 12
            text: parent.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.error
        }
    }

    SignUpStepIndicator {
        visible: screen.step !== "done"
        position: screen.position
        accent: screen.accent
    }
    Banner { text: screen.step !== "details" ? screen.error : "" }

    // e-mail step
    ColumnLayout {
        visible: screen.step === "email"
        Layout.fillWidth: true
        spacing: 16
        Title { text: "What's your email?" }
        Grey { text: "We'll send you a verification code." }
        SecretTextField {
            label: "Email"
            text: screen.email
            inputMethodHints: Qt.ImhEmailCharactersOnly
            onEdited: text => screen.email = text
            onAccepted: screen.requestOtp()
        }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Send Code"
            fill: screen.accent
            busy: screen.busy
            onClicked: screen.requestOtp()
        }
    }

    // code step
    ColumnLayout {
        visible: screen.step === "code"
        Layout.fillWidth: true
        spacing: 16
        Title { text: "Enter verification code" }
        Grey { text: screen.sentTo }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                id: boxes
                model: 6
                Item {
                    id: slot
                    required property int index
                    property alias box: box
                    Layout.fillWidth: true
                    implicitHeight: box.implicitHeight
                    TextField {
                        id: box
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 44
                        text: screen.codeDigits[slot.index]
                        horizontalAlignment: TextInput.AlignHCenter
                        inputMethodHints: Qt.ImhDigitsOnly
                        font.pixelSize: 22
                        font.bold: true
                        // the state keeps the digits and spreads pastes over the boxes
                        onTextEdited: screen.codeEdited(slot.index, text)
                    }
                }
            }
        }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Verify"
            fill: screen.accent
            busy: screen.busy
            onClicked: screen.verifyCode()
        }
        Button {
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: screen.resendLabel
            enabled: screen.resendEnabled
            onClicked: screen.requestOtp()
        }
    }

    Connections {
        target: screen
        function onFocusBox(box) { boxes.itemAt(box).box.forceActiveFocus() } // qmllint disable type
        function onStepChanged() { if (screen.step === "code") boxes.itemAt(0).box.forceActiveFocus() } // qmllint disable type
    }

    // details step
    ColumnLayout {
        visible: screen.step === "details"
        Layout.fillWidth: true
        spacing: 16
        Title { text: screen.detailsTitle }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 6
            AbstractButton {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 80
                implicitHeight: 80
                Accessible.name: screen.logoLabel
                onClicked: screen.pickLogo()
                contentItem: Item {}
                background: Rectangle {
                    radius: 40
                    color: Theme.fieldFill
                    clip: true
                    Image {
                        anchors.fill: parent
                        visible: screen.logoUrl.toString().length > 0
                        source: screen.logoUrl
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize.width: 160
                        sourceSize.height: 160
                    }
                    Icon {
                        anchors.centerIn: parent
                        visible: screen.logoUrl.toString().length === 0
                        name: "add_a_photo"
                        color: Theme.textSecondary
                    }
                }
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: screen.logoLabel
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
            }
        }
        SecretTextField {
            label: screen.nameLabel
            leadingIcon: screen.isShop ? "storefront" : "business"
            text: screen.name
            onEdited: text => screen.name = text
        }
        SecretTextField {
            label: "Your Full Name"
            text: screen.fullName
            onEdited: text => screen.fullName = text
        }
        SecretTextField {
            visible: screen.isShop
            label: "Phone Number"
            text: screen.phone
            inputMethodHints: Qt.ImhDialableCharactersOnly
            onEdited: text => screen.phone = text
        }
        SecretTextField {
            label: "Password"
            hint: "Min 8 chars, upper + lower + number + special char"
            secret: true
            text: screen.password
            hidden: screen.passwordHidden
            onEdited: text => screen.password = text
            onToggled: screen.passwordHidden = !screen.passwordHidden
        }
        SecretTextField {
            label: "Confirm Password"
            secret: true
            text: screen.confirmation
            hidden: screen.confirmationHidden
            onEdited: text => screen.confirmation = text
            onToggled: screen.confirmationHidden = !screen.confirmationHidden
        }
        Banner { text: screen.step === "details" ? screen.error : "" }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Create Account"
            fill: screen.accent
            busy: screen.busy
            onClicked: screen.submitDetails()
        }
    }

    // done step
    ColumnLayout {
        visible: screen.step === "done"
        Layout.fillWidth: true
        spacing: 14
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            width: 88
            height: 88
            radius: 44
            color: screen.isShop ? Theme.green : Theme.amber
            Icon {
                anchors.centerIn: parent
                name: screen.isShop ? "check" : "verified_user"
                color: "white"
                size: 44
            }
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: screen.doneTitle
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.bold: true
            color: Theme.text
        }
        Grey {
            horizontalAlignment: Text.AlignHCenter
            text: screen.doneLine
        }
        Rectangle {
            visible: screen.showPayId
            Layout.fillWidth: true
            implicitHeight: payColumn.implicitHeight + 28
            radius: 12
            color: Theme.alpha(Theme.amber, 0.12)
            ColumnLayout {
                id: payColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 14
                spacing: 6
                Label {
                    text: "Your Pay ID"
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: screen.payIdText
                        textFormat: Text.PlainText
                        font.pixelSize: 28
                        font.bold: true
                        color: Theme.text
                    }
                    ToolButton {
                        Accessible.name: "Copy"
                        contentItem: Icon { name: "content_copy"; color: Theme.text; size: 22 }
                        onClicked: screen.copyPayId()
                    }
                }
                Grey {
                    font.pixelSize: 12
                    text: "Take this Pay ID to any Money Transfer Agency to register — that's where customers can pay you and have it show up in your account."
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: nameColumn.implicitHeight + 28
            radius: 12
            color: Theme.alpha(Theme.brand, 0.08)
            ColumnLayout {
                id: nameColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 14
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: screen.registeredName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.bold: true
                    color: Theme.text
                }
                Grey { text: screen.registeredEmail }
            }
        }
        ButtonSpinner {
            objectName: "goToLogin"
            Layout.fillWidth: true
            text: screen.loginButtonText
            iconName: "login"
            fill: screen.accent
            onClicked: screen.goToLogin()
        }
    }
}
