// Cost of the settings store on a real file: a durable write (one committed transaction), a
// read, a checkpoint, and the latency of writes as a play session makes them.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A frame's own work, as the CPU time it keeps the frame thread busy.
void SpinFor(std::chrono::microseconds span) {
  const auto end = Clock::now() + span;
  while (Clock::now() < end) {
  }
}

struct Switches {
  long waited = 0, preempted = 0;  // voluntary and involuntary context switches of this thread
  static Switches Now() {
    rusage r{};
    ::getrusage(RUSAGE_THREAD, &r);
    return {r.ru_nvcsw, r.ru_nivcsw};
  }
};

// 10,000 progress writes interleaved with frames, two a frame, with a scene change (which asks
// for a checkpoint) every 1,000 writes: the latency of each write on the frame thread. Beside
// the plain figures: how many writes waited (the thread slept: a sync, a lock), how many were
// preempted (the machine had no processor free), and the worst write that was not preempted,
// which tells the store's own stalls from a busy machine's.
void BM_StoreWriteLatency(benchmark::State& state) {
  constexpr int kWrites = 10000, kWritesPerFrame = 2, kWritesPerScene = 1000;
  const std::string keys[] = {"LevelScore", "TotalScore", "Count0",   "Count1", "Buy",  "Tank1",
                              "Snipper",    "Mode1",      "RateSeen", "Level",  "Lock", "Game Type"};
  std::vector<double> latencies, checkpoints;
  int waited = 0, preempted = 0;
  double worstUnpreempted = 0;
  for (auto _ : state) {
    TempStore store;
    latencies.clear();
    checkpoints.clear();
    latencies.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
      const Switches before = Switches::Now();
      const auto start = Clock::now();
      store.db->Set(keys[i % std::size(keys)], i);
      const double us = MicrosSince(start);
      const Switches after = Switches::Now();
      latencies.push_back(us);
      if (after.waited != before.waited) ++waited;
      if (after.preempted != before.preempted)
        ++preempted;
      else
        worstUnpreempted = std::max(worstUnpreempted, us);
      if (i % kWritesPerFrame == kWritesPerFrame - 1) SpinFor(std::chrono::microseconds(250));
      if (i % kWritesPerScene == kWritesPerScene - 1) {
        const auto scene = Clock::now();
        store.db->Checkpoint();
        checkpoints.push_back(MicrosSince(scene));
      }
    }
  }
  std::sort(latencies.begin(), latencies.end());
  auto at = [&](double q) { return latencies[static_cast<std::size_t>(q * (latencies.size() - 1))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = latencies.back();
  state.counters["waited"] = waited;
  state.counters["preempted"] = preempted;
  state.counters["max_unpreempted_us"] = worstUnpreempted;
  // What the scene change's call holds the frame thread for.
  state.counters["checkpoint_max_us"] = *std::max_element(checkpoints.begin(), checkpoints.end());
}
BENCHMARK(BM_StoreWriteLatency)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
