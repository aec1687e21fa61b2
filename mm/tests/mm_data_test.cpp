// The force-field parameter record: layout sizes, the "$mmdata" reader on a
// group with every kind, the class lookups, errors, and the writer's round
// trip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "mm/mm_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool_mm_data() { static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true); (void)pool; }

std::FILE* text_file_mm_data(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  return f;
}

MmData* read_text(const std::string& text) {
  std::FILE* f = text_file_mm_data(text);
  testing::internal::CaptureStdout();
  MmData* d = mm_read_mmdata_group(f, "mmdata");
  if (d) d = mm_build_index_tables(d);
  testing::internal::GetCapturedStdout();
  std::fclose(f);
  return d;
}

const char* kAllKinds = R"($mmdata
ta
  6 C
  = CA
  1 H
  8 O
ea { e }
 C 1.5
fa { s r0 nv }
 H 0.5 1.1 2
qa { q }
 O -0.5
 O -0.8
pa { L L1 h }
 C 1 1 3.0
eb { m b0 a }
 C 1 H 3 0.25 1.5
 C 2 O 1 -0.5 2.0
qb { qb }
 C 1 O 0.333
sb { a o b }
 H 0 H 1 2 3
ub { c }
 C 1 H 1.0
 H 1 C 2.0
pb { c1 } # a comment $ignored
 C 1 O 0.1
vb { a }
 O 2 C 0.2
qcb { a o m }
 CA 1 H 0.3 0.4 5
cb { a }
 H 1 C 0.6
ec { c0 c1 }
 H 1 C 1 H 0.1 0.2
 H 1 C 2 O 0.3 0.4
qc { c0 }
 H 0 O 0 H 0.5
uc { c0 }
 O 2 C 1 H 0.7
usc { da }
 C 1 C 1 H 0.8
ez { c0 c3 }
 H 1 C 1 C 1 H 0.9 0.1
 O 2 C 1 C 1 H 1.1 1.2
$end
)";

double row_double(const MmData* d, int32_t kind, int32_t row, int32_t column) {
  double v;
  std::memcpy(&v, mm_row(d, kind, row) + 8 * column, 8);
  return v;
}

TEST(MmData, EmptyRecordAndTypesOnly) {
  ensure_pool_mm_data();
  MmData* d = mm_layout_record(nullptr);
  EXPECT_EQ(d->total, 480);
  mem_release(d);
  d = read_text("$mmdata ta 8 @O 6 C $end\n");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->G, 2);
  EXPECT_EQ(d->T, 2);
  EXPECT_EQ(d->B + d->M + d->K + d->L, 0);
  // "@" entries match by number, the others by name.
  EXPECT_EQ(mm_find_type(d, "C", 6), 1);
  EXPECT_EQ(mm_find_type(d, "anything", 8), 0);
  EXPECT_EQ(mm_find_type(d, "O", 7), -1);
  mem_release(d);
}

TEST(MmData, AllKindsLookupsAndRoundTrip) {
  ensure_pool_mm_data();
  MmData* d = read_text(kAllKinds);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->G, 3);
  EXPECT_EQ(d->T, 4);
  EXPECT_EQ(mm_types(d)[1].group, 0);
  EXPECT_EQ(mm_types(d)[1].number, 6);
  for (int32_t k = 0; k < kMmKinds; ++k) EXPECT_GT(d->rows[k], 0) << k;
  // "qa": both rows kept, the lookup points to the second.
  EXPECT_EQ(d->rows[2], 2);
  EXPECT_EQ(mm_lookup(d, 2)[2], 1);
  // "eb" read m before b0 and a.
  int32_t m;
  std::memcpy(&m, mm_row(d, 4, 0) + 7 * 8 + 4, 4);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(row_double(d, 4, 0, 0), 0.25);
  EXPECT_EQ(row_double(d, 4, 0, 3), 1.5);
  // The ordered kind "ub": C-H and H-C are directed codes 2c and 2c+1.
  const int32_t position = mm0_bond_value_position(d, 0, 1, 1);
  ASSERT_EQ(position, 1);
  const int32_t c = mm_table(d, kMmSlotPairOffsets)[1] + position - 1;
  EXPECT_EQ(mm_lookup(d, 7)[2 * c], 0);
  EXPECT_EQ(mm_lookup(d, 7)[2 * c + 1], 1);
  EXPECT_EQ(mm0_bond_value_position(d, 0, 1, 0), 0);
  EXPECT_EQ(mm0_bond_value_position(d, 0, 1, 9), -1);
  // An unordered kind falls on the class itself: "eb" C 1 H.
  EXPECT_EQ(mm_lookup(d, 4)[c], 0);
  // Non-bonded H-H ("sb") sits at B + pair index.
  EXPECT_EQ(mm_lookup(d, 6)[d->B + 2], 0);
  // Two torsion rows on the same central bond get two classes.
  EXPECT_GE(d->L, 2);
  int32_t found = 0;
  for (int32_t i = 0; i < d->L; ++i) found += mm_lookup(d, 16)[i] >= 0;
  EXPECT_EQ(found, 2);
  EXPECT_EQ(mm_table(d, kMmSlotNonBondedArms)[2], 2);  // "qc" H 0 O 0 H

  // Written and read back: the same types, rows to 8 decimals and classes.
  std::FILE* f = std::tmpfile();
  mm_write_mmdata_group(f, "$mmdata", d);
  std::rewind(f);
  testing::internal::CaptureStdout();
  MmData* back = mm_read_mmdata_group(f, "mmdata");
  ASSERT_NE(back, nullptr);
  // The two records share the pool: keep copies of the first.
  std::string first(reinterpret_cast<const char*>(d), d->total);
  mem_release(back);
  mem_release(d);
  d = reinterpret_cast<MmData*>(first.data());
  std::rewind(f);
  back = mm_build_index_tables(mm_read_mmdata_group(f, "mmdata"));
  testing::internal::GetCapturedStdout();
  std::fclose(f);
  ASSERT_EQ(back->total, d->total);
  EXPECT_EQ(back->B, d->B);
  EXPECT_EQ(back->M, d->M);
  EXPECT_EQ(back->K, d->K);
  EXPECT_EQ(back->L, d->L);
  const char* a = reinterpret_cast<const char*>(back);
  const char* b = reinterpret_cast<const char*>(d);
  // Types and integer tables byte for byte; rows to 8 decimals.
  EXPECT_EQ(std::memcmp(a + kMmHeadBytes, b + kMmHeadBytes, 40 * d->T), 0);
  int64_t at = kMmHeadBytes + 40 * d->T;
  for (int32_t k = 0; k < kMmKinds; ++k) {
    MmTermKind* t = mm_term_kind(nullptr, k);
    for (int32_t r = 0; r < d->rows[k]; ++r, at += t->row_bytes) {
      for (int32_t col = 0; col < t->doubles; ++col) {
        double x, y;
        std::memcpy(&x, a + at + 8 * col, 8);
        std::memcpy(&y, b + at + 8 * col, 8);
        EXPECT_NEAR(x, y, 5e-9);
      }
      const int32_t from = t->doubles * 8 + (k == 0 ? 4 : 0);
      EXPECT_EQ(std::memcmp(a + at + from, b + at + from, t->row_bytes - from), 0) << k;
    }
  }
  EXPECT_EQ(std::memcmp(a + at, b + at, d->total - at), 0);
  mem_release(back);
}

