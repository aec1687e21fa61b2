// The QM model's parameter block loaded on every node: the master reads a
// parameter set and stores it, every node loads and relocates its copy. The
// copies must hold the same bytes apart from the pointers, and every pointer
// must stand at the same offset inside its own copy.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

// The int32 words of bytes [from, to) of the block.
std::vector<int32_t> words(const QmData* b, int64_t from, int64_t to) {
  std::vector<int32_t> w((to - from) / 4);
  std::memcpy(w.data(), reinterpret_cast<const unsigned char*>(b) + from, w.size() * 4);
  return w;
}

// Offsets of the pointers of the head (keyword slots, then lists) and of one
// per-element index array inside the block.
std::vector<int64_t> pointer_offsets(const QmData* b) {
  const auto* base = reinterpret_cast<const unsigned char*>(b);
  std::vector<int64_t> out;
  auto add = [&](int64_t at) {
    const unsigned char* p;
    std::memcpy(&p, base + at, 8);
    out.push_back(p ? p - base : -1);
  };
  for (int32_t k = 0; k < kQmKeywords; ++k) add(8 * k);
  for (int32_t i = 0; i < kQmLists; ++i) add(qm_head::kListPointers + 8 * i);
  const unsigned char* fa;
  std::memcpy(&fa, base + 8 * kQmFa, 8);
  for (int32_t s = 0; s < qm_slot_count(b); ++s) add(fa - base + 8 * s);
  return out;
}

}  // namespace

void run_qm_parameters() {
  for (const char* name : {"three_centre", "third_set"}) {
    const std::string record = std::string("qmdata_") + name;
    if (run_state.master) {
      const std::string path = std::string(KELVANE_QM_DATA_DIR) + "/" + name + ".qmdata";
      std::FILE* f = std::fopen(path.c_str(), "r");
      if (!f) {
        std::printf(" cannot open %s\n", path.c_str());
        run_fatal_stop();
      }
      QmData* block = qm_parse_parameter_group(f, "qmdata", 0);
      std::fclose(f);
      qm_store_parameters(block, record.c_str());
      mem_release(block);
    }
    QmData* b = qm_load_parameters(record.c_str());
    const int64_t total = qm_head_int(b, qm_head::kTotal);
    const std::string tag = std::string("qm.") + name + ".";
    const std::vector<int64_t> offsets = pointer_offsets(b);
    emit_integers(tag + "pointers", offsets.data(), static_cast<int64_t>(offsets.size()));
    // The head without its pointers, and the values and lists behind the
    // index arrays (from the first direct table on).
    const std::vector<int32_t> head = words(b, qm_head::kF0, qm_head::kListPointers);
    emit_integers(tag + "head", head.data(), static_cast<int64_t>(head.size()));
    const std::vector<int32_t> counts = words(b, qm_head::kListCounts, kQmHeadBytes);
    emit_integers(tag + "counts", counts.data(), static_cast<int64_t>(counts.size()));
    const int64_t values = offsets[kQmEa];
    const std::vector<int32_t> body = words(b, values, total - (total - values) % 4);
    emit_integers(tag + "values", body.data(), static_cast<int64_t>(body.size()));
    mem_release(b);
  }
}

}  // namespace kelvane::library_probe
