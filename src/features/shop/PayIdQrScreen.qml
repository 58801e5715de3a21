import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// The shop's Pay ID as a QR code for other shops to scan; pushed by the shop dashboard.
// Saves the card to the pictures folder, shares it, prints it for display.
Page {
    id: page
    property string payId: ""
    property string shopName: ""
    property string logo: ""

    PayIdQrScreenState {
        id: screen
        payId: page.payId
        shopName: page.shopName
        logo: page.logo
    }

    background: Rectangle { color: Theme.pageBackground }
    header: TitleBar {
        title: "Pay ID QR Code"
        showBack: App.router ? App.router.canPop : false
        onBackClicked: App.router.pop()
    }

    WatermarkBackground {
        anchors.fill: parent
        Flickable {
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(height, column.implicitHeight + 48)
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                width: Math.min(parent.width - 48, 420)
                x: (parent.width - width) / 2
                y: Math.max(24, (Math.max(page.height - 56, implicitHeight + 48) - implicitHeight) / 2 - 24)
                spacing: 16

                Label {
                    objectName: "qrShopName"
                    Layout.fillWidth: true
                    text: Format.shownName(screen.shopName)
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 20
                    font.bold: true
                    color: Theme.text
                }
                Label {
                    Layout.fillWidth: true
                    text: "Other businesses can scan this to pay you instantly"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                }

                // the card as it is saved: 20 of white around the 240 code, which has 10 of its own
                Item {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 280
                    implicitHeight: 280
                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 4
                        anchors.bottomMargin: -4
                        radius: 18
                        color: Qt.rgba(0, 0, 0, 0.08)
                    }
                    Rectangle {
                        objectName: "qrCard"
                        anchors.fill: parent
                        radius: 16
                        color: "white"
                        QrCodeView {
                            objectName: "payIdQr"
                            x: 30
                            y: 30
                            width: 220
                            height: 220
                            margin: 0
                            text: screen.payId
                        }
                    }
                }

                Label {
                    objectName: "qrPayId"
                    Layout.fillWidth: true
                    text: screen.payIdText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font.family: "monospace"
                    font.pixelSize: 26
                    font.bold: true
                    font.letterSpacing: 4
                    color: Theme.text
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    ResultActionButton {
                        objectName: "saveQrButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        outlined: true
                        iconName: "download"
                        text: "Save"
                        busy: screen.saving
                        onClicked: screen.save()
                    }
                    ResultActionButton {
                        objectName: "shareQrButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        outlined: true
                        iconName: "share"
                        text: "Share"
                        busy: screen.sharing
                        onClicked: screen.share()
                    }
                }
                ResultActionButton {
                    objectName: "printQrButton"
                    Layout.fillWidth: true
                    iconName: "print"
                    text: screen.printing ? "Printing…" : "Print for Display"
                    busy: screen.printing
                    onClicked: screen.print(page) // qmllint disable type
                }
            }
        }
    }
}
