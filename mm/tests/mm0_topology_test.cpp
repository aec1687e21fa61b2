// Typing against the MM0 type table, bond-list conversions and the matching
// of bonds to the bond rows of the MM record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mm/mm0_data.h"
#include "mm/mm0_topology.h"
#include "mm/mm_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Runs the typing, bond-list and bond-row routines on tiny hand-made inputs and compares the
// results with values worked out by hand. Tests that need an input group put it in a temporary
// file with text_file, which rewinds because a stream must be repositioned between writing and
// reading; the caller closes the stream, and that deletes the file. Bond tables have fixed-width
// rows ended by -1, while the packed form has one offset per atom plus a final total.
std::FILE* text_file(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  return f;
}

TEST(Mm0Topology, TypesWithChargesAndAtomicNumbers) {
  auto d = std::make_unique<Mm0Data>();
  std::FILE* f = text_file("$mm0data type\n C\n X = @6\n O\n atom { h11 r0 } C 0.5 1.2 O 0 0.4\n$end\n");
  mm0_read_data_group(f, "mm0data", d.get());
  std::fclose(f);
  const int32_t z[4] = {6, 6, 8, 6};
  char names[4][32] = {};
  std::strcpy(names[0], "C:-1");
  std::strcpy(names[1], "");
  std::strcpy(names[2], "O");
  std::strcpy(names[3], "CT");  // no such name: the "@6" entry takes it
  // The three lists share one buffer with a slot per atom and a -1 terminator per type, here 4 +
  // 3; only the first pointer is set beforehand.
  int32_t types[4], charges[4], store[4 + 3];
  int32_t* lists[3] = {store, nullptr, nullptr};
  mm0_assign_types(types, charges, lists, z, names[0], d.get(), 4);
  EXPECT_EQ(types[0], 0);
  EXPECT_EQ(charges[0], -1);
  EXPECT_EQ(types[1], 1);
  EXPECT_EQ(types[2], 2);
  EXPECT_EQ(types[3], 1);
  EXPECT_EQ(lists[1][0], 1);
  EXPECT_EQ(lists[1][1], 3);
  EXPECT_EQ(lists[1][2], -1);
  EXPECT_EQ(lists[2][0], 2);
  int32_t orders[4], components, packed;
  mm0_site_orders(orders, &components, &packed, types, d.get(), 4);
  EXPECT_EQ(orders[0], 1);
  EXPECT_EQ(orders[1], 0);
  EXPECT_EQ(components, 3);
  EXPECT_EQ(packed, 6);
  double radii[4];
  EXPECT_EQ(mm0_type_radii(radii, types, d.get(), 1), 0);
  // Atom 1 has type X, which has no row in the atom block, so going past the first atom fails.
  EXPECT_EQ(mm0_type_radii(radii, types, d.get(), 3), -1);
}

TEST(Mm0Topology, BondListsRoundTrip) {
  // Atoms 0-1 (value 1), 0-2 (value 0, left out), 1-2 (value 2); K = 3.
  const int32_t partners[9] = {1, 2, -1, 0, 2, -1, 0, 1, -1};
  const int32_t values[9] = {1, 0, 0, 1, 2, 0, 0, 2, 0};
  int32_t offsets[4], degrees[3];
  // Null outputs make this a counting pass: 1 + 2 + 1 entries, since a bond is held by both of its
  // atoms.
  const int32_t m = mm0_build_bond_csr(nullptr, nullptr, nullptr, nullptr, partners, values, 3, 3);
  ASSERT_EQ(m, 4);
  std::vector<int32_t> p(m), v(m);
  mm0_build_bond_csr(p.data(), v.data(), offsets, degrees, partners, values, 3, 3);
  EXPECT_EQ(degrees[0], 1);
  EXPECT_EQ(offsets[3], 4);
  int32_t table_p[9], table_v[9];
  EXPECT_EQ(mm0_csr_to_bond_table(table_p, table_v, p.data(), v.data(), offsets, 3, 3), 0);
  EXPECT_EQ(table_p[0], 1);
  EXPECT_EQ(table_p[1], -1);
  // Atom 1 has two partners, which cannot fit in a row of width 1.
  EXPECT_EQ(mm0_csr_to_bond_table(table_p, table_v, p.data(), v.data(), offsets, 1, 3), -1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(mm0_compare_bond_lists(p.data(), p.data(), v.data(), v.data(), offsets, offsets, 3), 0);
  testing::internal::GetCapturedStdout();
  // Excluding atom 2 from atom 1's row.
  const int32_t exclusions[6] = {-1, -1, 2, -1, -1, -1};
  // Edits the packed rows in place without touching v, so v no longer lines up with p afterwards.
  // Atom 2 keeps its entry for atom 1, hence 3 left of 4.
  EXPECT_EQ(mm0_exclude_from_csr(p.data(), offsets, exclusions, 2, 3), 3);
  EXPECT_EQ(offsets[2], 2);
}

TEST(Mm0Topology, BondRowsSeenFromEitherAtom) {
  // The static initialiser runs the hook once per process, before the reader, even if the test
  // repeats.
  static bool pool = (mem_hook(nullptr, int64_t{1} << 22, 0), true);
  (void)pool;
  std::FILE* f = text_file("$mmdata ta 6 C 1 H eb { a } C 2 H 1.0 H 5 C 2.0 C 1 C 0.5 $end\n");
  testing::internal::CaptureStdout();
  MmData* d = mm_build_index_tables(mm_read_mmdata_group(f, "mmdata"));
  testing::internal::GetCapturedStdout();
  std::fclose(f);
  // H(1)-C(0)-H(2) with values 5 and 2, classes C = 0, H = 1.
  const int32_t classes[3] = {1, 0, 1};
  const int32_t offsets[4] = {0, 1, 3, 4};
  const int32_t partners[4] = {1, 0, 2, 1};
  int32_t values[4] = {5, 5, 2, 2};
  EXPECT_EQ(mm_match_bond_rows(values, partners, offsets, classes, d, 3), 0);
  EXPECT_EQ(values[0], values[1]);
  EXPECT_EQ(values[2], values[3]);
  EXPECT_EQ(values[0], 2);  // C-H values in order of first appearance: 2, 5
  EXPECT_EQ(values[2], 1);
  int32_t bad[4] = {5, 7, 2, 2};
  // The complement keeps a failure at index 0 apart from success: ~0 is -1 and ~1 is -2.
  EXPECT_EQ(mm_match_bond_rows(bad, partners, offsets, classes, d, 3), ~1);
  EXPECT_EQ(bad[1], -1);
  // Still the input value 2; a matched entry would hold 1, so work stopped at the failure.
  EXPECT_EQ(bad[2], 2);
  int32_t zero[4] = {0, 5, 2, 2};
  EXPECT_EQ(mm_match_bond_rows(zero, partners, offsets, classes, d, 3), ~0);
  EXPECT_EQ(mm_match_bond_rows(zero, partners, offsets, classes, d, 0), 0);
  mem_release(d);
}

}  // namespace
}  // namespace kelvane
