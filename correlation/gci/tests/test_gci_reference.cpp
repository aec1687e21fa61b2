// Reference-space Hamiltonian and Hamiltonian diagonal of the general CI.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_reference.h"
#include "correlation/gci/tests/gci_test_records.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using gci_test::put;

// Reads the first n doubles of a record. For n = 0 the record is not touched and an empty vector
// is returned.
std::vector<double> get_gci_reference(const char* name, int64_t n) {
  std::vector<double> v(n);
  if (n > 0) rec_read(name, 0, v.data(), 8 * n);
  return v;
}

// Without inactive and external orbitals, the reference configurations are all determinants of the
// active space, here 10 * 10 = 100, and can be compared with the oracle one by one.
TEST(GciReference, CompleteActiveSpaceMatrixEqualsTheOracle) {
  ci_test::ensure_runtime();
  const int nf = 5, na = 3, nb = 2;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(nf, 3);
  const ci_oracle::Space sp(nf, na, nb);
  const std::vector<double> H = ci_oracle::hamiltonian(sp, x);
  const GciSpace s = gci_make_space(0, nf, na, nb, 0, 2);
  // The loops below index the oracle matrix with the number of reference rows, so a different
  // count has to end the test here.
  ASSERT_EQ(s.nt_offset[1], sp.size());
  std::vector<int32_t> ko(s.nto() * (na + nb));
  GciSpace t;
  // The null pointer leaves out the full list; only the internal rows are needed for the reference
  // matrix.
  gci_setup_space(nullptr, ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, 0, nf, na, nb, 0,
                  2);
  // The matrix is stored as a packed lower triangle by rows, with element (r, c) at r(r + 1)/2 +
  // c. For 100 rows that makes 5050 numbers.
  const int64_t nref = s.nto_offset[1], size = nref * (nref + 1) / 2;
  const int64_t before = ci_test::pool_free();
  put("t.h", x.h);
  put("t.r", x.v);
  put("t.k", ko);
  rec_allocate("t.a", 8 * size);
  gci_build_reference_hamiltonian("t.a", "t.h", "t.r", "t.k", nf, na, nb, nref);
  const std::vector<double> a = get_gci_reference("t.a", size);
  double worst = 0.0;
  // No reordering is applied, so this also requires the reference rows to follow the order of the
  // oracle's determinants.
  for (int64_t r = 0; r < nref; ++r)
    for (int64_t c = 0; c <= r; ++c) worst = std::max(worst, std::fabs(a[r * (r + 1) / 2 + c] - H[r * nref + c]));
  EXPECT_LT(worst, 1e-12);
  // The records have to be freed before the pool is measured, or they would be counted as memory
  // still in use.
  for (const char* name : {"t.a", "t.k", "t.r", "t.h"}) rec_free(name);
  EXPECT_EQ(ci_test::pool_free(), before);
}

// The diagonal at every CI position equals the diagonal element of the
// configuration of the full list there; with one reference configuration
// the reference matrix is that element.
TEST(GciReference, DiagonalFollowsTheFullList) {
  ci_test::ensure_runtime();
  struct Case {
    int no, nf, nv, na, nb, level;
  };
  // Besides an ordinary space, the cases include no active orbitals, no inactive ones, no external
  // ones and an excitation level of 1, so that classes of different kinds become empty.
  const Case cases[] = {{1, 3, 3, 2, 1, 4}, {2, 2, 1, 1, 1, 2}, {2, 0, 3, 0, 0, 4}, {0, 2, 2, 1, 1, 1},
                        {1, 2, 0, 1, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "no=" << c.no << " nf=" << c.nf << " nv=" << c.nv);
    // Each row holds wa alpha orbitals followed by the w - wa beta ones; inactive orbitals occur
    // in both strings.
    const int m = c.no + c.nf + c.nv, w = 2 * c.no + c.na + c.nb, wa = c.no + c.na;
    const ci_oracle::Integrals x = ci_oracle::random_integrals(m, 11 + m);
    const GciSpace s = gci_make_space(c.no, c.nf, c.na, c.nb, c.nv, c.level);
    std::vector<int32_t> ko(s.nto() * w), kn(s.nt() * w);
    GciSpace t;
    gci_setup_space(kn.data(), ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, c.no, c.nf,
                    c.na, c.nb, c.nv, c.level);
    put("t.h", x.h);
    put("t.r", x.v);
    put("t.k", ko);
    rec_allocate("t.d", 8 * s.nt());
    // Gets only the internal rows and the class offsets, and so must generate the external
    // orbitals itself, in the order of the full list that is used as the reference.
    gci_build_diagonal("t.d", "t.h", "t.r", "t.k", s.nto_offset, s.classes, m, wa, w - wa, c.no + c.nf, s.nclass);
    const std::vector<double> d = get_gci_reference("t.d", s.nt());
    double worst = 0.0;
    for (int64_t k = 0; k < s.nt(); ++k)
      worst = std::max(worst, std::fabs(d[k] - gci_diagonal_element(x.h.data(), x.v.data(), &kn[k * w],
                                                                    &kn[k * w + wa], wa, w - wa)));
    EXPECT_LT(worst, 1e-13);
    rec_allocate("t.a", 8);
    // Reference rows occupy internal orbitals only, so the orbital count is no + nf. With one row
    // the packed matrix is a single number, which must be the diagonal at position 0.
    gci_build_reference_hamiltonian("t.a", "t.h", "t.r", "t.k", c.no + c.nf, wa, w - wa, 1);
    EXPECT_NEAR(get_gci_reference("t.a", 1)[0], d[0], 1e-13);
    for (const char* name : {"t.a", "t.d", "t.k", "t.r", "t.h"}) rec_free(name);
  }
}

