import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelda.Core
import Kelda.Printing

// The printer choice over the calling page; every rule lives in the sheet state.
BottomSheet {
    id: sheet
    required property PrinterSelectionSheetState sheetState

    onFinished: sheetState.dismiss()

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: sheet.sheetState.title
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.bold: true
            color: Theme.text
        }
        ToolButton {
            objectName: "refreshButton"
            Accessible.name: "Refresh"
            enabled: sheet.sheetState.canRefresh
            onClicked: sheet.sheetState.refresh()
            contentItem: Icon {
                name: "refresh"
                color: parent.enabled ? Theme.text : Theme.textSecondary
            }
        }
    }

    Label {
        objectName: "notice"
        Layout.fillWidth: true
        visible: text.length > 0
        text: sheet.sheetState.notice
        textFormat: Text.PlainText
        color: Theme.ink(Theme.amber)
        wrapMode: Text.Wrap
    }

    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: sheet.sheetState.showSpinner
        running: visible
    }

    Label {
        Layout.fillWidth: true
        visible: sheet.sheetState.showError
        text: sheet.sheetState.error
        textFormat: Text.PlainText
        color: Theme.ink(Theme.red)
        wrapMode: Text.Wrap
    }

    Label {
        Layout.fillWidth: true
        visible: sheet.sheetState.showEmpty
        text: sheet.sheetState.emptyText
        textFormat: Text.PlainText
        color: Theme.textSecondary
        wrapMode: Text.Wrap
    }

    ListView {
        id: list
        Layout.fillWidth: true
        Layout.preferredHeight: contentHeight
        visible: sheet.sheetState.showList
        interactive: false
        model: sheet.sheetState.printers
        delegate: ItemDelegate {
            id: row
            required property printerRow modelData
            required property int index
            width: list.width
            onClicked: sheet.sheetState.choose(index)
            contentItem: RowLayout {
                spacing: 16
                Icon {
                    name: row.modelData.usb ? "usb" : "print"
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        color: Theme.text
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.modelData.subtitle
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                    }
                }
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.divider
                visible: row.index < list.count - 1
            }
        }
    }
}
