import QtQuick
import QtQuick.Controls
import Kelda.Core

// An ID photo: `photoHeight` high (200 unless set) and cropped to fill once loaded, a grey panel
// while it loads, a broken-image panel when it cannot be loaded, "No ID photo on file" when there
// is none.
Item {
    id: photo
    objectName: "kycPhoto"
    property bool hasPhoto: false
    property url source: ""
    property real photoHeight: 200
    // "none", "loading", "ready" or "failed"
    readonly property string phase: !hasPhoto ? "none"
                                  : image.status === PlainImage.Ready ? "ready"
                                  : image.status === PlainImage.Loading ? "loading" : "failed"

    implicitHeight: phase === "none" ? 100 : phase === "failed" ? 120 : photoHeight

    PlainImage {
        id: image
        anchors.fill: parent
        radius: 10
        source: photo.hasPhoto ? photo.source : ""
        visible: photo.phase === "ready"
    }

    Rectangle {
        anchors.fill: parent
        visible: photo.phase !== "ready"
        radius: 10
        color: Theme.fieldFill

        BusyIndicator {
            anchors.centerIn: parent
            visible: photo.phase === "loading"
            running: visible
        }
        Icon {
            anchors.centerIn: parent
            visible: photo.phase === "failed"
            name: "broken_image"
            size: 36
            color: Theme.textSecondary
        }
        Label {
            anchors.centerIn: parent
            visible: photo.phase === "none"
            text: "No ID photo on file"
            textFormat: Text.PlainText
            color: Theme.textSecondary
        }
    }
}
