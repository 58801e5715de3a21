#pragma once

#include "provider_container.h"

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

// Plays a sound asset through Qt Multimedia on one player kept for every alert; the player comes
// from the media plugin, loaded at the first alert.
class MediaAlertSound : public QObject, public AlertSound {
  Q_OBJECT
public:
  explicit MediaAlertSound(QUrl source, QObject *parent = nullptr);
  void play() override;

  static QUrl arrivalAlert();  // the bundled chime

private:
  void report(const QString &error);

  QUrl m_source;
  AlertSound *m_player = nullptr;  // made on the first alert, a child of this one
};

extern const Provider<AlertSound> alertSoundProvider;
