// The arrival alert's player over Qt Multimedia, in the media plugin.
#include "core/notifications/alert_sound.h"
#include "core/platform/service_plugins.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace {

// One player kept for every alert.
class PlayerAlertSound : public QObject, public AlertSound {
public:
  PlayerAlertSound(const QUrl &source, QObject *parent, std::function<void(const QString &)> failed) : QObject(parent) {
    m_player.setAudioOutput(&m_output);
    // Connected before setSource, so an error raised while the source is being set already reaches
    // failed.
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [failed = std::move(failed)](QMediaPlayer::Error, const QString &text) { failed(text); });
    m_player.setSource(source);
  }

  void play() override {
    // play() on a player that is already playing would just carry on; stopping and rewinding first
    // makes an alert that comes mid-sound start again from 0.
    m_player.stop();
    m_player.setPosition(0);
    m_player.play();
  }

private:
  QMediaPlayer m_player;
  QAudioOutput m_output;
};

}  // namespace

AlertSound *keldaMakeAlertSound(const QUrl &source, QObject *parent, std::function<void(const QString &)> failed) {
  // The parent owns the result, so the caller keeps a plain pointer.
  return new PlayerAlertSound(source, parent, std::move(failed));
}
