import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda

// "/signup/business" and "/signup/shop": e-mail, code, details, done.
SecurityFormPage {
    id: page
    property string door: "business"
    title: form.title
    barColor: form.accent
    barText: "white"
    maxWidth: 440
    showBar: form.step !== "done"
    // the code and details steps go back a step; the e-mail step leaves the page
    showBack: form.step !== "email" || (App.router ? App.router.canPop : false)
    onBackClicked: form.step === "email" ? App.router.pop() : form.back()

    SignUpScreenState { id: form; door: page.door }
    property alias form: form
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
        visible: form.step !== "done"
        position: form.position
        accent: form.accent
    }
    Banner { text: form.step !== "details" ? form.error : "" }

    // e-mail step
    ColumnLayout {
        visible: form.step === "email"
        Layout.fillWidth: true
        spacing: 16
        Title { text: "What's your email?" }
        Grey { text: "We'll send you a verification code." }
        SecretTextField {
            label: "Email"
            text: form.email
            inputMethodHints: Qt.ImhEmailCharactersOnly
            onEdited: text => form.email = text
            onAccepted: form.requestOtp()
        }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Send Code"
            fill: form.accent
            busy: form.busy
            onClicked: form.requestOtp()
        }
    }

    // code step
    ColumnLayout {
        visible: form.step === "code"
        Layout.fillWidth: true
        spacing: 16
        Title { text: "Enter verification code" }
        Grey { text: form.sentTo }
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
                        text: form.codeDigits[slot.index]
                        horizontalAlignment: TextInput.AlignHCenter
                        inputMethodHints: Qt.ImhDigitsOnly
                        font.pixelSize: 22
                        font.bold: true
                        // the state keeps the digits and spreads pastes over the boxes
                        onTextEdited: form.codeEdited(slot.index, text)
                    }
                }
            }
        }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Verify"
            fill: form.accent
            busy: form.busy
            onClicked: form.verifyCode()
        }
        Button {
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: form.resendLabel
            enabled: form.resendEnabled
            onClicked: form.requestOtp()
        }
    }

    Connections {
        target: form
        function onFocusBox(box) { boxes.itemAt(box).box.forceActiveFocus() } // qmllint disable type
        function onStepChanged() { if (form.step === "code") boxes.itemAt(0).box.forceActiveFocus() } // qmllint disable type
    }

    // details step
    ColumnLayout {
        visible: form.step === "details"
        Layout.fillWidth: true
        spacing: 16
        Title { text: form.detailsTitle }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 6
            AbstractButton {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 80
                implicitHeight: 80
                Accessible.name: form.logoLabel
                onClicked: form.pickLogo()
                contentItem: Item {}
                background: Rectangle {
                    radius: 40
                    color: Theme.fieldFill
                    clip: true
                    Image {
                        anchors.fill: parent
                        visible: form.logoUrl.toString().length > 0
                        source: form.logoUrl
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize.width: 160
                        sourceSize.height: 160
                    }
                    Icon {
                        anchors.centerIn: parent
                        visible: form.logoUrl.toString().length === 0
                        name: "add_a_photo"
                        color: Theme.textSecondary
                    }
                }
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: form.logoLabel
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.textSecondary
            }
        }
        SecretTextField {
            label: form.nameLabel
            leadingIcon: form.isShop ? "storefront" : "business"
            text: form.name
            onEdited: text => form.name = text
        }
        SecretTextField {
            label: "Your Full Name"
            text: form.fullName
            onEdited: text => form.fullName = text
        }
        SecretTextField {
            visible: form.isShop
            label: "Phone Number"
            text: form.phone
            inputMethodHints: Qt.ImhDialableCharactersOnly
            onEdited: text => form.phone = text
        }
        SecretTextField {
            label: "Password"
            hint: "Min 8 chars, upper + lower + number + special char"
            secret: true
            text: form.password
            hidden: form.passwordHidden
            onEdited: text => form.password = text
            onToggled: form.passwordHidden = !form.passwordHidden
        }
        SecretTextField {
            label: "Confirm Password"
            secret: true
            text: form.confirmation
            hidden: form.confirmationHidden
            onEdited: text => form.confirmation = text
            onToggled: form.confirmationHidden = !form.confirmationHidden
        }
        Banner { text: form.step === "details" ? form.error : "" }
        ButtonSpinner {
            Layout.fillWidth: true
            text: "Create Account"
            fill: form.accent
            busy: form.busy
            onClicked: form.submitDetails()
        }
    }

    // done step
    ColumnLayout {
        visible: form.step === "done"
        Layout.fillWidth: true
        spacing: 14
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            width: 88
            height: 88
            radius: 44
            color: form.isShop ? Theme.green : Theme.amber
            Icon {
                anchors.centerIn: parent
                name: form.isShop ? "check" : "verified_user"
                color: "white"
                size: 44
            }
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: form.doneTitle
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.bold: true
            color: Theme.text
        }
        Grey {
            horizontalAlignment: Text.AlignHCenter
            text: form.doneLine
        }
        Rectangle {
            visible: form.showPayId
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
                        text: form.payIdText
                        textFormat: Text.PlainText
                        font.pixelSize: 28
                        font.bold: true
                        color: Theme.text
                    }
                    ToolButton {
                        Accessible.name: "Copy"
                        contentItem: Icon { name: "content_copy"; color: Theme.text; size: 22 }
                        onClicked: form.copyPayId()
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
                    text: form.registeredName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.bold: true
                    color: Theme.text
                }
                Grey { text: form.registeredEmail }
            }
        }
        ButtonSpinner {
            objectName: "goToLogin"
            Layout.fillWidth: true
            text: form.loginButtonText
            iconName: "login"
            fill: form.accent
            onClicked: form.goToLogin()
        }
    }
}
