#pragma once

#include "core/screen/screen_state.h"

#include <qcoro/qcorotask.h>

#include <QString>

// The full-screen picture of a chat message, with "Save to gallery".
class ChatImageViewerState : public ScreenState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
  explicit ChatImageViewerState(QObject *parent = nullptr) : ScreenState(parent) {}

  QString url() const { return m_url; }
  void setUrl(const QString &url);
  bool saving() const { return m_saving; }

  // Downloads the picture without the session token and keeps it in the gallery as
  // "zarvo-chat-" and the time in milliseconds.
  Q_INVOKABLE void save();
  // Closes the viewer.
  Q_INVOKABLE void close();

Q_SIGNALS:
  void urlChanged();
  void savingChanged();

private:
  QCoro::Task<> runSave();
  void setSaving(bool v);

  QString m_url;
  bool m_saving = false;
};
