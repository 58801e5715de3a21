#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

// A key pressed while no control holds the keyboard (the window does, once what had it is gone)
// goes to `strayKeys`, so the keys of the page around it still work.
class KeyFocus : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QQuickItem *strayKeys READ strayKeys WRITE setStrayKeys NOTIFY strayKeysChanged)
public:
  explicit KeyFocus(QObject *parent = nullptr);

  QQuickItem *strayKeys() const { return m_strayKeys; }
  void setStrayKeys(QQuickItem *item);

Q_SIGNALS:
  void strayKeysChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QPointer<QQuickItem> m_strayKeys;
};
