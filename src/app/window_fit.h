#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QRect>
#include <QSize>

class QQuickWindow;
class QScreen;

// Where a window of `preferred` size (never smaller than `minimum`) opens on a screen whose free
// area is `available`, its frame `frame` thick: within the area, centred, both sizes cut to what
// the area leaves inside the frame. `geometry` is the inside of the frame.
struct WindowPlace {
  QRect geometry;
  QSize minimum;
};
WindowPlace placeWindow(QSize preferred, QSize minimum, QRect available, QMargins frame);

// Keeps the root window within its screen's free area (the screen less the task bar): it opens
// at `preferred` where that fits, smaller where it does not, and never asks for more than the
// screen has, as its minimum included; the same when its screen or that area changes.
class WindowFit : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
  // sizes as QML writes them (Qt.size), in whole pixels
  Q_PROPERTY(QSizeF preferred READ preferred WRITE setPreferred NOTIFY windowChanged)
  Q_PROPERTY(QSizeF minimum READ minimum WRITE setMinimum NOTIFY windowChanged)
public:
  explicit WindowFit(QObject *parent = nullptr);

  QQuickWindow *window() const;
  void setWindow(QQuickWindow *window);
  QSizeF preferred() const { return m_preferred; }
  void setPreferred(QSizeF size) { m_preferred = size.toSize(); }
  QSizeF minimum() const { return m_minimum; }
  void setMinimum(QSizeF size) { m_minimum = size.toSize(); }

  void classBegin() override {}
  void componentComplete() override;

Q_SIGNALS:
  void windowChanged();

private:
  // The first time: size and place; after: only what no longer fits.
  void fit(bool first);
  void followScreen();
  // The frame the system draws around the window (made first with `create`); a usual title bar's
  // before it has one.
  QMargins frame(bool create) const;

  QPointer<QQuickWindow> m_window;
  QPointer<QScreen> m_screen;
  QSize m_preferred{1280, 800};
  QSize m_minimum{960, 600};
  bool m_complete = false;
  bool m_placed = false;
};
