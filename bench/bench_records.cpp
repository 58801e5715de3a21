// Reading a 1,000-transfer list reply into records, beside parsing the same bytes alone.
// The figure is the ratio records / parse.
#include "core/api/api_client.h"
#include "features/transactions/transaction_repository.h"
#include "transfer_fixture.h"

#include <benchmark/benchmark.h>

namespace {

const std::string &reply() {
  static const std::string bytes = transferListReply(1000);
  return bytes;
}

void ParseOnly(benchmark::State &state) {
  const std::string &bytes = reply();
  for (auto _ : state) {
    Json doc = Json::parse(bytes.data(), bytes.data() + bytes.size(), nullptr, false);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond);

void ParseAndRead(benchmark::State &state) {
  const std::string &bytes = reply();
  for (auto _ : state) {
    const Json doc = Json::parse(bytes.data(), bytes.data() + bytes.size(), nullptr, false);
    TransactionListResult r = ApiClient::unwrap(doc, &TransactionRepository::readList);
    if (r.transactions.size() != 1000) state.SkipWithError("wrong record count");
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ParseAndRead)->Unit(benchmark::kMillisecond);

// The reading alone, to see where the time goes when the ratio moves.
void ReadOnly(benchmark::State &state) {
  const std::string &bytes = reply();
  const Json doc = Json::parse(bytes.data(), bytes.data() + bytes.size(), nullptr, false);
  for (auto _ : state) {
    TransactionListResult r = ApiClient::unwrap(doc, &TransactionRepository::readList);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(ReadOnly)->Unit(benchmark::kMillisecond);

}  // namespace
