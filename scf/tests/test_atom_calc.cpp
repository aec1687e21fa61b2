// The atomic-calculations driver, the stored atomic solutions and the shell
// routines that read them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/one_electron_drivers.h"
#include "scf/atom_shells.h"
#include "scf/atomic_calc.h"
#include "scf/radial_integrals.h"
#include "scf/tests/test_atom_support.h"

namespace kelvane {
namespace {

using namespace atom_test;

// Solves the atoms of small molecules with the atomic driver and checks the orbitals, energies,
// occupations and fitted densities it stores, then the shell routines that use them. The run
// helper loads the molecule and basis, captures the printed output of the driver and only then
// reads the basis back, so the atomic fields under test are the stored ones. It keeps the molecule
// because the fitting basis is read with it later. The last test stands apart and checks spline
// moments and a row scatter on plain arrays.
class AtomicCalc : public AtomStoreTest {
 protected:
  Basis* run(const std::vector<TestAtom>& atoms, bool fitting = false, int32_t print = 0) {
    load(atoms, scf_test::shipped_library("cc-pvdz.bas"), "HF", fitting);
    output_ = printed([&] { atom_run_atomic_calculations(print); });
    mol_ = mol_read(1, "Molecule");
    return bas_read(1, "Basis", mol_);
  }
  std::string output_;
  Molecule* mol_ = nullptr;
};

TEST_F(AtomicCalc, WaterSolutionsCountsAndOrthonormalOrbitals) {
  Basis* b = run(water(), false, 1);
  // Searching backwards from position 0 can only match at the start, so this tests the prefix of
  // the output.
  EXPECT_EQ(output_.rfind(" atomic solutions:\n", 0), 0u) << output_.substr(0, 200);
  EXPECT_NE(output_.find("    1  O\n"), std::string::npos);
  EXPECT_NE(output_.find("    3  H\n"), std::string::npos);
  const int32_t nm[3] = {5, 1, 1}, nc[3] = {1, 0, 0}, lv[3] = {1, 0, 0};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b->blocks[i]->atomic_word7, nm[i]);
    EXPECT_EQ(b->blocks[i]->atomic_word8, nc[i]);
    EXPECT_EQ(b->blocks[i]->atomic_word9, lv[i]);
  }
  EXPECT_EQ(b->atomic_sum7, 7);
  EXPECT_EQ(b->atomic_sum8, 1);
  // The first two totals are 5 + 1 + 1 and 1 + 0 + 0. This one is their difference, 7 - 1 = 6, and
  // not the sum of the word 9 values, which would be 1.
  EXPECT_EQ(b->atomic_sum9, 6);
  // Running sums of the 5, 1 and 1 minimal functions, with one entry more than there are atoms;
  // the last entry is the total.
  EXPECT_EQ(std::vector<int32_t>(b->atom_word7_offset, b->atom_word7_offset + 4), (std::vector<int32_t>{0, 5, 6, 7}));
  // This run has no fitting basis, so no fitted density may be left in the store.
  EXPECT_FALSE(rec_exists("atomic_d"));
  // every atom's orbitals orthonormal in its own block of the overlap
  std::vector<double> S(int64_t{n} * (n + 1) / 2);
  intd_overlap(S.data(), b, 0.0);
  for (int32_t i = 0; i < 3; ++i) {
    const AtomBasis* a = b->blocks[i];
    const int32_t nf = a->nfunc, off = b->atom_function_offset[i];
    std::vector<double> Si(int64_t{nf} * (nf + 1) / 2), C(a->atomic_matrix, a->atomic_matrix + nf * nf);
    // Cuts the diagonal block of this atom out of the molecular overlap and repacks it, with x
    // counting through the lower triangle.
    for (int32_t p = 0, x = 0; p < nf; ++p)
      for (int32_t q = 0; q <= p; ++q, ++x) Si[x] = packed(S, off + p, off + q);
    EXPECT_LT(orthonormality_error(C, Si, nf, nf), 1e-10) << "atom " << i;
    // each block (core, other minimal, rest) in ascending energy
    const double* e = a->atomic_vector1;
    for (int32_t r = 1; r < nf; ++r)
      if (r != a->atomic_word8 && r != a->atomic_word7) {
        EXPECT_LT(e[r - 1], e[r]) << "atom " << i << " row " << r;
      }
  }
  // oxygen: 1s and 2s doubly occupied, 4 p electrons over three components
  const double* occ = b->blocks[0]->atomic_vector2;
  EXPECT_EQ(occ[0], 2.0);
  EXPECT_EQ(occ[1], 2.0);
  for (int32_t r = 2; r < 5; ++r) EXPECT_DOUBLE_EQ(occ[r], 4.0 / 3.0);
  for (int32_t r = 5; r < b->blocks[0]->nfunc; ++r) EXPECT_EQ(occ[r], 0.0);
  // the three 2p components: one energy, spread by |e| 1e-13 m
  const double* e = b->blocks[0]->atomic_vector1;
  // The tiny spread is what lets the strict ordering test above hold for components that would
  // otherwise be equal. At |e| = 0.5 the step is 5e-14, still far above the rounding of a double.
  EXPECT_NEAR(e[3] - e[2], std::fabs(e[2]) * 1e-13, 1e-15);
  EXPECT_LT(e[0], e[1]);
  // These tables are indexed by l: one core s shell, one minimal p shell and four p electrons.
  EXPECT_EQ(atom_solution_core_shells(b->blocks[0])[0], 1);
  EXPECT_EQ(atom_solution_minimal_shells(b->blocks[0])[1], 1);
  EXPECT_EQ(atom_solution_electrons(b->blocks[0])[1], 4);
}

