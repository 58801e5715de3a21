#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

#include <memory>
#include <vector>

class QKeyEvent;

// Moves the keyboard to a control a page chose (its first field when it opens, the next action
// once one is done), with the focus ring when the user works by keys: the last press the
// application saw was a key's, not a mouse button's or a touch. A key pressed while no control
// holds the keyboard (the window does, once what had it is gone) goes to `strayKeys`. Characters
// typed while the keyboard is on its way to a field (a button still down under the key that
// pressed it, a form's first field not given yet, a dialog or sheet coming or going) wait and
// reach the field it comes to. Where a row's action done by keys takes the row away (or the
// control the keyboard was on), the keyboard stays in the list: on the row that now stands there.
// Tab or Shift+Tab into a list from outside it lands on the rows it shows, never on one it has made
// out of sight (below its foot, or under the page's floating button).
class KeyFocus : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QQuickItem *strayKeys READ strayKeys WRITE setStrayKeys NOTIFY strayKeysChanged)
public:
  explicit KeyFocus(QObject *parent = nullptr);
  ~KeyFocus() override;

  // Gives `item` the keyboard focus; nothing for an item that is missing, hidden or disabled. A
  // button given it takes no confirming key for a moment (KeyGuard).
  // Given while a dialog or sheet fades out (a PIN dialog closing over the result), it waits until
  // that has gone: the dialog would hand the keyboard back to what opened it.
  Q_INVOKABLE void give(QQuickItem *item);
  // Gives the first text field in Tab order inside `within` the keyboard; false when there is none.
  Q_INVOKABLE bool giveFirstField(QQuickItem *within);
  // The same once the field shows (a form shown again after a reset may first load), the views
  // around it scrolled back to their start.
  Q_INVOKABLE void giveFirstFieldSoon(QQuickItem *within);
  // Puts `item` before its sibling `other` in Tab order, as it stands before it on screen.
  Q_INVOKABLE void tabBefore(QQuickItem *item, QQuickItem *other) const;
  // Orders the children of `parent` for Tab as they stand, top to bottom and left to right.
  Q_INVOKABLE void tabInPlaceOrder(QQuickItem *parent) const;
  bool byKeys() const { return m_byKeys; }
  QQuickItem *strayKeys() const { return m_strayKeys; }
  void setStrayKeys(QQuickItem *item);

Q_SIGNALS:
  void strayKeysChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool m_byKeys = false;
  QPointer<QQuickItem> m_strayKeys;
  QPointer<QQuickItem> m_fieldWithin;
  QTimer m_fieldLater;
  int m_fieldTries = 0;
  // the item to give once the popups shown now have closed, and the waits for their closing
  QPointer<QQuickItem> m_giveLater;
  QList<QMetaObject::Connection> m_popupWaits;
  void waitForPopups();
  void stopWaiting();
  Q_SLOT void popupClosed();
  void giveNow(QQuickItem *item);
  static QQuickItem *firstFieldIn(QQuickItem *within);

  // the characters typed ahead, in order, their releases with them
  std::vector<std::unique_ptr<QKeyEvent>> m_ahead;
  QPointer<QQuickWindow> m_aheadWindow;
  QList<int> m_aheadDown;
  bool m_delivering = false;
  QTimer m_aheadBound;
  QList<QMetaObject::Connection> m_aheadWaits;
  bool onItsWay(QQuickWindow *window);
  bool holdsAhead(QQuickWindow *window, QKeyEvent *event);
  void checkAheadSoon();
  Q_SLOT void checkAhead();
  void deliverAhead();

  // where the keyboard last pressed a key in a list's row, for when that row goes
  QPointer<QQuickItem> m_list, m_row, m_inRow;
  qreal m_rowY = 0;
  QList<QPointer<QQuickWindow>> m_focusWatched;
  void watchFocusOf(QQuickWindow *window);
  void notePlace(QQuickWindow *window);
  void focusMoved(const QQuickWindow *window);
  Q_SLOT void keepInList();
  bool tabsIntoShownRows(QQuickWindow *window, const QKeyEvent &key);
};
