import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda

// Every shared widget once, for looking at them and for the warning-free load test.
ApplicationWindow {
    id: window
    width: 1400
    height: 900
    visible: true
    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    color: Theme.pageBackground

    property alias asyncView: asyncView
    property alias avatar: avatar
    property alias logoAvatar: logoAvatar
    property alias chip: chip
    property alias body: body
    property alias sheet: sheet
    property alias confirm: confirm
    property alias errorPanel: errorPanel
    property alias spinnerButton: spinnerButton
    property var answers: []
    property var sheetResults: []

    SnackBar {}

    ResponsiveBody {
        id: body
        anchors.fill: parent
        WatermarkBackground {
            anchors.fill: parent
            Flickable {
                anchors.fill: parent
                contentHeight: column.implicitHeight
                ColumnLayout {
                    id: column
                    width: parent.width
                    spacing: 12
                    RowLayout {
                        Icon { name: "home" }
                        Icon { name: "visibility_off"; color: Theme.brand }
                        CircleAvatarInitials { id: avatar; name: "acme traders"; radius: 24 }
                        CircleAvatarInitials { id: logoAvatar; name: "Logo"; logo: "acme.png"; radius: 24 }
                        StatusChip { id: chip; status: "sent" }
                        StatusChip { status: "RECEIVED" }
                    }
                    AsyncView {
                        id: asyncView
                        Layout.fillWidth: true
                        Layout.preferredHeight: 160
                        loading: false
                        error: "Connection timed out"
                        value: ({ name: "x" })
                        content: Component { Label { text: asyncView.value.name } }
                    }
                    ErrorPanel { id: errorPanel; Layout.fillWidth: true; text: "<b>not bold</b>" }
                    ButtonSpinner { id: spinnerButton; text: "Sign In"; busy: true; Layout.fillWidth: true }
                    OutlinedButton { text: "Retry" }
                }
            }
        }
    }

    BottomSheet {
        id: sheet
        title: "Add Branch"
        onFinished: result => window.sheetResults.push(result)
        TextField { Layout.fillWidth: true; placeholderText: "Branch Name *" }
        ButtonSpinner { Layout.fillWidth: true; text: "Save"; onClicked: sheet.finish(true) }
    }

    ConfirmDialog {
        id: confirm
        title: "Delete \"Juba\"?"
        text: "Only branches with no agents and no transactions can be deleted."
        actionText: "Delete"
        destructive: true
        onAnswered: yes => window.answers.push(yes)
    }
}
