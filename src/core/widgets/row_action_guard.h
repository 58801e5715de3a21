#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>

// Keeps a list's row actions from taking a click meant for another row. When what a click would
// press changes while the pointer stands still (a reload moved the rows, a card shrank to its
// spinner), the button that arrived under the pointer takes no click for a moment, or until the
// pointer has moved. Set `area` to the list; each row action asks `accepts()` before it acts.
class RowActionGuard : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)
  // how long, in milliseconds, a button that arrived under the still pointer takes no click
  Q_PROPERTY(int settleMs MEMBER m_settleMs NOTIFY settleMsChanged)
public:
  explicit RowActionGuard(QObject *parent = nullptr) : QObject(parent) {}

  QQuickItem *area() const { return m_area; }
  void setArea(QQuickItem *area);

  // False while a button arrived under the still pointer in the last moment.
  Q_INVOKABLE bool accepts() const;

  // Where the pointer stays within this many pixels, it has not moved.
  static constexpr qreal stillDistance = 4;

Q_SIGNALS:
  void areaChanged();
  void settleMsChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Target {
    QPointer<QQuickItem> button;
    QRectF rect;
    QString text;
    bool operator==(const Target &o) const { return button == o.button && rect == o.rect && text == o.text; }
  };
  void watch(QQuickWindow *window);
  // What a click at the pointer would press, after the frame's layout.
  Target underPointer() const;
  void frame();

  QPointer<QQuickItem> m_area;
  QPointer<QQuickWindow> m_window;
  QMetaObject::Connection m_frames;
  bool m_pointerIn = false;
  QPointF m_pointer;
  Target m_last;
  bool m_arrived = false;
  QPointF m_arrivedAt;
  QElapsedTimer m_since;
  int m_settleMs = 700;
};
