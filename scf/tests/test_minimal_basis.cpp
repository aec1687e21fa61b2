// One-electron matrices over the minimal-basis orbitals of the atomic
// solutions, and the records of the function lists by shell class and the
// minimal-basis occupations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "integrals/drivers/minimal_basis.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "scf/atomic_calc.h"
#include "scf/tests/test_atom_support.h"

namespace kelvane {
namespace {

using namespace atom_test;

class MinimalBasis : public AtomStoreTest, public testing::WithParamInterface<const char*> {
 protected:
  Basis* solve(const std::vector<TestAtom>& atoms, const char* library) {
    load(atoms, scf_test::shipped_library(library));
    printed([] { atom_run_atomic_calculations(0); });
    return bas_read(1, "Basis", mol_read(1, "Molecule"));
  }
  // The minimal orbitals as rows over all n functions (m x n, dense).
  static std::vector<double> minimal_rows(const Basis* b) {
    const int64_t m = b->atomic_sum7, nf = b->nfunc;
    std::vector<double> C(m * nf, 0.0);
    for (int32_t a = 0; a < b->natom; ++a) {
      const AtomBasis* block = b->blocks[a];
      for (int32_t k = 0; k < block->atomic_word7; ++k)
        for (int32_t f = 0; f < block->nfunc; ++f)
          C[(b->atom_word7_offset[a] + k) * nf + b->atom_function_offset[a] + f] =
              block->atomic_matrix[int64_t{k} * block->nfunc + f];
    }
    return C;
  }
  // max |M - C A C^T| over the packed m x m matrix M, A packed n x n.
  static double transform_error(const std::vector<double>& M, const std::vector<double>& C,
                                const std::vector<double>& A, int64_t m, int64_t nf) {
    double worst = 0;
    for (int64_t p = 0; p < m; ++p)
      for (int64_t q = 0; q <= p; ++q) {
        const double ref = scf_test::metric_dot(A, C.data() + p * nf, C.data() + q * nf, nf);
        worst = std::fmax(worst, std::fabs(M[p * (p + 1) / 2 + q] - ref));
      }
    return worst;
  }
};

TEST_P(MinimalBasis, OverlapAndDipoleAreTheTransformedFullMatrices) {
  Basis* b = solve(water(), GetParam());
  const int64_t m = b->atomic_sum7, mp = m * (m + 1) / 2, np = int64_t{n} * (n + 1) / 2;
  ASSERT_EQ(m, 7);  // O 1s 2s 2p, H 1s, H 1s
  const std::vector<double> C = minimal_rows(b);
  std::vector<double> S(np), D(3 * np);
  intd_overlap(S.data(), b, 0.0);
  intd_dipole(D.data(), b, 0.0);
  // both results are overwritten whole
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> Sm(mp, nan), Dm(3 * mp, nan);
  intd_overlap_minimal_basis(b, Sm.data(), 0.0);
  intd_dipole_minimal_basis(b, Dm.data(), 0.0);
  EXPECT_LT(transform_error(Sm, C, S, m, n), 1e-13);
  for (int k = 0; k < 3; ++k) {
    const std::vector<double> Dk(D.begin() + k * np, D.begin() + (k + 1) * np);
    const std::vector<double> Dmk(Dm.begin() + k * mp, Dm.begin() + (k + 1) * mp);
    EXPECT_LT(transform_error(Dmk, C, Dk, m, n), 1e-12) << "component " << k;
  }
  // an atom's own orbitals are orthonormal; the oxygen orbitals are centred
  // on the oxygen: <2s|z|2s> = z_O
  for (int64_t p = 0; p < m; ++p) EXPECT_NEAR(Sm[p * (p + 1) / 2 + p], 1.0, 1e-10);
  EXPECT_NEAR(Sm[1 * 2 / 2 + 0], 0.0, 1e-10);
  EXPECT_NEAR(Dm[2 * mp + 1 * 2 / 2 + 1], -0.1294, 1e-10);
  // the two hydrogens: overlap of their 1s orbitals, mirror images in y
  EXPECT_GT(Sm[6 * 7 / 2 + 5], 0.0);
  EXPECT_NEAR(Dm[mp + 5 * 6 / 2 + 5], -1.4941, 1e-10);
  EXPECT_NEAR(Dm[mp + 6 * 7 / 2 + 6], 1.4941, 1e-10);
}

INSTANTIATE_TEST_SUITE_P(WaterBases, MinimalBasis, testing::Values("sto-3g.bas", "cc-pvdz.bas"));

TEST_F(MinimalBasis, ClassListsAndOccupationRecords) {
  // water with a ghost hydrogen: the ghost has no minimal orbitals and no
  // electrons, so its functions are all in the rest list
  std::vector<TestAtom> atoms = water();
  atoms[2].z = -1;
  Basis* b = solve(atoms, "cc-pvdz.bas");
  ASSERT_EQ(n, 24);
  EXPECT_EQ(b->atomic_sum8, 1);
  EXPECT_EQ(b->atomic_sum7, 6);
  std::vector<double> Sm(6 * 7 / 2);
  intd_overlap_minimal_basis(b, Sm.data(), 0.0);  // a ghost without rows
  EXPECT_NEAR(Sm[5 * 6 / 2 + 5], 1.0, 1e-10);

  intd_minimal_basis_records("Molecule", "Basis", "n_cov", "n_o1");
  rec_write("after", 0, &n, 4);
  // exactly n entries each: re-declaring with another size would stop
  EXPECT_NO_THROW(rec_allocate("n_cov", 4 * int64_t{n}));
  EXPECT_NO_THROW(rec_allocate("n_o1", 8 * int64_t{n}));
  std::vector<int32_t> cov(n);
  rec_read("n_cov", 0, cov.data(), 4 * int64_t{n});
  // oxygen: s shells 0 1 2, p shells 3-5 6-8, d 9-13; H 14-18; ghost 19-23
  const std::vector<int32_t> expected = {0,                      // core: O 1s
                                         1, 3, 4, 5, 14,         // valence: O 2s 2p, H 1s
                                         2, 6, 7, 8, 9, 10, 11,  // rest
                                         12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23};
  EXPECT_EQ(cov, expected);
  const std::vector<double> occ = scf_test::get("n_o1", n);
  EXPECT_EQ(occ[0], 2.0);
  EXPECT_EQ(occ[1], 2.0);
  for (int32_t f = 3; f < 6; ++f) EXPECT_DOUBLE_EQ(occ[f], 4.0 / 3.0);
  EXPECT_EQ(occ[14], 1.0);
  double electrons = 0;
  for (int32_t f = 0; f < n; ++f) electrons += occ[f];
  EXPECT_DOUBLE_EQ(electrons, 9.0);
  for (int32_t f = 19; f < 24; ++f) EXPECT_EQ(occ[f], 0.0);
}

}  // namespace
}  // namespace kelvane