TEST(MmData, SyntaxErrors) {
  ensure_pool_mm_data();
  struct Bad {
    const char* text;
    const char* said;  // the line after "mm data error: ", where it names more
  };
  const Bad bad[] = {
      {"$mmdata ea { e } C 1 $end", ""},                          // kind before "ta"
      {"$mmdata ta = C $end", ""},                                // alias first
      {"$mmdata ta 6 C qa { q } C 1 ea { e } C 1 $end", ""},      // kinds out of order
      {"$mmdata ta 6 C qa { nope } C 1 $end", ""},                // unknown column
      {"$mmdata ta 6 C qa { q } X 1 $end", ""},                   // unknown type
      {"$mmdata ta 6 C eb { a } C C 1 $end", ""},                 // missing link
      {"$mmdata ta 6 C qa { q } C one $end", ""},                 // malformed value
      {"$mmdata ta 6 C\n# comment\n 1 H $end", ""},               // a type after a comment
      // No "$end": the file ends, or the next group begins (in a row, in a
      // column header, between rows).
      {"$mmdata ta 6 C qa { q } C 1", "group '$mmdata' has no '$end': the file ends inside it"},
      {"$mmdata\nta 6 C\nqa { q }\n C 1\n$mmangles\n C 1 C 1 C 0\n$end\n",
       "group '$mmdata' has no '$end': '$mmangles', the head of the next group, comes before one"},
      {"$mmdata\nta 6 C\nez {\n$mmfrag\n$end\n",
       "group '$mmdata' has no '$end': '$mmfrag', the head of the next group, comes before one"},
      {"$mmdata\nta 6 C\nqa { q }\n C\n$next\n",
       "group '$mmdata' has no '$end': '$next', the head of the next group, comes before one"},
  };
  for (const Bad& b : bad) {
    std::FILE* f = text_file_mm_data(b.text);
    testing::internal::CaptureStdout();
    MmData* d = mm_read_mmdata_group(f, "mmdata");
    const std::string out = testing::internal::GetCapturedStdout();
    std::fclose(f);
    EXPECT_EQ(d, nullptr) << b.text;
    EXPECT_NE(out.find("mm data error: "), std::string::npos) << b.text;
    if (*b.said) EXPECT_NE(out.find(std::string("\n ") + b.said + "\n"), std::string::npos) << out;
    else EXPECT_EQ(out.find("has no '$end'"), std::string::npos) << out;
  }
  // A "$word" behind a comment is dropped, not the head of a group.
  std::FILE* ok = text_file_mm_data("$mmdata\nta 6 C # types $note\nqa { q }\n C 1\n$end\n");
  testing::internal::CaptureStdout();
  MmData* read = mm_read_mmdata_group(ok, "mmdata");
  testing::internal::GetCapturedStdout();
  std::fclose(ok);
  EXPECT_NE(read, nullptr);
  if (read) mem_release(read);
  std::FILE* f = text_file_mm_data("$other $end");
  EXPECT_EQ(mm_read_mmdata_group(f, "mmdata"), nullptr);
  std::fclose(f);
  EXPECT_EQ(mm_term_kind(nullptr, 17), nullptr);
  EXPECT_EQ(mm_term_kind(nullptr, -1), nullptr);
}

}  // namespace
}  // namespace kelvane
