import QtQuick
import QtQuick.Controls
import Kelda

// A round avatar: the uploaded logo filling the circle, or the name's initial.
// A logo that cannot be loaded leaves the plain background.
Item {
    id: avatar
    property string name: ""
    property string logo: ""
    property real radius: 20
    property color foreground: Theme.primary
    property color background: Theme.alpha(foreground, 0.15)

    readonly property url logoSource: logo.length > 0 ? ViewRules.logoUrl(logo) : ""
    readonly property bool hasLogo: logoSource.toString().length > 0
    readonly property bool logoShown: hasLogo && canvas.loaded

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

    // an image clipped to the circle, scaled to cover it
    Canvas {
        id: canvas
        anchors.fill: parent
        visible: avatar.hasLogo
        property string source: avatar.logoSource.toString()
        property string shown: ""
        property bool loaded: false

        onSourceChanged: {
            if (shown.length > 0) unloadImage(shown)
            loaded = false
            shown = source
            if (source.length > 0) loadImage(source)
            requestPaint()
        }
        onImageLoaded: {
            loaded = source.length > 0 && isImageLoaded(source)
            requestPaint()
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (!loaded || width <= 0 || height <= 0) return
            const img = ctx.createImageData(source)
            const iw = img ? img.width : 0
            const ih = img ? img.height : 0
            if (iw <= 0 || ih <= 0) return
            const scale = Math.max(width / iw, height / ih)
            const sw = width / scale, sh = height / scale
            ctx.save()
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI)
            ctx.closePath()
            ctx.clip()
            ctx.drawImage(source, (iw - sw) / 2, (ih - sh) / 2, sw, sh, 0, 0, width, height)
            ctx.restore()
        }
    }
}
