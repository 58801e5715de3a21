/*
 * Plays the arrival sound through an object that the media plugin makes on the first play() and
 * that later calls reuse. An exception while loading or playing, and an error the player signals
 * later, both end in report(), which writes to the debug log.
 */
#include "core/notifications/alert_sound.h"

#include "core/platform/plugin_loader.h"
#include "core/platform/service_plugins.h"

#include <QDebug>

#include <exception>

const Provider<AlertSound> alertSoundProvider{
    "alertSoundProvider", [](ProviderContainer &) { return std::make_unique<PluginAlertSound>(PluginAlertSound::arrivalAlert()); }};

QUrl PluginAlertSound::arrivalAlert() { return QUrl(QStringLiteral("qrc:/Kelda/assets/sounds/arrival_alert.mp3")); }

PluginAlertSound::PluginAlertSound(QUrl source, QObject *parent) : QObject(parent), m_source(std::move(source)) {}

void PluginAlertSound::report(const QString &error) { qDebug().noquote() << QStringLiteral("Failed to play arrival sound: ") + error; }

void PluginAlertSound::play() {
  try {
    // Stays null when loading throws, so the next alert tries to load again.
    if (!m_pluginSound) {
      // the player is a child of this one, so its reports never outlive it
      m_pluginSound = service_plugin::function<decltype(keldaMakeAlertSound)>("kelda_media", "keldaMakeAlertSound")(
          m_source, this, [this](const QString &text) { report(text); });
    }
    m_pluginSound->play();
  } catch (const std::exception &e) {
    report(QString::fromLocal8Bit(e.what()));
  }
}

#include "moc_alert_sound.cpp"
