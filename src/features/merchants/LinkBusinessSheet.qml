import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Merchants

// Asks to link a shop by its Pay ID on behalf of a person, with that person's ID photo; closes
// with true once the server took the request.
BottomSheet {
    id: sheet
    submitButton: saveButton
    readonly property alias state: screen
    title: "Link a Business"

    LinkBusinessSheetState {
        id: screen
        onSaved: sheet.finish(true)
    }
    MoneyRetryDialog { request: screen.outcomes }

    SheetNote {
        text: "Enter the Pay ID the shop/store gave you, and the details of the person you're linking on behalf of — they'll need to confirm the request in their own app before it's active."
    }
    SheetError { text: screen.error }
    LabeledField {
        objectName: "linkPayId"
        Layout.fillWidth: true
        label: "Pay ID *"
        placeholderText: "1234567"
        numeric: true
        monospace: true
        text: screen.payId
        onEdited: t => screen.payId = t
    }
    LabeledField {
        objectName: "linkCommission"
        Layout.fillWidth: true
        label: "Commission Rate (%)"
        numeric: true
        text: screen.commission
        onEdited: t => screen.commission = t
    }
    Label {
        Layout.topMargin: -4
        text: "Added on top of what the customer pays"
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    Label {
        text: "Linked Person"
        font.bold: true
        color: Theme.text
    }
    LabeledField {
        objectName: "linkFullName"
        Layout.fillWidth: true
        label: "Full Name *"
        text: screen.fullName
        onEdited: t => screen.fullName = t
    }
    LabeledField {
        objectName: "linkPhone"
        Layout.fillWidth: true
        label: "Phone *"
        phone: true
        text: screen.phone
        onEdited: t => screen.phone = t
    }
    ChoiceField {
        Layout.fillWidth: true
        label: "ID Type *"
        choiceName: "linkIdType"
        choices: screen.idTypes
        chosenId: screen.idType
        firstWhenNone: true
        onChosen: t => screen.idType = t
    }
    LabeledField {
        objectName: "linkIdNumber"
        Layout.fillWidth: true
        label: "ID Number *"
        text: screen.idNumber
        onEdited: t => screen.idNumber = t
    }
    ItemDelegate {
        objectName: "linkIdPhoto"
        Layout.fillWidth: true
        implicitHeight: 64
        onClicked: sourceMenu.open()
        background: Rectangle {
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: Theme.cardBorder
        }
        contentItem: RowLayout {
            spacing: 12
            Image {
                visible: screen.hasPhoto
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                source: screen.photoUrl
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: 88
                asynchronous: true
            }
            Icon {
                visible: !screen.hasPhoto
                name: "badge"
                size: 24
                color: Theme.textSecondary
            }
            Label {
                Layout.fillWidth: true
                text: screen.hasPhoto ? "ID photo selected — tap to change" : "Upload ID Photo *"
                color: Theme.text
                elide: Text.ElideRight
            }
            Icon { name: "chevron_right"; size: 22; color: Theme.textSecondary }
        }
    }
    ButtonSpinner {
        id: saveButton
        objectName: "linkSubmit"
        Layout.fillWidth: true
        text: "Link"
        busy: screen.saving
        onClicked: screen.save()
    }

    // Where the photo comes from; on the desktop either row opens the file dialog.
    BottomSheet {
        id: sourceMenu
        ItemDelegate {
            objectName: "linkTakePhoto"
            Layout.fillWidth: true
            text: "Take Photo"
            icon.name: "photo_camera"
            onClicked: { sourceMenu.close(); screen.pickIdPhoto() }
        }
        ItemDelegate {
            objectName: "linkFromGallery"
            Layout.fillWidth: true
            text: "Choose from Gallery"
            icon.name: "photo_library"
            onClicked: { sourceMenu.close(); screen.pickIdPhoto() }
        }
    }
}