TEST_F(AtomicCalc, FittedDensitiesAndGhostAtoms) {
  std::vector<TestAtom> atoms = water();
  atoms[2].z = -1;  // a ghost hydrogen
  Basis* b = run(atoms, true);
  const AtomBasis* ghost = b->blocks[2];
  // The ghost is solved like a hydrogen atom but adds nothing to the counts, so the molecular
  // totals fall from 7 to 6 and from 6 to 5.
  EXPECT_EQ(ghost->atomic_word7, 0);
  EXPECT_EQ(ghost->atomic_word8, 0);
  EXPECT_EQ(ghost->atomic_word9, -1);
  EXPECT_LT(ghost->atomic_vector1[0], -0.4);  // still a solution of hydrogen
  EXPECT_EQ(b->atomic_sum7, 6);
  EXPECT_EQ(b->atomic_sum9, 5);
  Basis* fit = bas_read(1, "Basis2", mol_);
  const int32_t nfit = fit->nfunc;
  const std::vector<double> d = get("atomic_d", nfit), da = get("da", nfit), db = get("db", nfit);
  double charge = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const AtomBasis* f = fit->blocks[i];
    const int32_t off = fit->atom_function_offset[i];
    for (int32_t P = 0; P < f->nfunc; ++P) {
      // An s shell has a single function and the s shells come first, so below this bound P serves
      // as both function and shell index.
      if (P >= atom_shells_of_l(f, 0)) {
        EXPECT_EQ(d[off + P], 0.0);  // only the s fitting functions are used
        continue;
      }
      if (i == 2) {
        EXPECT_EQ(d[off + P], 0.0);  // no electrons on the ghost
      }
      for (int32_t t = 0; t < f->nprim; ++t)
        charge += d[off + P] * f->coef1[t * f->nshell + P] * atom_radial_gaussian(2, f->exponents[t]);
    }
  }
  // Oxygen gives 8 electrons, the real hydrogen 1 and the ghost none. The loose tolerance leaves
  // room for the error of the fit.
  EXPECT_NEAR(charge, 9.0, 0.01);
  for (int32_t k = 0; k < nfit; ++k) {
    // Each spin gets exactly half; halving a double loses no digits here, so equality is exact.
    EXPECT_EQ(da[k], 0.5 * d[k]);
    EXPECT_EQ(db[k], da[k]);
  }
}

