#include "alert_sound.h"

#include <QAudioOutput>
#include <QDebug>
#include <QMediaPlayer>

#include <exception>

const Provider<AlertSound> alertSoundProvider{
    "alertSoundProvider", [](ProviderContainer &) { return std::make_unique<MediaAlertSound>(MediaAlertSound::arrivalAlert()); }};

QUrl MediaAlertSound::arrivalAlert() { return QUrl(QStringLiteral("qrc:/Kelda/assets/sounds/arrival_alert.mp3")); }

MediaAlertSound::MediaAlertSound(QUrl source, QObject *parent) : QObject(parent), m_source(std::move(source)) {}

void MediaAlertSound::report(const QString &error) { qDebug().noquote() << QStringLiteral("Failed to play arrival sound: ") + error; }

void MediaAlertSound::play() {
  try {
    if (!m_player) {
      m_player = new QMediaPlayer(this);
      m_output = new QAudioOutput(this);
      m_player->setAudioOutput(m_output);
      connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) { report(text); });
      m_player->setSource(m_source);
    }
    m_player->stop();
    m_player->setPosition(0);
    m_player->play();
  } catch (const std::exception &e) {
    report(QString::fromLocal8Bit(e.what()));
  }
}
