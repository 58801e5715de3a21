import QtQuick
import Kelda.Dashboard

// "/dashboard": the dashboard of the signed-in user's role, rebuilt when the session changes.
Item {
    id: page
    DashboardScreenState { id: screen }

    Loader {
        id: chosen
        objectName: "dashboardPage"
        anchors.fill: parent
    }
    function show() { chosen.source = screen.page }
    Connections {
        target: screen
        function onPageChanged() { page.show() }
    }
    Component.onCompleted: {
        screen.open()
        show()
    }
}
