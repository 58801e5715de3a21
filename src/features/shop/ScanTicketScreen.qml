import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// "/scan-ticket": a ticket's code from the camera or a picked image, checked once; the result
// card marks a ticket used, "Scan Another" brings the camera back.
ListPage {
    id: page
    pageTitle: "Scan Ticket"

    MoneyRetryDialog { request: screen.check.money }
    ScanTicketScreenState { id: screen }
    CameraCodeReader { id: cameraCheck }

    // the result view
    Flickable {
        objectName: "scanResult"
        anchors.fill: parent
        visible: screen.showingResult
        contentWidth: width
        contentHeight: resultColumn.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: resultColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 16

            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                visible: screen.check.verifying
                running: visible
            }
            Rectangle {
                Layout.fillWidth: true
                visible: screen.check.hasError
                implicitHeight: errorText.implicitHeight + 24
                radius: 10
                color: Theme.alpha(Theme.red, 0.1)
                Label {
                    id: errorText
                    objectName: "scanError"
                    anchors.fill: parent
                    anchors.margins: 12
                    text: screen.check.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.error
                }
            }
            TicketVerifyResultCard {
                Layout.fillWidth: true
                visible: screen.check.hasResult
                card: screen.check.card
                busy: screen.check.redeeming
                onMarkUsed: screen.check.redeem()
            }
            Button {
                objectName: "scanAnotherButton"
                Layout.alignment: Qt.AlignHCenter
                text: "Scan Another"
                onClicked: screen.scanAnother()
                contentItem: Row {
                    spacing: 8
                    Icon { name: "qr_code_scanner"; size: 20; color: Theme.text; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Scan Another"
                        textFormat: Text.PlainText
                        color: Theme.text
                    }
                }
            }
        }
    }

    // the camera view
    Rectangle {
        objectName: "cameraView"
        anchors.fill: parent
        visible: !screen.showingResult
        color: "black"

        Loader {
            anchors.fill: parent
            active: cameraCheck.cameraAvailable && !screen.showingResult
            sourceComponent: CameraCodeView {
                onDetected: codes => screen.onDetect(codes)
            }
        }
        Label {
            objectName: "noCamera"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            visible: !cameraCheck.cameraAvailable
            text: "No camera found on this computer. Upload a picture of the ticket's QR code instead."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "white" // reads on the camera's dark frame
        }
        Rectangle {
            anchors.centerIn: parent
            width: 240
            height: 240
            radius: 16
            color: "transparent"
            border.width: 2
            border.color: "white"
            visible: cameraCheck.cameraAvailable
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 150
            implicitWidth: hint.implicitWidth
            implicitHeight: hint.implicitHeight
            Label {
                x: 1
                y: 1
                text: hint.text
                textFormat: Text.PlainText
                color: Qt.rgba(0, 0, 0, 0.8) // a shadow
            }
            Label {
                id: hint
                text: "Point the camera at the customer's ticket QR"
                textFormat: Text.PlainText
                color: "white" // reads on the camera's dark frame
            }
        }
        ScanActionButton {
            objectName: "uploadButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 70
            icon: "image"
            label: "Upload"
            onTapped: screen.pickFromGallery()
        }
    }
}
