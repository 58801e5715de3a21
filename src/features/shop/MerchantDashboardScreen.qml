import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kelda.Core
import Kelda.Shop

// The shop's home ("/dashboard" for shops, "/platform-commission" for the platform
// administrator): the Pay ID, the total balance, quick actions, waiting link requests and the
// code box; reloaded silently while shown.
Page {
    id: page

    MerchantDashboardScreenState { id: screen; objectName: "merchantDashboardState" }

    // A new check's result comes into view: the page scrolls just enough to show it (its top, when
    // it is taller than the page).
    function reveal(item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y - 16
        const bottom = top + item.height + 32
        let y = flick.contentY
        if (bottom > y + flick.height) y = bottom - flick.height
        if (top < y) y = top
        flick.contentY = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
    }
    MoneyRetryDialog { request: screen.check.money }
    Component.onCompleted: screen.open()

    background: Rectangle { color: Theme.pageBackground }

    header: ToolBar {
        Material.background: Theme.card
        Material.elevation: 0
        height: 56
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 12
            Label {
                Layout.fillWidth: true
                text: "My Payments"
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.text
            }
            ToolButton {
                objectName: "payIdQrButton"
                visible: screen.hasShop
                Accessible.name: "Show Pay ID QR code"
                ToolTip.visible: hovered
                ToolTip.text: "Show Pay ID QR code"
                contentItem: Icon { name: "qr_code"; color: Theme.text; size: 24 }
                onClicked: screen.openPayIdQr()
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.divider
        }
    }

    WatermarkBackground {
        anchors.fill: parent
        ResponsiveBody {
            anchors.fill: parent
            AsyncView {
                anchors.fill: parent
                loading: screen.loading
                error: screen.error
                hasError: screen.hasError
                hasValue: screen.hasShop
                emptyText: ""
                plainError: true

                PullToRefresh {
                    target: flick
                    onRefresh: screen.load()
                }
                Flickable {
                    id: flick
                    objectName: "dashboardScroll"
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: column.implicitHeight + 48
                    clip: true
                    boundsBehavior: Flickable.DragAndOvershootBounds
                    ScrollBar.vertical: ScrollBar {}

                    ColumnLayout {
                        id: column
                        x: 16
                        y: 16
                        width: flick.width - 32
                        spacing: 16

                        // the Pay ID
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: payIdColumn.implicitHeight + 32
                            radius: 16
                            color: Theme.card
                            border.width: 1
                            border.color: Theme.cardBorder
                            ColumnLayout {
                                id: payIdColumn
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.margins: 16
                                spacing: 4
                                Label {
                                    text: "Your Pay ID"
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    color: Theme.textSecondary
                                }
                                RowLayout {
                                    spacing: 4
                                    Label {
                                        objectName: "payIdText"
                                        text: screen.payIdText
                                        textFormat: Text.PlainText
                                        font.pixelSize: 28
                                        font.bold: true
                                        color: Theme.text
                                    }
                                    ToolButton {
                                        objectName: "copyPayIdButton"
                                        Accessible.name: "Copy"
                                        contentItem: Icon { name: "content_copy"; color: Theme.textSecondary; size: 20 }
                                        onClicked: screen.copyPayId()
                                    }
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: "Link your Pay ID to any Money Transfer Agency to register with them."
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 12
                                    color: Theme.textSecondary
                                }
                            }
                        }

                        HeroBalanceCard {
                            id: balanceCard
                            objectName: "balanceCard"
                            Layout.fillWidth: true
                            label: "TOTAL BALANCE"
                            lines: screen.balanceLines
                            gradient: ["#1D8131", "#26AC41"]
                            hideable: true
                            avatar: Component {
                                CircleAvatarInitials {
                                    radius: 18
                                    name: screen.shopName
                                    logo: screen.merchantLogo
                                    foreground: "white"
                                    background: balanceCard.fill
                                }
                            }
                            actions: [
                                HeroCardAction {
                                    icon: "send"
                                    label: "Send Money"
                                    onTriggered: App.router.pushRoute("/send-money")
                                },
                                HeroCardAction {
                                    icon: "credit_card"
                                    label: "Pay with Zarvo"
                                    onTriggered: App.router.pushRoute("/pay-with-zarvo")
                                }
                            ]
                        }

                        // the content's width like the cards above it; the tiles keep a low height
                        QuickActionsGrid {
                            Layout.fillWidth: true
                            items: screen.quickActions
                            onOpenRoute: route => App.router.pushRoute(route)
                            onViewAll: App.router.pushRoute("/account")
                        }

                        MoneyWarning {
                            objectName: "linkWarning"
                            request: screen.linkMoney
                        }
                        MoneyRetryDialog { request: screen.linkMoney }
                        // link requests waiting for an answer
                        ColumnLayout {
                            id: linkRequests
                            objectName: "linkRequests"
                            Layout.fillWidth: true
                            visible: screen.linkRequests.count > 0
                            spacing: 8
                            Label {
                                text: "Pending Link Requests"
                                textFormat: Text.PlainText
                                font.bold: true
                                font.pixelSize: 16
                                color: Theme.text
                            }
                            Repeater {
                                model: screen.linkRequests
                                LinkRequestCard {
                                    id: requestCard
                                    Layout.fillWidth: true
                                    answering: screen.answeringIds.indexOf(requestCard.request.id) >= 0
                                    onAnswer: approve => screen.respondToLinkRequest(requestCard.request.id, approve)
                                }
                            }
                        }

                        // the code box
                        Rectangle {
                            objectName: "verifyCard"
                            Layout.fillWidth: true
                            implicitHeight: verifyColumn.implicitHeight + 32
                            radius: 16
                            color: Theme.card
                            border.width: 1
                            border.color: Theme.cardBorder
                            ColumnLayout {
                                id: verifyColumn
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.margins: 16
                                spacing: 8
                                Label {
                                    text: "Verify a Payment Code"
                                    textFormat: Text.PlainText
                                    font.bold: true
                                    color: Theme.text
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: "Enter the reference code your customer was given at the counter."
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 12
                                    color: Theme.textSecondary
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    TextField {
                                        objectName: "codeField"
                                        Layout.fillWidth: true
                                        placeholderText: "XXXXXX"
                                        placeholderTextColor: Theme.placeholder
                                        inputMethodHints: Qt.ImhPreferUppercase
                                        text: screen.code
                                        onTextEdited: screen.code = text
                                        onAccepted: screen.verify()
                                    }
                                    ButtonSpinner {
                                        objectName: "checkButton"
                                        text: "Check"
                                        busy: screen.check.verifying
                                        onClicked: screen.verify()
                                    }
                                }
                                Label {
                                    objectName: "verifyError"
                                    Layout.fillWidth: true
                                    visible: screen.check.hasError
                                    text: screen.check.error
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: Theme.error
                                }
                                // a result that goes while the code is edited takes the box's room
                                // with it; the page keeps its length (below the box) until the next
                                // check or scroll, so nothing under the pointer moves
                                Item {
                                    id: resultSlot
                                    objectName: "ticketResultSlot"
                                    property real held: 0
                                    // a new result is kept in view as it grows, until the reader scrolls
                                    property bool revealing: false
                                    Layout.fillWidth: true
                                    implicitHeight: screen.check.hasResult ? resultCard.implicitHeight : 0
                                    visible: screen.check.hasResult
                                    function reveal() {
                                        if (!revealing || !screen.check.hasResult || height < resultCard.height) return
                                        // the page's length follows the layout a moment later
                                        if (mapToItem(flick.contentItem, 0, height).y > flick.contentHeight) return
                                        page.reveal(resultSlot)
                                    }
                                    onHeightChanged: reveal()
                                    Connections {
                                        target: screen.check
                                        function onChanged() {
                                            if (screen.check.verifying) {
                                                resultSlot.held = 0
                                                resultSlot.revealing = true
                                            } else if (screen.check.hasResult) {
                                                resultSlot.held = resultCard.implicitHeight
                                                Qt.callLater(resultSlot.reveal)
                                            } else {
                                                resultSlot.revealing = false
                                            }
                                        }
                                    }
                                    Connections {
                                        target: flick
                                        function onContentHeightChanged() { resultSlot.reveal() }
                                        function onMovementStarted() {
                                            resultSlot.revealing = false
                                            if (!screen.check.hasResult) resultSlot.held = 0
                                        }
                                    }
                                    TicketVerifyResultCard {
                                        id: resultCard
                                        width: parent.width
                                        visible: screen.check.hasResult
                                        card: screen.check.card
                                        busy: screen.check.redeeming
                                        onMarkUsed: screen.check.redeem()
                                        onImplicitHeightChanged: if (screen.check.hasResult) resultSlot.held = implicitHeight
                                    }
                                }
                            }
                        }
                        // the room the result left (see the box's result slot): the box's spacing
                        // and the slot's height, less this column's own spacing
                        Item {
                            objectName: "verifyHeldRoom"
                            Layout.fillWidth: true
                            visible: !screen.check.hasResult && resultSlot.held > 0
                            implicitHeight: Math.max(0, resultSlot.held + verifyColumn.spacing - column.spacing)
                        }
                    }
                }
            }
        }
    }
}
