// The reader over one object of as many keys as the value bound allows (1.99 million, 26 MB) as
// /dashboard/stats, beside nlohmann's own parse of a far smaller such object, whose repeated-key
// check walks the keys. (The key bound refuses such a reply now; the reader's figure stays.)
#include "core/api/api_client.h"
#include "core/api/data_error.h"
#include "core/api/json_reader.h"
#include "models/dashboard_stats.h"
#include "models/transaction.h"

#include <benchmark/benchmark.h>

namespace {

std::string statsWithKeys(int n) {
  std::string out = R"({"success":true,"data":{)";
  for (int i = 0; i < n; ++i) out += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
  return out + R"(,"overall":{"totalTransactions":5}}})";
}

const std::string &worstReply() {
  static const std::string bytes = statsWithKeys(1990000);
  return bytes;
}

void ManyKeysRead(benchmark::State &state) {
  const std::string &bytes = worstReply();
  for (auto _ : state) {
    std::optional<Json> doc = readJson(bytes.data(), bytes.data() + bytes.size());
    if (!doc) state.SkipWithError("not read");
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ManyKeysRead)->Unit(benchmark::kMillisecond);

// What the dashboard does with it: the reply read, then the record.
void ManyKeysStats(benchmark::State &state) {
  const std::string &bytes = worstReply();
  for (auto _ : state) {
    const std::optional<Json> doc = readJson(bytes.data(), bytes.data() + bytes.size());
    try {
      DashboardStats stats = ApiClient::unwrap(*doc, DashboardStats::fromJson);
      benchmark::DoNotOptimize(stats);
    } catch (const DataError &) {
      state.SkipWithError("the record was not read");
    }
  }
}
BENCHMARK(ManyKeysStats)->Unit(benchmark::kMillisecond);

// The floor: the same count of values in the same bytes, as an array of pairs of texts, which
// has no keys to check.
void ManyValuesArrayParse(benchmark::State &state) {
  std::string bytes = R"({"success":true,"data":[)";
  for (int i = 0; i < 1990000; ++i) bytes += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
  bytes += "]}";
  for (auto _ : state) {
    Json doc = Json::parse(bytes.data(), bytes.data() + bytes.size(), nullptr, false);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ManyValuesArrayParse)->Unit(benchmark::kMillisecond);

// Json::parse of n keys, for the figure before: it grows as n².
void ManyKeysJsonParse(benchmark::State &state) {
  const std::string bytes = statsWithKeys(int(state.range(0)));
  for (auto _ : state) {
    Json doc = Json::parse(bytes.data(), bytes.data() + bytes.size(), nullptr, false);
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(ManyKeysJsonParse)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
