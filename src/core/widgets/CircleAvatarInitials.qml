import QtQuick
import QtQuick.Controls
import Kelda.Core

// A round avatar: the uploaded logo filling the circle, or the name's initial.
// A logo that cannot be loaded, or that the image bound refuses, leaves the plain background.
Item {
    id: avatar
    property string name: ""
    property string logo: ""
    property real radius: 20
    property color foreground: Theme.primary
    property color background: Theme.alpha(foreground, 0.15)

    readonly property url logoSource: logo.length > 0 ? ViewRules.logoUrl(logo) : ""
    readonly property bool hasLogo: logoSource.toString().length > 0
    readonly property bool logoShown: hasLogo && picture.status === PlainImage.Ready

    implicitWidth: radius * 2
    implicitHeight: radius * 2

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: avatar.background
    }

    Label {
        anchors.centerIn: parent
        visible: !avatar.hasLogo
        text: ViewRules.initialOf(avatar.name)
        textFormat: Text.PlainText
        color: avatar.foreground
        font.bold: true
        font.pixelSize: Math.max(1, avatar.radius * 0.75)
    }

    // the logo clipped to the circle, scaled to cover it, under the one image bound every picture has
    PlainImage {
        id: picture
        anchors.fill: parent
        visible: avatar.hasLogo
        source: avatar.logoSource
        radius: Math.min(width, height) / 2
    }
}
