import QtQuick
import QtMultimedia
import Kelda.Core

// The live camera picture, cropped to fill, with its codes reported through `detected`.
Item {
    id: view
    signal detected(var codes)

    CaptureSession {
        camera: Camera { active: true }
        videoOutput: output
    }
    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }
    CameraCodeReader {
        videoSink: output.videoSink
        onDetected: codes => view.detected(codes)
    }
}
