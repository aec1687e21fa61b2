// Speed of the NDDO parameter record: the shipped parameter set for H, C, N
// and O parsed, written packed at its counts into a store held in memory,
// and read back into a block of the pool, as every NDDO1 run does once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void BM_NddoRecordFromTheShippedFile(benchmark::State& state) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 28, 0), true);
  (void)pool;
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/nddo_record_bench_XXXXXX";
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  rec_open_store(dir.c_str(), -300);
  int32_t in_use[kNddoMaxAtomicNumber + 1] = {};
  in_use[1] = in_use[6] = in_use[7] = in_use[8] = 1;
  for (auto _ : state) {
    std::FILE* keep = stdout;
    stdout = std::fopen("/dev/null", "w");
    nddo_read_data_file(KELVANE_DATA_DIR "/nddo1-sto3g.dat", "nddo_data", in_use);
    std::fclose(stdout);
    stdout = keep;
    NddoData* d = nddo_read_data_record("nddo_data");
    benchmark::DoNotOptimize(d->triple[0].list[0][0].c[0]);
    mem_release(d);
  }
  rec_close_store();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_NddoRecordFromTheShippedFile)->Unit(benchmark::kMillisecond);

// The text alone: a shipped file parsed into an image set up once (arg 0:
// the NDDO1 set, 1: the larger set of theory nddo).
void BM_NddoDataFileText(benchmark::State& state) {
  const char* file = state.range(0) == 0 ? KELVANE_DATA_DIR "/nddo1-sto3g.dat" : KELVANE_DATA_DIR "/nddo-631g.dat";
  auto* d = static_cast<NddoData*>(std::calloc(1, sizeof(NddoData)));
  int32_t in_use[kNddoMaxAtomicNumber + 1] = {};
  in_use[1] = in_use[6] = in_use[7] = in_use[8] = 1;
  for (auto _ : state) {
    std::FILE* f = std::fopen(file, "r");
    if (!f) {
      state.SkipWithError("no data file");
      break;
    }
    std::FILE* keep = stdout;
    stdout = std::fopen("/dev/null", "w");
    nddo_parse_data_file(f, d, in_use);
    std::fclose(stdout);
    stdout = keep;
    std::fclose(f);
    benchmark::DoNotOptimize(d->triple[0].list[0][0].c[0]);
  }
  std::free(d);
}
BENCHMARK(BM_NddoDataFileText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
