import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Kyc

// One KYC link's details with the ID photo; read-only.
BottomSheet {
    id: sheet
    objectName: "kycDetailSheet"
    property kycDetail detail
    maxContentWidth: 720

    Label {
        Layout.fillWidth: true
        text: Format.shownName(sheet.detail.merchantName)
        textFormat: Text.PlainText
        font.pixelSize: 20
        font.bold: true
        color: Theme.text
        wrapMode: Text.Wrap
    }
    Label {
        Layout.fillWidth: true
        Layout.topMargin: -8
        text: Format.shownName(sheet.detail.organizationName)
        textFormat: Text.PlainText
        color: Theme.textSecondary
        wrapMode: Text.Wrap
    }

    KycPhoto {
        Layout.fillWidth: true
        hasPhoto: sheet.detail.hasPhoto
        source: sheet.detail.photoUrl
    }

    Repeater {
        model: sheet.detail.rows
        delegate: RowLayout {
            id: entry
            required property kycDetailRow modelData
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.preferredWidth: 110
                Layout.alignment: Qt.AlignTop
                text: entry.modelData.label
                textFormat: Text.PlainText
                color: Theme.textSecondary
            }
            Label {
                Layout.fillWidth: true
                text: entry.modelData.value
                textFormat: Text.PlainText
                color: Theme.text
                wrapMode: Text.Wrap
            }
        }
    }
}
