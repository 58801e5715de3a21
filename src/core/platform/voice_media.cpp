/*
 * Supplies a recorder and a player from the media plugin. made() looks up a factory by its C name
 * and calls it; if the plugin is unavailable it logs the reason and returns null. The caller then
 * builds an inert object instead, so recorder() and player() never return null.
 */
#include "core/platform/voice_media.h"

#include "core/platform/plugin_loader.h"
#include "core/platform/service_plugins.h"

#include <QDebug>

namespace {

// Without the media library there is no microphone to reach and nothing plays; said once in the log.
class UnavailableVoiceRecorder : public VoiceRecorder {
public:
  QCoro::Task<bool> hasPermission() override { co_return false; }
  QCoro::Task<bool> start(QString) override { co_return false; }
  QCoro::Task<std::optional<QString>> stop() override { co_return std::nullopt; }
};

class UnavailableVoicePlayer : public VoicePlayer {
public:
  // Completes at once and never emits completed(), so the end of playback is not signalled here.
  QCoro::Task<> play(QByteArray, QUrl) override { co_return; }
  QCoro::Task<> pause() override { co_return; }
};

template <class T> T *made(const char *symbol) {
  try {
    // The cast behind this is unchecked: T must be exactly the type the named factory returns a
    // pointer to.
    return service_plugin::function<T *()>("kelda_media", symbol)();
  } catch (const service_plugin::Unavailable &e) {
    qWarning().noquote() << QStringLiteral("Voice messages are unavailable: ") + QString::fromStdString(e.what());
    return nullptr;
  }
}

}  // namespace

std::unique_ptr<VoiceRecorder> QtVoiceMedia::recorder() {
  if (VoiceRecorder *r = made<VoiceRecorder>("keldaMakeVoiceRecorder")) return std::unique_ptr<VoiceRecorder>(r);
  return std::make_unique<UnavailableVoiceRecorder>();
}

std::unique_ptr<VoicePlayer> QtVoiceMedia::player() {
  if (VoicePlayer *p = made<VoicePlayer>("keldaMakeVoicePlayer")) return std::unique_ptr<VoicePlayer>(p);
  return std::make_unique<UnavailableVoicePlayer>();
}

const Provider<VoiceMedia> voiceMediaProvider{
    "voiceMediaProvider", [](ProviderContainer &) -> std::unique_ptr<VoiceMedia> { return std::make_unique<QtVoiceMedia>(); }};

#include "moc_voice_media.cpp"