TEST_F(AtomicCalc, ShellListsAndFunctionOccupations) {
  Basis* b = run({{6, 0, 0, 0}, {1, 0, 0, 1.2}});
  // carbon cc-pVDZ: s shells 3, p shells 2, d shell 1 (14 functions), then H
  std::vector<int32_t> core(n, -1), valence(n, -1), rest(n, -1);
  atom_shell_function_lists(core.data(), valence.data(), rest.data(), b->blocks, 2);
  EXPECT_EQ(core[0], 0);
  EXPECT_EQ(core[1], -1);
  EXPECT_EQ(valence[0], 1);
  // Entries are functions, not shells: after the 2s at 1 come the three 2p components 3, 4 and 5.
  // Function 2 is the third s shell and opens the rest list, followed by the second p shell from
  // 6.
  EXPECT_EQ(valence[1], 3);
  EXPECT_EQ(valence[3], 5);
  EXPECT_EQ(valence[4], 14);  // the hydrogen 1s
  EXPECT_EQ(valence[5], -1);
  EXPECT_EQ(rest[0], 2);
  EXPECT_EQ(rest[1], 6);
  std::vector<double> occ(n, -1.0);
  atom_basis_function_occupations(occ.data(), b->blocks, 2);
  EXPECT_EQ(occ[0], 2.0);
  EXPECT_EQ(occ[1], 2.0);
  EXPECT_EQ(occ[2], 0.0);
  // The two p electrons of carbon are spread evenly over three components, so the atom still holds
  // 2 + 2 + 3 * 2/3 = 6.
  for (int32_t f = 3; f < 6; ++f) EXPECT_DOUBLE_EQ(occ[f], 2.0 / 3.0);
  for (int32_t f = 6; f < 14; ++f) EXPECT_EQ(occ[f], 0.0);
  EXPECT_EQ(occ[14], 1.0);
  EXPECT_EQ(occ[15], 0.0);
  // mean radius of the carbon 1s below that of 2s
  const AtomBasis* c = b->blocks[0];
  std::vector<double> orbitals(9, 0.0), moments(3, 0.0);
  int32_t s_count = 0;
  for (int32_t r = 0; r < c->nfunc && s_count < 2; ++r) {
    // s rows: all weight on s functions (offsets 0 .. 2)
    double s_part = 0, all = 0;
    for (int32_t f = 0; f < c->nfunc; ++f) all += std::fabs(c->atomic_matrix[r * c->nfunc + f]);
    for (int32_t f = 0; f < 3; ++f) s_part += std::fabs(c->atomic_matrix[r * c->nfunc + f]);
    // Rows with weight on p or d functions are passed over. Core and minimal rows come first, so
    // the two rows kept are 1s and then 2s.
    if (s_part < 0.999 * all) continue;
    for (int32_t f = 0; f < 3; ++f) orbitals[s_count * 3 + f] = c->atomic_matrix[r * c->nfunc + f];
    ++s_count;
  }
  const double* table[1] = {orbitals.data()};
  double* out[1] = {moments.data()};
  const int32_t counts[1] = {2};
  atom_orbital_radial_moments(out, table, c, counts, 0, 0);
  EXPECT_NEAR(moments[0], 1.0, 1e-10);  // r^0: the norm
  EXPECT_NEAR(moments[1], 1.0, 1e-10);
  atom_orbital_radial_moments(out, table, c, counts, 1, 0);
  // A hydrogen-like 1s orbital has mean radius 1.5/Z, which is 0.25 bohr for carbon and fits under
  // this bound.
  EXPECT_LT(moments[0], 0.3);
  EXPECT_GT(moments[1], 1.0);
}

TEST(AtomSpline, NaturalSplineMoments) {
  scf_test::fresh_store();
  double m[3] = {9, 9, 9};
  const double x[3] = {0.0, 1.0, 3.0}, line[3] = {1.0, 3.0, 7.0};
  // The last argument counts intervals, so 2 goes with three points. The data lie on 1 + 2x, which
  // has no curvature, and the starting values of 9 show that the end moments are written too.
  atom_spline_moments(x, line, m, 2);
  EXPECT_EQ(m[0], 0.0);
  EXPECT_NEAR(m[1], 0.0, 1e-15);
  EXPECT_EQ(m[2], 0.0);
  // y = 0, 1, 0 at 0, 1, 2: 4 m_1 = -2; five points, symmetric data
  const double x2[3] = {0.0, 1.0, 2.0}, hat[3] = {0.0, 1.0, 0.0};
  atom_spline_moments(x2, hat, m, 2);
  // The moments are one sixth of the second derivative: the natural spline through this hat has
  // second derivative -3 at the middle point, and -3/6 = -0.5.
  EXPECT_DOUBLE_EQ(m[1], -0.5);
  const double x5[5] = {0, 1, 2, 3, 4}, y5[5] = {0, 1, 0, 1, 0};
  double m5[5];
  atom_spline_moments(x5, y5, m5, 4);
  EXPECT_NEAR(m5[1], m5[3], 1e-15);
  // row 2: 1 m1 + 4 m2 + 1 m3 = 2
  EXPECT_NEAR(m5[1] + 4 * m5[2] + m5[3], 2.0, 1e-14);
  double scatter[6];
  const double values[4] = {1, 2, 3, 4};
  const int32_t index[2] = {2, 0};
  guess_scatter_add_rows(scatter, values, index, 2, 2, 3);
  // Input column 0 goes to output column 2 and column 1 to column 0, so the row (1, 2) becomes (2,
  // 0, 1). The output array starts uninitialised, so the routine itself must put the zeros in the
  // column no index names.
  EXPECT_EQ(std::vector<double>(scatter, scatter + 6), (std::vector<double>{2, 0, 1, 4, 0, 3}));
}

}  // namespace
}  // namespace kelvane
