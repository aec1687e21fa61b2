// Index lists and the parameter block: counts, tuples, layout, relocation and
// the record image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), rec_open_store("", -64), true);
  (void)pool;
}

std::vector<int> tuples(int32_t position) {
  const int32_t n = qm_list_generate(nullptr, position);
  std::vector<int8_t> t(static_cast<size_t>(n) * qm_list_width(position));
  EXPECT_EQ(qm_list_generate(t.data(), position), n);
  return std::vector<int>(t.begin(), t.end());
}

TEST(QmIndexLists, ReferenceCountsAndTuples) {
  const struct {
    int32_t first;
    int32_t counts[4];
  } table[] = {{0, {1, 5, 17, 45}}, {68, {1, 12, 104, 622}}, {88, {1, 4, 10, 20}},
               {108, {1, 15, 110, 525}}, {496, {1, 7, 25, 65}}};
  for (const auto& row : table)
    for (int32_t a = 0; a < 4; ++a)
      EXPECT_EQ(qm_list_generate(nullptr, row.first + a), row.counts[a]) << row.first + a;
  EXPECT_EQ(tuples(1), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0,
                                         1, 1, 1, 1, 0, 1, 1, 1, 1, 2}));
  EXPECT_EQ(tuples(72 + 4 + 1), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1}));
  EXPECT_EQ(tuples(480 + 4 + 1),
            (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1,
                              1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, -1, 1}));
}

TEST(QmIndexLists, CountingEqualsFillingAndNegativeArguments) {
  for (int32_t p = 0; p < kQmLists; ++p) {
    const int32_t n = qm_list_generate(nullptr, p);
    std::vector<int8_t> t(static_cast<size_t>(n) * qm_list_width(p) + 1, 42);
    EXPECT_EQ(qm_list_generate(t.data(), p), n) << p;
    EXPECT_EQ(t.back(), 42) << p;  // nothing written past the tuples
  }
  int8_t none = 7;
  EXPECT_EQ(qm_list_ga_tuples(&none, -1), 0);
  EXPECT_EQ(qm_list_g20a_tuples(&none, 1, -1), 0);
  EXPECT_EQ(qm_list_g12a_tuples(&none, -1, 2), 0);
  EXPECT_EQ(qm_list_g11b_tuples(&none, 1, 1, 1, -1), 0);
  EXPECT_EQ(qm_list_wb_tuples(&none, 2, -1), 0);
  EXPECT_EQ(qm_list_fc_tuples(&none, 0, -1), 0);
  EXPECT_EQ(none, 7);
}

struct Limits {
  int32_t l1[103], l2[103], l3[103];
  int32_t occ[103][4] = {};
  Limits() {
    for (int z = 0; z < 103; ++z) l1[z] = l2[z] = l3[z] = -1;
  }
  void set(int z, int a, int b, int c) {
    l1[z] = a;
    l2[z] = b;
    l3[z] = c;
  }
};

QmData* build(const Limits& L, QmModelHeader header = {}) {
  ensure_pool();
  return qm_build_parameter_block(L.l1, L.l2, L.l3, L.occ, &header);
}

TEST(QmBlock, EmptyBlockAndLmaxZeroLists) {
  Limits L;
  QmData* b = build(L);
  EXPECT_EQ(qm_head_int(b, qm_head::kTotal), 9912);
  EXPECT_EQ(qm_head_int(b, qm_head::kLmax), -1);
  mem_release(b);
  L.set(1, 0, -1, -1);
  b = build(L);
  std::vector<int32_t> present;
  for (int32_t p = 0; p < kQmLists; ++p)
    if (qm_list_count(b, p) > 0) {
      present.push_back(p);
      EXPECT_EQ(qm_list_count(b, p), 1);
      const int8_t* t = qm_list_tuples(b, p);
      for (int32_t k = 0; k < qm_list_width(p); ++k) EXPECT_EQ(t[k], 0);
    } else {
      EXPECT_EQ(qm_list_tuples(b, p), nullptr);
    }
  EXPECT_EQ(present, (std::vector<int32_t>{0, 4, 20, 36, 52, 68, 72, 88, 92, 108, 112, 128, 192,
                                           448, 464, 480, 496}));
  mem_release(b);
}

// H (L1 0), C and O (L1 1, L2 1), one element with L1 3 and no set 2; modes 3.
Limits fixture() {
  Limits L;
  L.set(1, 0, 0, 1);
  L.set(6, 1, 1, 1);
  L.set(8, 1, -1, 0);
  L.set(26, 3, 2, 2);
  L.occ[6][0] = 2;
  L.occ[6][1] = 2;
  return L;
}

