import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda

// The printer choice over the calling page; every rule lives in the sheet state.
Popup {
    id: sheet
    required property PrinterSelectionSheetState sheetState

    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? parent.width : 0
    height: Math.min(body.implicitHeight + topPadding + bottomPadding, parent ? parent.height * 0.9 : 0)
    y: parent ? parent.height - height : 0
    topPadding: 16
    bottomPadding: 24
    leftPadding: 16
    rightPadding: 16

    onClosed: sheetState.dismiss()

    ColumnLayout {
        id: body
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: sheet.sheetState.title
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.bold: true
            }
            ToolButton {
                objectName: "refreshButton"
                enabled: sheet.sheetState.canRefresh
                text: "refresh"
                font.family: "Material Icons"
                font.pixelSize: 24
                onClicked: sheet.sheetState.refresh()
            }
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
            color: "#EF4444"
            wrapMode: Text.Wrap
        }

        Label {
            Layout.fillWidth: true
            visible: sheet.sheetState.showEmpty
            text: sheet.sheetState.emptyText
            textFormat: Text.PlainText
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
                required property var modelData
                required property int index
                width: list.width
                onClicked: sheet.sheetState.choose(index)
                contentItem: RowLayout {
                    spacing: 16
                    Label {
                        text: row.modelData.usb ? "usb" : "print"
                        font.family: "Material Icons"
                        font.pixelSize: 24
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.subtitle
                            textFormat: Text.PlainText
                            opacity: 0.7
                            elide: Text.ElideRight
                        }
                    }
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: "#1F000000"
                    visible: row.index < list.count - 1
                }
            }
        }
    }
}
