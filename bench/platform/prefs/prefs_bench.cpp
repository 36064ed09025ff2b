// What the game pays per preference read (every frame, from the driving controls) and per write
// (one SQLite commit each), plus opening a typical file at start-up.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/prefs/pref_store.h"

namespace {

using qv::prefs::PrefStore;

// Measures reads, writes and opening on a preference store filled with 200 integers and one float.
// Each benchmark makes its own temporary directory, fills a store there through typicalStore
// before timing starts, and removes the directory on the way out. The directory object must
// therefore outlive the store that works in it, which is why it is declared first.
constexpr int kTypicalKeys = 200;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qv_prefs_bench_XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the path is copied from pattern only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~BenchDir() {
    // The error_code overload reports failure without throwing, as a destructor must not throw
    // here.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy's destructor would delete the directory while the other object still used it.
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

PrefStore typicalStore(const BenchDir& dir) {
  PrefStore store = PrefStore::open(dir.path());
  for (int i = 0; i < kTypicalKeys; ++i) store.setInt(fmt::format("LevelsComplete{}", i), i);
  store.setFloat("SteerSensitivity", 0.8f);
  return store;
}

void BM_GetIntExisting(benchmark::State& state) {
  BenchDir dir;
  const PrefStore store = typicalStore(dir);
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt("LevelsComplete117", -1));
}
BENCHMARK(BM_GetIntExisting);

void BM_SetInt(benchmark::State& state) {
  BenchDir dir;
  PrefStore store = typicalStore(dir);
  std::int32_t coins = 0;
  for (auto _ : state) {
    // Counting up makes every write store a new value, so none repeats the one before.
    if (!store.setInt("MyGold", ++coins)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_OpenTypicalFile(benchmark::State& state) {
  BenchDir dir;
  { const PrefStore store = typicalStore(dir); }
  // The filling store is already destroyed, and each temporary store goes before the next open.
  for (auto _ : state) benchmark::DoNotOptimize(PrefStore::open(dir.path()).size());
}
BENCHMARK(BM_OpenTypicalFile)->Unit(benchmark::kMicrosecond);

}  // namespace
