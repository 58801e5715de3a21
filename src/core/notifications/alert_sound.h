#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QString>
#include <QUrl>

// The arrival alert. Playing never raises: a failure goes to the debug log and is otherwise ignored.
class AlertSound {
public:
  virtual ~AlertSound() = default;
  // From the start, also when it is still playing.
  virtual void play() = 0;
};

// Plays a sound asset through the media plugin's alert sound (Qt Multimedia, one player kept for
// every alert), which it loads at the first alert so start-up does not map the media libraries.
class PluginAlertSound : public QObject, public AlertSound {
  Q_OBJECT
public:
  explicit PluginAlertSound(QUrl source, QObject *parent = nullptr);
  void play() override;

  static QUrl arrivalAlert();  // the bundled chime

private:
  void report(const QString &error);

  QUrl m_source;
  AlertSound *m_pluginSound = nullptr;  // the plugin's, made on the first alert, a child of this one
};

extern const Provider<AlertSound> alertSoundProvider;
