// The open conversation's reload every 3 s when it brings nothing new: a 500-message reply read
// into records and handed to the thread's list (bubbles and keyed model), against parsing the
// same reply alone.
#include "core/api/api_client.h"
#include "core/api/json.h"
#include "core/auth/secure_storage_service.h"
#include "core/di/core_providers.h"
#include "core/screen/keyed_list_model.h"
#include "features/chat/chat_repository.h"
#include "features/chat/chat_thread_screen_state.h"
#include "memory_key_store.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <string>

namespace {

constexpr int messageCount = 500;

std::string threadReply() {
  Json data = Json::array();
  for (int i = 0; i < messageCount; ++i) {
    Json m = {{"id", "msg-" + std::to_string(100000 + i)},
              {"senderId", i % 2 ? "u-manager" : "u-admin"},
              {"recipientId", i % 2 ? "u-admin" : "u-manager"},
              {"body", "Juba Main float is low for USD, can we get a supply from Bor before the market opens? #" + std::to_string(i)},
              {"createdAt", "2026-03-18T08:" + std::to_string(10 + i % 50) + ":00.000Z"}};
    if (i % 2) m["readAt"] = "2026-03-18T09:00:00.000Z";
    if (i % 25 == 0) m["imagePath"] = "chat/img-" + std::to_string(i) + ".png";
    if (i % 40 == 0) m["audioPath"] = "chat/voice-" + std::to_string(i) + ".m4a", m["audioDuration"] = 7;
    if (i % 30 == 0) m["editedAt"] = "2026-03-18T08:59:00.000Z";
    data.push_back(m);
  }
  return Json{{"success", true}, {"data", data}}.dump();
}

void ensureCoreApp() {
  static int argc = 1;
  static char name[] = "kelda_bench";
  static char *argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

void ParseThreadReply(benchmark::State &state) {
  const std::string reply = threadReply();
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(reply));
  state.SetLabel(std::to_string(reply.size() / 1024) + " KB");
}
BENCHMARK(ParseThreadReply)->Unit(benchmark::kMicrosecond);

// What the reload does with the reply: parse, read the records, build the bubbles (unchanged
// ones reused) and let the keyed model find that nothing changed.
void ReloadThreadUnchanged(benchmark::State &state) {
  ensureCoreApp();
  const std::string reply = threadReply();
  ProviderContainer container;
  auto cfg = std::make_unique<AppConfig>();
  cfg->serverBase = QStringLiteral("https://api.example.com");
  container.override(appConfigProvider, std::move(cfg));
  container.override(secureStorageProvider, std::make_unique<SecureStorageService>(std::make_unique<MemoryKeyStore>()));
  ChatThreadScreenState thread;
  thread.setContainer(&container);
  const auto reload = [&] { thread.keepMessages(ApiClient::unwrap(Json::parse(reply), ChatRepository::readThread)); };
  reload();
  if (thread.messagesModel()->count() != messageCount) return state.SkipWithError("the thread was not shown");
  for (auto _ : state) reload();
}
BENCHMARK(ReloadThreadUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
