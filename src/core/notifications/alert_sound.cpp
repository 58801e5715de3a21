#include "alert_sound.h"

#include "plugin_loader.h"
#include "service_plugins.h"

#include <QDebug>

#include <exception>

const Provider<AlertSound> alertSoundProvider{
    "alertSoundProvider", [](ProviderContainer &) { return std::make_unique<MediaAlertSound>(MediaAlertSound::arrivalAlert()); }};

QUrl MediaAlertSound::arrivalAlert() { return QUrl(QStringLiteral("qrc:/Kelda/assets/sounds/arrival_alert.mp3")); }

MediaAlertSound::MediaAlertSound(QUrl source, QObject *parent) : QObject(parent), m_source(std::move(source)) {}

void MediaAlertSound::report(const QString &error) { qDebug().noquote() << QStringLiteral("Failed to play arrival sound: ") + error; }

void MediaAlertSound::play() {
  try {
    if (!m_player) {
      // the player is a child of this one, so its reports never outlive it
      m_player = service_plugin::function<decltype(keldaMakeAlertSound)>("kelda_media", "keldaMakeAlertSound")(
          m_source, this, [this](const QString &text) { report(text); });
    }
    m_player->play();
  } catch (const std::exception &e) {
    report(QString::fromLocal8Bit(e.what()));
  }
}

#include "moc_alert_sound.cpp"
