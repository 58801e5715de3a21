// A bare Qt Quick Controls Material window; prints its first frame's time and its peak memory.
#include "probe_report.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

// Loads one QML window and takes monotonic times at entry, after loading and at the first swapped
// frame, then reports them and quits the event loop; a failed load ends with exit code 1.
int main(int argc, char *argv[]) {
  StartMarks marks;
  marks.mainNs = monotonicNs();
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral("qrc:/KeldaProbe/BareWindow.qml")));
  if (engine.rootObjects().isEmpty()) return 1;
  auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
  if (!window) return 1;
  marks.loadedNs = monotonicNs();
  QObject::connect(
      window, &QQuickWindow::frameSwapped, &app,
      [&] {
        // There is no separate page to wait for, so the first frame fills both marks with one
        // reading.
        marks.firstFrameNs = marks.pageFrameNs = monotonicNs();
        reportFrame("bare", marks);
        QCoreApplication::quit();
      },
      Qt::SingleShotConnection);
  return QGuiApplication::exec();
}