TEST(QmBlock, LayoutEndsAtTotalAndEntriesFollowEachOther) {
  QmModelHeader h{};
  h.e_mode = h.f_mode = h.u_mode = 3;
  QmData* b = build(fixture(), h);
  const unsigned char* base = reinterpret_cast<const unsigned char*>(b);
  const int32_t total = qm_head_int(b, qm_head::kTotal);
  // The relocation ends at the total, and the last list ends there too.
  EXPECT_EQ(qm_relocate_block(b), base + total);
  EXPECT_EQ(qm_slot_count(b), 4);
  EXPECT_EQ(qm_slot_of(b, 26), 3);
  EXPECT_EQ(qm_slot_of(b, 7), -1);
  EXPECT_EQ(qm_head_int(b, qm_head::kOccupations + 16 * 1 + 4), 2);
  // O has no set 2: its "f1a", "f2a", "af1b" entries are empty and point at
  // the next entry's start.
  const int32_t o = qm_slot_of(b, 8);
  EXPECT_EQ(qm_element_size(b, kQmF1a, o), 0);
  EXPECT_EQ(qm_element_size(b, kQmF2a, o), 0);
  EXPECT_EQ(qm_element_values(b, kQmF1a, o), qm_element_values(b, kQmF2a, o));
  EXPECT_EQ(qm_element_values(b, kQmF2a, o), qm_element_values(b, kQmCe, o));
  EXPECT_EQ(qm_element_values(b, kQmFa, o) + 2, qm_element_values(b, kQmF1a, o));
  EXPECT_EQ(qm_element_size(b, kQmGa, 3), 45);
  EXPECT_EQ(qm_element_size(b, kQmAfb, 3), 8);
  EXPECT_EQ(qm_element_size(b, kQmG20a, o), 0);
  // Ordered pairs: [A, B] then [B, A].
  const int32_t c = qm_slot_of(b, 6), fe = 3;
  EXPECT_EQ(qm_pair_values(b, kQmF1b, c, fe) + qm_pair_size(b, kQmF1b, c, fe),
            qm_pair_values(b, kQmF1b, fe, c));
  EXPECT_EQ(qm_pair_size(b, kQmFb, c, fe), qm_list_generate(nullptr, 72 + 4 * 3 + 1));
  EXPECT_NE(qm_triple_values(b, kQmEc, 0, 0, 0), nullptr);
  EXPECT_EQ(qm_triple_size(b, kQmUc, fe, 0, 1), 65);
  mem_release(b);
  // Without mode 3 the three-centre tables are absent.
  b = build(fixture());
  EXPECT_EQ(qm_triple_values(b, kQmEc, 0, 0, 0), nullptr);
  EXPECT_EQ(qm_triple_values(b, kQmFc, 0, 0, 0), nullptr);
  EXPECT_EQ(qm_relocate_block(b), reinterpret_cast<unsigned char*>(b) + qm_head_int(b, qm_head::kTotal));
  mem_release(b);
}

TEST(QmBlock, StoreLoadStoreKeepsTheImage) {
  QmModelHeader h{};
  h.model = 2;
  h.f_mode = 3;
  QmData* b = build(fixture(), h);
  qm_element_values(b, kQmFa, 1)[1] = -0.4;
  qm_pair_values(b, kQmEb, 0, 2)->z = 1.5;
  *qm_f0(b) = 0.25;
  qm_store_parameters(b, "qmdata_t1");
  QmData* c = qm_load_parameters("qmdata_t1");
  EXPECT_NE(c, b);
  EXPECT_EQ(qm_element_values(c, kQmFa, 1)[1], -0.4);
  EXPECT_EQ(qm_pair_values(c, kQmEb, 0, 2)->z, 1.5);
  EXPECT_EQ(*qm_f0(c), 0.25);
  qm_store_parameters(c, "qmdata_t2");
  const int32_t total = qm_head_int(b, qm_head::kTotal);
  std::vector<unsigned char> one(total + 4), two(total + 4);
  rec_read("qmdata_t1", 0, one.data(), total + 4);
  rec_read("qmdata_t2", 0, two.data(), total + 4);
  // The images differ only in the pointers: the relocated copy points into
  // itself at the same offsets.
  QmData* d = qm_load_parameters("qmdata_t2");
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(qm_element_values(d, kQmFa, 1)) -
                reinterpret_cast<const unsigned char*>(d),
            reinterpret_cast<const unsigned char*>(qm_element_values(b, kQmFa, 1)) -
                reinterpret_cast<const unsigned char*>(b));
  EXPECT_EQ(std::memcmp(one.data() + 4 + 576, two.data() + 4 + 576, 3912 - 576), 0);
  EXPECT_EQ(std::memcmp(one.data() + 4 + 7912, two.data() + 4 + 7912, 2000), 0);
  mem_release(b);
}

}  // namespace
}  // namespace kelvane
