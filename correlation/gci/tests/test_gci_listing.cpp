// Leading-configuration listings: pictures, the threshold and the agreement
// of the internal-list listing with the full-list one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/gci/gci_listing.h"
#include "correlation/gci/gci_space.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

// A picture has one character per orbital: * for doubly occupied, + for alpha only, - for beta
// only and a dot for empty. Bars separate the inactive, active and external orbitals.
TEST(GciListing, OccupationPictures) {
  ci_test::ensure_runtime();
  char out[32];
  // Orbital 0 is in both strings and gives the star. Alpha 1 and beta 2 are the two active
  // orbitals, which gives +-, and the external ones stay empty.
  const int32_t a[] = {0, 1}, b[] = {0, 2};
  gci_format_occupation(out, a, b, 2, 2, 1, 2, 2);
  EXPECT_STREQ(out, "*|+-|..");
  const int32_t a2[] = {0, 3}, b2[] = {0, 4};
  gci_format_occupation(out, a2, b2, 2, 2, 1, 2, 2);
  EXPECT_STREQ(out, "*|..|+-");
  // Counts of one make the routine read just the first entry of each string. Sections without
  // orbitals are left empty, but their bars remain.
  gci_format_occupation(out, a, a, 1, 1, 1, 0, 0);
  EXPECT_STREQ(out, "*||");
  // Two inactive and four active spin orbitals appear as one and two orbitals. Numbers 0 and 1
  // fill the first completely, while 2 and 5 fall into different active ones with opposite spin.
  const int32_t s[] = {0, 1, 2, 5};
  gci_format_spin_orbital_occupation(out, s, 4, 2, 4, 0);
  EXPECT_STREQ(out, "*|+-|");
}

// Prints the same coefficients once from records with the internal list and once from memory with
// the full list, and requires the two texts to be identical.
TEST(GciListing, InternalListingEqualsTheFullOneAndKeepsTheThreshold) {
  ci_test::ensure_runtime();
  const int no = 1, nf = 2, nv = 2, na = 1, nb = 1;
  const GciSpace s = gci_make_space(no, nf, na, nb, nv, 4);
  const int w = s.wa() + s.wb();
  const int64_t NT = s.nt();
  // ko has one row of w orbitals for each internal part, kn one for each CI position. The record
  // form must work out the external orbitals from the position, while the full form finds them in
  // kn.
  std::vector<int32_t> ko(s.nto() * w), kn(NT * w);
  GciSpace t;
  gci_setup_space(kn.data(), ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, no, nf, na,
                  nb, nv, 4);
  // Two roots; coefficients around the threshold 0.01.
  std::vector<double> T(2 * NT), E = {-1.5, -1.25};
  // Positions divisible by 7 hold exactly the threshold and must be listed, so the limit is
  // inclusive. Those at -0.0099999 fall just short in magnitude. The second root has large values
  // at multiples of 11, which must bring in a line even where the first root is small.
  for (int64_t x = 0; x < NT; ++x) {
    T[x] = (x % 7 == 0) ? 0.01 : (x % 5 == 0 ? -0.0099999 : 0.001 * (x % 3));
    T[NT + x] = (x % 11 == 0) ? -0.5 : 0.0;
  }
  // Set after the loop so that position 2, which would have held 0.002, is listed with a value of
  // its own.
  T[2] = 0.02;
  rec_allocate("t.t", 8 * 2 * NT);
  rec_write("t.t", 0, T.data(), 8 * 2 * NT);
  rec_allocate("t.e", 16);
  rec_write("t.e", 0, E.data(), 16);
  rec_allocate("t.k", 4 * int64_t(ko.size()));
  rec_write("t.k", 0, ko.data(), 4 * int64_t(ko.size()));
  // T, E and the internal list are read by record name in this call, so the three records must be
  // complete before it.
  const std::string from_records = testing_support::printed([&] {
    gci_print_leading_configurations("t.t", "t.e", "t.k", s.nto_offset, s.classes, no, nf, na, nb, nv, s.nclass, NT,
                                      2, 0.01);
  });
  const std::string from_full = testing_support::printed([&] {
    gci_print_leading_configurations_full(T.data(), E.data(), kn.data(), s.nt_offset, no, nf, na, nb, nv, s.nclass,
                                          2, 0.01);
  });
  EXPECT_EQ(from_records, from_full);
  // The heading is a newline, 22 blanks and one field of 12 characters for each of the two
  // energies.
  EXPECT_EQ(from_records.substr(0, 1 + 22 + 24), "\n" + std::string(22, ' ') + "    -1.50000    -1.25000");
  // The reference configuration: alpha in the first active orbital, beta in the second.
  EXPECT_NE(from_records.find("  0:       2 |*|+-|..|   0.0200000   0.0000000"), std::string::npos) << from_records;
  int lines = 0;
  // Repeats the listing rule: a position counts once, however many of its coefficients reach the
  // threshold.
  for (int64_t x = 0; x < NT; ++x) lines += (x % 7 == 0 || x % 11 == 0 || x == 2);
  size_t count = 0;
  for (char ch : from_records) count += ch == '\n';
  // The two extra line ends are the empty first line and the end of the heading.
  EXPECT_EQ(static_cast<int>(count), 2 + lines);
  for (const char* name : {"t.k", "t.e", "t.t"}) rec_free(name);
}

}  // namespace
}  // namespace kelvane