TEST(GciReference, SpinOrbitalDiagonalAndReferenceMatrix) {
  ci_test::ensure_runtime();
  // Spin-orbital classes over so = 2, sf = 4, sv = 3 with ne = 2; integrals
  // over s = 9 spin orbitals, random (the pieces do not use spin).
  const int so = 2, sf = 4, sv = 3, ne = 2, s = so + sf + sv, w = so + ne;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(s, 29);
  // Offsets for nine classes need ten entries; the last one is the total.
  int64_t nt[10], nto[10], ntf[10];
  GciSpinClass classes[9];
  int32_t nclass = 0;
  // The first call with a null list only fills the offsets, which give the size of ko. The second
  // call then writes the rows.
  gci_setup_spin_orbital_space(nullptr, nt, nto, ntf, classes, &nclass, so, sf, ne, sv);
  std::vector<int32_t> ko(nto[9] * w);
  gci_setup_spin_orbital_space(ko.data(), nt, nto, ntf, classes, &nclass, so, sf, ne, sv);
  put("t.h", x.h);
  put("t.r", x.v);
  put("t.k", ko);
  rec_allocate("t.d", 8 * nt[9]);
  gci_build_diagonal_spin_orbital("t.d", "t.h", "t.r", "t.k", nto, classes, nclass, s, w, so + sf);
  const std::vector<double> d = get_gci_reference("t.d", nt[9]);
  // Rebuild each configuration from its internal row and particle rank.
  double worst = 0.0;
  for (int i = 0; i < 9; ++i) {
    const int p = classes[i].particles;
    // Number of configurations that share one internal row. A class without configurations may
    // also have no rows, so the division is skipped for it.
    const int64_t q = nt[i + 1] - nt[i] == 0 ? 0 : (nt[i + 1] - nt[i]) / (nto[i + 1] - nto[i]);
    for (int64_t r = nto[i]; r < nto[i + 1]; ++r) {
      int64_t v = 0;
      // One pair of loops serves three cases. Without particles both run once, with one particle b
      // runs over the external orbitals, and with two they give the pairs a < b with a fastest.
      // For externals 6, 7 and 8 the pairs are (6,7), (6,8), (7,8), counted by v from 0.
      for (int b = (p == 2 ? so + sf + 1 : so + sf); b < (p ? s : so + sf + 1); ++b)
        for (int a = (p == 2 ? so + sf : b); a < (p == 2 ? b : b + 1); ++a, ++v) {
          // Works on a copy, because the last one or two places of the row are overwritten with
          // the external orbitals of this configuration.
          std::vector<int32_t> row(ko.begin() + r * w, ko.begin() + (r + 1) * w);
          if (p == 1) row[w - 1] = b;
          if (p == 2) {
            row[w - 2] = a;
            row[w - 1] = b;
          }
          // The whole row is passed as one string with an empty second one, since a spin-orbital
          // row has no separate beta part.
          const double e = gci_diagonal_element(x.h.data(), x.v.data(), row.data(), nullptr, w, 0);
          // Positions run through the particles of one internal row before the next row starts.
          // With q = 3, the second row of a class and v = 2 give nt[i] + 5.
          worst = std::max(worst, std::fabs(d[nt[i] + (r - nto[i]) * q + v] - e));
        }
      // Confirms that the loops visited as many external parts as the offsets allow for, so no
      // position of the row was left out.
      EXPECT_EQ(v, q);
    }
  }
  EXPECT_LT(worst, 1e-13);
  const int64_t nref = nto[1];
  rec_allocate("t.a", 8 * nref * (nref + 1) / 2);
  gci_build_reference_hamiltonian_spin_orbital("t.a", "t.h", "t.r", "t.k", so + sf, w, nref);
  const std::vector<double> a = get_gci_reference("t.a", nref * (nref + 1) / 2);
  double worst_a = 0.0;
  // Only c <= r is stored. As in the element test, the column row of ko is passed before the row
  // one.
  for (int64_t r = 0; r < nref; ++r)
    for (int64_t c = 0; c <= r; ++c)
      worst_a = std::max(worst_a, std::fabs(a[r * (r + 1) / 2 + c] - gci_spin_orbital_element(x.h.data(), x.v.data(),
                                                                                              &ko[c * w], &ko[r * w], w)));
  EXPECT_LT(worst_a, 1e-14);
  // Element (1, 0) must differ from zero, so the agreement above is not just between vanishing
  // off-diagonal elements.
  EXPECT_NE(a[1], 0.0);
  for (const char* name : {"t.a", "t.d", "t.k", "t.r", "t.h"}) rec_free(name);
}

}  // namespace
}  // namespace kelvane
