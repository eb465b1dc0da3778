// Model packs: the SHA-256 digest of a 600 MB download on the pack worker,
// and unpacking a 100 MB ".tar.bz2" with the member checks against a plain
// `tar -xjf` of the same archive. Reports the times and MB/s; asserts nothing.
// The files are made once per run in a scratch folder (QH_BENCH_TMP, else the
// system's temporary folder) and removed at the end.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/ai/packs/ai_pack_extractor.h"
#include "engine/async/main_loop.h"
#include "engine/async/worker.h"
#include "platform/crypto/sha256.h"

namespace {

namespace fs = std::filesystem;

// Shifting by 20 multiplies by 1,048,576, so this is 629,145,600 bytes.
constexpr std::uint64_t kDigestBytes = 600ull << 20;
constexpr std::uint64_t kArchiveContentBytes = 100ull << 20;

// The first call empties what an earlier run left and makes the folder; later calls only return
// the path. It is always a subfolder of the base, so clearing it leaves the base's other files
// alone.
fs::path scratch() {
  static const fs::path root = [] {
    const char* base = g_getenv("QH_BENCH_TMP");
    fs::path p = fs::path(base ? base : g_get_tmp_dir()) / "ai-packs-bench";
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
  }();
  return root;
}

// Weights compress little: mostly random bytes, with some runs a real model has.
void writeBytes(const fs::path& path, std::uint64_t size, unsigned seed) {
  // A fixed seed gives the same bytes on each run, which keeps the archive's content comparable
  // between runs.
  std::mt19937_64 random(seed);
  // 131,072 words of 8 bytes, so the file is written in blocks of 1 MiB.
  std::vector<std::uint64_t> block(1 << 17);
  std::ofstream out(path, std::ios::binary);
  for (std::uint64_t written = 0; written < size;) {
    // One word in eight is zero, the rest random.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = (i % 8 == 0) ? 0 : random();
    // Cuts the last block to what is left, so the file has exactly the size asked for.
    const auto n = std::min<std::uint64_t>(size - written, block.size() * sizeof(std::uint64_t));
    out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(n));
    written += n;
  }
}

// Takes its arguments by value because GLib wants pointers to writable text; the copies live until
// the child has ended. The list must close with a null pointer. True only if the program started
// and exited with status 0.
bool run(std::vector<std::string> argv) {
  std::vector<gchar*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  gint status = 0;
  return g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &status,
                      nullptr) &&
         g_spawn_check_wait_status(status, nullptr);
}

const fs::path& digestFile() {
  static const fs::path path = [] {
    auto p = scratch() / "download.bin";
    writeBytes(p, kDigestBytes, 1);
    return p;
  }();
  return path;
}

// 100 MB in 20 files under two folders.
const fs::path& archive() {
  static const fs::path path = [] {
    const auto source = scratch() / "source";
    for (int i = 0; i < 20; ++i) {
      // Even parts go to "labels" and odd ones to "model", ten each.
      const auto file = source / (i % 2 ? "model" : "labels") / ("part" + std::to_string(i) + ".bin");
      fs::create_directories(file.parent_path());
      // Each part is 5 MiB and has its own seed, so the parts differ from one another.
      writeBytes(file, kArchiveContentBytes / 20, 100 + i);
    }
    auto p = scratch() / "pack.tar.bz2";
    // With -C the members are stored relative to the source folder, as in "model/part1.bin".
    if (!run({"tar", "-cjf", p.string(), "-C", source.string(), "model", "labels"}))
      throw std::runtime_error("tar -cjf failed");
    fs::remove_all(source);
    return p;
  }();
  return path;
}

void BM_Sha256OnWorker(benchmark::State& state) {
  // Made before the loop: the first call writes the whole file, which must not be timed.
  const auto& file = digestFile();
  engine::Worker worker("bench-digest");
  for (auto _ : state)
    benchmark::DoNotOptimize(
        engine::runUntilComplete(platform::sha256FileAsync(worker, file), std::chrono::minutes(5)));
  state.SetBytesProcessed(std::int64_t(state.iterations() * kDigestBytes));
}
// The hashing runs on the worker's thread, so wall time is reported; the calling thread's CPU time
// would leave it out.
BENCHMARK(BM_Sha256OnWorker)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CheckedUnpack(benchmark::State& state) {
  const auto& pack = archive();
  const auto target = scratch() / "checked" / "pack_1.0.0_extracted";
  for (auto _ : state) {
    hub::ai::AiPackExtractor::extractNow(pack.string(), target.string(), {});
    // Removing the files is not part of unpacking. It also lets the next iteration start without
    // the files of the last one.
    state.PauseTiming();
    fs::remove_all(target.parent_path());
    state.ResumeTiming();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * kArchiveContentBytes));
}
BENCHMARK(BM_CheckedUnpack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PlainTarUnpack(benchmark::State& state) {
  const auto& pack = archive();
  const auto target = scratch() / "plain";
  for (auto _ : state) {
    // tar -C needs a folder that exists, and the end of each iteration removes it.
    fs::create_directories(target);
    if (!run({"tar", "-xjf", pack.string(), "-C", target.string()})) state.SkipWithError("tar -xjf failed");
    state.PauseTiming();
    fs::remove_all(target);
    state.ResumeTiming();
  }
  // Counts the unpacked content, not the smaller archive, as the checked unpack does, so the two
  // rates can be compared.
  state.SetBytesProcessed(std::int64_t(state.iterations() * kArchiveContentBytes));
}
// tar works in a child process, whose CPU time is not this thread's; wall time covers it.
BENCHMARK(BM_PlainTarUnpack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

// Written out in place of BENCHMARK_MAIN() so that the scratch folder can be removed after the
// last benchmark, since the files are shared between iterations.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(scratch());
  return 0;
}
