import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kelda.Core
import Kelda.Organizations

// "/organizations": the platform administrator's organizations, shops and two-factor recovery,
// one tab each. A tab's content exists only while it is shown: leaving it discards its state and
// returning loads it afresh.
Page {
    id: page
    readonly property alias currentIndex: tabs.currentIndex
    background: Rectangle { color: Theme.pageBackground }

    function showTab(index) { tabs.setCurrentIndex(index) }

    header: ToolBar {
        Material.background: Theme.card
        Material.elevation: 0
        height: 56 + tabs.height

        Label {
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.top: parent.top
            height: 56
            verticalAlignment: Text.AlignVCenter
            text: "Organizations"
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.text
        }
        TabBar {
            id: tabs
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 1
            leftPadding: 12
            Material.background: Theme.card
            Material.accent: Theme.primary
            // the bar's own text colour is meant for a coloured bar; unselected tabs read grey here
            Material.foreground: Theme.textSecondary
            currentIndex: swipe.currentIndex

            // as wide as their texts: the tabs line up from the start and scroll when narrow
            TabButton { objectName: "organizationsTab"; width: implicitWidth; text: "Money Transfer" }
            TabButton { objectName: "shopsTab"; width: implicitWidth; text: "Business" }
            TabButton { objectName: "recoveryTab"; width: implicitWidth; text: "2FA Recovery" }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.divider
        }
    }

    component TabBody: Item {
        id: body
        property Component tab
        WatermarkBackground {
            anchors.fill: parent
            ResponsiveBody {
                anchors.fill: parent
                Loader {
                    anchors.fill: parent
                    active: body.SwipeView.isCurrentItem
                    sourceComponent: body.tab
                }
            }
        }
    }

    SwipeView {
        id: swipe
        anchors.fill: parent
        clip: true
        currentIndex: tabs.currentIndex

        TabBody { tab: Component { OrganizationsTab {} } }
        TabBody { tab: Component { ShopsTab {} } }
        TabBody { tab: Component { TwoFactorRecoveryTab {} } }
    }
}
