import QtQuick
import QtQuick.Layouts
import Kelda

// The desktop frame of every signed-in page: the side bar on the left, the top bar above the page.
Item {
    id: mainShell
    default property alias page: pageArea.data

    ShellState {
        id: shellState
        objectName: "shellState"
        unreadCount: App.unreadChatCount
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        DesktopSidebar {
            Layout.preferredWidth: 256
            Layout.fillHeight: true
            shell: shellState
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            DesktopTopBar {
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                shell: shellState
            }
            Item {
                id: pageArea
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
            }
        }
    }
}
