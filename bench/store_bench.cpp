// Cost of the settings store on a real file: a durable write (one committed transaction) and a
// read. Checkpoints run outside the timing, as the engine runs them between scenes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/SettingsDb.h"

namespace {

class TempStore {
 public:
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rotwatch-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    db = rw::SettingsDb::Open(dir_ + "/settings.db");
  }
  ~TempStore() {
    db.reset();
    std::filesystem::remove_all(dir_);
  }
  std::unique_ptr<rw::SettingsDb> db;

 private:
  std::string dir_;
};

void BM_DurableWrite(benchmark::State& state) {
  TempStore store;
  std::int32_t value = 0;
  for (auto _ : state) {
    store.db->Set("Game Type", ++value);
    if (value % 1000 == 0) {
      state.PauseTiming();
      store.db->Checkpoint();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_DurableWrite)->Unit(benchmark::kMicrosecond);

void BM_Read(benchmark::State& state) {
  TempStore store;
  for (int i = 0; i < 100; ++i) store.db->Set("key " + std::to_string(i), i);
  store.db->Checkpoint();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.db->Get("key " + std::to_string(i++ % 100)));
}
BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);

// What a between-scenes checkpoint costs after a scene's worth of writes.
void BM_CheckpointAfter1000Writes(benchmark::State& state) {
  TempStore store;
  std::int32_t value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 1000; ++i) store.db->Set("key " + std::to_string(i % 50), ++value);
    state.ResumeTiming();
    store.db->Checkpoint();
  }
}
BENCHMARK(BM_CheckpointAfter1000Writes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
