#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

// Return and Enter press the button that holds the keyboard focus, as Space does, on every
// button of the window (Qt Quick's buttons answer Space alone). So a Return on a focused
// "Cancel" presses that button and never reaches the form around it, nor a dialog's Return
// shortcut. Set `window` to the window to watch.
class ButtonKeys : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
public:
  explicit ButtonKeys(QObject *parent = nullptr) : QObject(parent) {}

  QQuickWindow *window() const { return m_window; }
  void setWindow(QQuickWindow *window);

  // Whether a dialog, sheet or menu of the window shows, its fading out included.
  Q_INVOKABLE bool popupShown() const { return popupShownIn(m_window); }
  static bool popupShownIn(const QQuickWindow *window);

  // A focused button to press with Return or Enter, or null.
  static QQuickItem *buttonFor(const QKeyEvent &event, QQuickItem *focused);

Q_SIGNALS:
  void windowChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QPointer<QQuickWindow> m_window;
  // the button a translated press went to, so its release follows it
  QPointer<QQuickItem> m_pressed;
};
