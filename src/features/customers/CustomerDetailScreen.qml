import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core
import Kelda.Auth
import Kelda.Customers
import Kelda.Kyc

// "/customers/:id": one customer's identity details as a form, the ID photo with its upload, and
// the transfers and payments linked to the customer, newest first; a transfer opens its page.
ListPage {
    id: page
    property string customerId: ""
    pageTitle: screen.title
    loading: screen.loading
    error: screen.error
    hasError: screen.hasError
    showBack: App.router ? App.router.canPop : false
    onBackClicked: App.router.pop()
    tools: RefreshNote {
        objectName: "customerRefresh"
        refresh: screen.writes.refresh
    }

    CustomerDetailScreenState { id: screen; customerId: page.customerId }
    Component.onCompleted: screen.open()

    // One column rather than a list with a header: the header would grow once the photo shows
    // and leave the view scrolled past the top.
    Flickable {
        id: list
        objectName: "detailList"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 16 + 96
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: list.width - 32
            spacing: 12

            CircleAvatarInitials {
                Layout.alignment: Qt.AlignHCenter
                radius: 36
                name: screen.customerName
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                visible: screen.hasPhone
                text: screen.phone
                textFormat: Text.PlainText
                color: Theme.ink(Theme.grey)
            }
            SectionHeader { text: "Profile" }
            SecretTextField {
                label: "Name"
                input.objectName: "nameField"
                text: screen.name
                onEdited: t => screen.name = t
            }
            SecretTextField {
                label: "ID Type"
                input.objectName: "idTypeField"
                text: screen.idType
                onEdited: t => screen.idType = t
            }
            SecretTextField {
                label: "ID Number"
                input.objectName: "idNumberField"
                text: screen.idNumber
                onEdited: t => screen.idNumber = t
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    text: "Notes"
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.pixelSize: 13
                }
                // grows with its text up to three lines, then scrolls
                AreaScrollView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(notes.implicitHeight,
                                                     3 * notes.font.pixelSize * 1.4 + notes.topPadding + notes.bottomPadding)
                    FormTextArea {
                        id: notes
                        objectName: "notesField"
                        text: screen.notes
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: 16
                        onTextChanged: if (activeFocus) screen.notes = text
                    }
                }
            }
            KycPhoto {
                objectName: "idPhoto"
                Layout.fillWidth: true
                visible: screen.hasPhoto
                hasPhoto: screen.hasPhoto
                source: screen.photoUrl
                photoHeight: 160
            }
            OutlinedButton {
                id: photoButton
                objectName: "photoButton"
                Layout.alignment: Qt.AlignLeft
                text: screen.photoButtonText
                enabled: !screen.uploading
                onClicked: screen.pickAndUploadPhoto()
                rightPadding: 16
                contentItem: RowLayout {
                    spacing: 8
                    Item {
                        implicitWidth: 18
                        implicitHeight: 18
                        Icon {
                            anchors.centerIn: parent
                            visible: !screen.uploading
                            name: "upload"
                            size: 18
                            color: photoButton.enabled ? photoButton.tint : Theme.grey
                        }
                        BusyIndicator {
                            anchors.fill: parent
                            padding: 0
                            visible: screen.uploading
                            running: visible
                        }
                    }
                    Label {
                        text: photoButton.text
                        textFormat: Text.PlainText
                        font: photoButton.font
                        color: Theme.ink(photoButton.enabled ? photoButton.tint : Theme.grey)
                    }
                }
            }
            // a change whose outcome is unknown is said above the button, also after the page was left
            WriteWarnings {
                Layout.fillWidth: true
                writes: screen.writes
            }
            ButtonSpinner {
                objectName: "saveButton"
                Layout.fillWidth: true
                text: "Save Profile"
                busy: screen.saving
                onClicked: screen.save()
            }
            SectionHeader {
                objectName: "historyTitle"
                Layout.topMargin: 8
                text: screen.historyTitle
            }
            Label {
                Layout.fillWidth: true
                visible: screen.history.count === 0
                text: "No transfers or payments linked to this customer yet"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.ink(Theme.grey)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: screen.history
                    delegate: HistoryRow {
                        id: historyRow
                        required property int index
                        objectName: "historyRow" + index
                        Layout.fillWidth: true
                        onOpened: screen.openTransfer(historyRow.transferId)
                    }
                }
            }
        }
    }

    PullToRefresh {
        target: list
        onRefresh: screen.load()
    }
}
