// Radial integrals of one atom against the molecular one-electron drivers,
// the Coulomb kernel of spherical Gaussians and the radial function values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/ecp_drivers.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/spinor_one_electron.h"
#include "linalg/eigen.h"
#include "molecule/ecp.h"
#include "scf/radial_integrals.h"
#include "scf/tests/test_atom_support.h"

namespace kelvane {
namespace {

using namespace atom_test;

TEST(RadialCoulomb, ClosedFormSymmetryAndDerivatives) {
  // K(0, 0) in closed form; K(i, j, a, b) = K(j, i, b, a)
  const double a = 1.7, b = 0.45;
  EXPECT_NEAR(atom_radial_coulomb(0, 0, a, b), 2 * std::pow(M_PI, 2.5) / (a * b * std::sqrt(a + b)), 1e-13);
  for (int i = 0; i <= 10; i += 2)
    for (int j = 0; j <= 10; j += 3) {
      const double k1 = atom_radial_coulomb(i, j, a, b), k2 = atom_radial_coulomb(j, i, b, a);
      EXPECT_NEAR(k1, k2, 1e-13 * std::fabs(k1)) << i << " " << j;
    }
  // each order is minus the derivative of the previous one
  const double h = 1e-4;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double da = -(atom_radial_coulomb(i, j, a + h, b) - atom_radial_coulomb(i, j, a - h, b)) / (2 * h);
      const double db = -(atom_radial_coulomb(i, j, a, b + h) - atom_radial_coulomb(i, j, a, b - h)) / (2 * h);
      EXPECT_NEAR(atom_radial_coulomb(i + 1, j, a, b), da, 1e-6 * std::fabs(da)) << i << " " << j;
      EXPECT_NEAR(atom_radial_coulomb(i, j + 1, a, b), db, 1e-6 * std::fabs(db)) << i << " " << j;
    }
}

class RadialBlocks : public AtomStoreTest {
 protected:
  // Block l, element (i, j), against molecular element (shell i comp m,
  // shell j comp m') of the same atom: equal for m = m', zero otherwise.
  void expect_blocks_match(double* const* radial, const std::vector<double>& M, const AtomBasis* a,
                           double tolerance) {
    for (int32_t l = 0; l <= a->lmax; ++l) {
      const int32_t n = atom_shells_of_l(a, l), f = a->first_shell_of_l[l];
      for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j <= i; ++j)
          for (int32_t m = 0; m <= 2 * l; ++m)
            for (int32_t mp = 0; mp <= 2 * l; ++mp) {
              const double mol = packed(M, a->shell_offset[f + i] + m, a->shell_offset[f + j] + mp);
              const double want = m == mp ? radial[l][i * (i + 1) / 2 + j] : 0.0;
              EXPECT_NEAR(mol, want, tolerance) << "l=" << l << " i=" << i << " j=" << j << " m=" << m;
            }
    }
  }
};

TEST_F(RadialBlocks, OneAtomMatricesEqualTheMolecularDrivers) {
  load({{6, 0.3, -0.2, 0.5}}, scf_test::shipped_library("cc-pvdz.bas"));
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const AtomBasis* a = basis->blocks[0];
  const int64_t np = int64_t{n} * (n + 1) / 2;
  std::vector<double> S(np), T(np), V(np, 0.0);
  intd_overlap(S.data(), basis, 0.0);
  intd_kinetic(T.data(), basis, 0.0);
  intd_nuclear_attraction(V.data(), basis, mol, 0.0);
  int64_t offsets[12];
  std::vector<double> data(atom_radial_block_layout(a, offsets));
  double* blocks[10];
  atom_radial_block_table(blocks, data.data(), a);
  atom_radial_overlap(blocks, a);
  expect_blocks_match(blocks, S, a, 1e-12);
  atom_radial_kinetic(blocks, a);
  expect_blocks_match(blocks, T, a, 1e-11);
  atom_radial_nuclear(blocks, a, 6.0, 0.0);
  expect_blocks_match(blocks, V, a, 1e-10);
  // a Gaussian nucleus of a very tight exponent acts as a point nucleus
  std::vector<double> point(data);
  atom_radial_nuclear(blocks, a, 6.0, 1e12);
  for (size_t k = 0; k < data.size(); ++k) EXPECT_NEAR(data[k], point[k], 1e-4 * std::fabs(point[k]) + 1e-8);
}

// The scalar-relativistic (kinetically balanced) blocks of one atom with s, p
// and d shells are the molecular mode-1 matrices, point and Gaussian nucleus.
TEST_F(RadialBlocks, ScalarRelativisticBlocksEqualTheMolecularDrivers) {
  const double c = 5.0;  // small, so that the small component is large
  load({{8, 0.3, -0.2, 0.5}}, scf_test::shipped_library("h2o-cc-pvdz-level1.bas"), "HF", false, 1, c);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const AtomBasis* a = basis->blocks[0];
  const int64_t np = int64_t{n} * (n + 1) / 2;
  int64_t offsets[12];
  std::vector<double> sdata(atom_radial_block_layout(a, offsets)), hdata(sdata.size());
  double *S[10], *H[10];
  atom_radial_block_table(S, sdata.data(), a);
  atom_radial_block_table(H, hdata.data(), a);
  for (double zeta : {0.0, 30.0}) {
    mol->nucleus_exponent[0] = zeta;
    std::vector<double> Sm(np), Hm(np);
    intd_overlap_dirac(Sm.data(), basis, 1, 0.0);
    intd_kinetic_dirac(Hm.data(), basis, 1, 0.0);
    intd_nuclear_attraction_dirac(Hm.data(), basis, mol, 1, 0.0);
    atom_radial_scalar_relativistic(H, S, a, 8.0, zeta, c);
    expect_blocks_match(S, Sm, a, 1e-11);
    expect_blocks_match(H, Hm, a, 1e-8);
  }
}

// The four-component blocks of one atom (s, p, d, f shells, distinct j = l +
// 1/2 contractions) are the molecular spinor matrices: every spinor of block
// b has the radial matrix, spinors of different m_j do not couple.
TEST_F(RadialBlocks, FourComponentBlocksEqualTheSpinorDrivers) {
  const double c = 5.0;
  const char* text =
      "$basis\n8 5\n0 2\n 50.26 0.0297 0.0297\n 4.581 0.283 0.283\n0 1\n 0.3 1.0 1.0\n"
      "1 2\n 5.0 0.1 0.1 0.11 0.12\n 0.6 0.5 0.5 0.5 0.45\n2 1\n 1.185 1.0 1.0 1.0 0.9\n"
      "3 1\n 0.8 1.0 1.0 1.0 0.95\n$end\n";
  load({{8, 0.3, -0.2, 0.5}}, basis_test::write_library(text), "HF", false, 2, c);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const AtomBasis* a = basis->blocks[0];
  const int64_t m = 2 * int64_t{n}, pk = m * (m + 1);
  const auto at = [&](const std::vector<double>& M, int64_t r, int64_t col) { return M[2 * (r * (r + 1) / 2 + col)]; };
  std::vector<std::vector<double>> sdata(2 * a->lmax + 1), hdata(2 * a->lmax + 1);
  double *S[20], *H[20];
  for (int b = 0; b <= 2 * a->lmax; ++b) {
    const int32_t k = atom_radial_spinor_block_shells(a, b);
    sdata[b].assign(k * (k + 1) / 2, 0.0);
    hdata[b].assign(k * (k + 1) / 2, 0.0);
    S[b] = sdata[b].data();
    H[b] = hdata[b].data();
  }
  for (double zeta : {0.0, 30.0}) {
    mol->nucleus_exponent[0] = zeta;
    std::vector<double> Sm(pk), Hm(pk, 0.0);
    intd_overlap_spinor(basis, Sm.data(), 0.0);
    intd_kinetic_spinor(basis, Hm.data(), 0.0);
    intd_nuclear_attraction_spinor(mol, basis, Hm.data(), 0.0);
    atom_radial_four_component(H, S, a, 8.0, zeta, c);
    int checked = 0;
    for (int b = 0; b <= 2 * a->lmax; ++b) {
      const int32_t l = (b + 1) / 2, first = a->first_shell_of_l[l];
      const int32_t off = b == 2 * l ? 2 * l : 0, count = b == 2 * l ? 2 * l + 2 : 2 * l;
      for (int32_t i = 0; i < atom_radial_spinor_block_shells(a, b); ++i)
        for (int32_t j = 0; j <= i; ++j) {
          const int64_t fi = 2 * a->shell_offset[first + i] + off, fj = 2 * a->shell_offset[first + j] + off;
          const double s = S[b][i * (i + 1) / 2 + j], h = H[b][i * (i + 1) / 2 + j];
          for (int32_t u = 0; u < count; ++u) {
            EXPECT_NEAR(at(Sm, fi + u, fj + u), s, 1e-11 * (1 + std::fabs(s))) << b << " " << i << " " << j;
            EXPECT_NEAR(at(Hm, fi + u, fj + u), h, 1e-9 * (1 + std::fabs(h))) << b << " " << i << " " << j;
            if (u > 0) {
              EXPECT_NEAR(at(Hm, fi + u, fj + u - 1), 0.0, 1e-10);
            }
            ++checked;
          }
        }
    }
    EXPECT_GT(checked, 20);
  }
}

// A kinetic-energy correction on a single atom: the molecular matrix
// (1/2) <grad chi | W | grad chi> has the atomic radial blocks.
TEST_F(RadialBlocks, KineticCorrectionOfOneAtomHasTheRadialBlocks) {
  load({{6, 0.3, -0.2, 0.5}}, scf_test::shipped_library("cc-pvdz.bas"));
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const AtomBasis* a = basis->blocks[0];
  AtomPotential e{};
  e.kind = -2;
  e.lmax = -1;
  e.nlocal = 2;
  const double terms[2][2] = {{0.35, 1.7}, {-0.12, 0.4}};
  for (int t = 0; t < 2; ++t) {
    e.local_power[t] = 2;
    e.local_coef[t] = terms[t][0];
    e.local_exponent[t] = terms[t][1];
  }
  const int64_t np = int64_t{n} * (n + 1) / 2;
  std::vector<double> M(np, 0.0);
  oei_kinetic_correction_matrix(M.data(), basis, &e, 0.0);
  int64_t offsets[12];
  std::vector<double> data(atom_radial_block_layout(a, offsets));
  double* blocks[10];
  atom_radial_block_table(blocks, data.data(), a);
  atom_radial_ecp(blocks, a, &e);
  expect_blocks_match(blocks, M, a, 1e-12);
}

// Hydrogen in an even-tempered basis: the generalised eigenvalues of the
// molecular S, T + V are those of the radial blocks, each 2l+1 times.
TEST_F(RadialBlocks, HydrogenEigenvaluesAgreeWithTheMolecularDrivers) {
  load_text({{1, 0, 0, 0}}, even_tempered_library(1, {{0, 12, 0.02, 3.0}, {1, 8, 0.01, 3.2}}));
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const AtomBasis* a = basis->blocks[0];
  const int64_t np = int64_t{n} * (n + 1) / 2;
  std::vector<double> S(np), H(np);
  intd_overlap(S.data(), basis, 0.0);
  intd_kinetic(H.data(), basis, 0.0);
  intd_nuclear_attraction(H.data(), basis, mol, 0.0);
  auto generalised = [](std::vector<double> S, const std::vector<double>& H, int32_t n) {
    std::vector<double> U(int64_t{n} * n), s(n), A(int64_t{n} * (n + 1) / 2), e(n), V(int64_t{n} * n);
    la_eigen_symmetric(S.data(), U.data(), s.data(), n);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t k = 0; k < n; ++k) U[int64_t{i} * n + k] /= std::sqrt(s[i]);
    for (int32_t i = 0, x = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j, ++x) {
        double v = 0;
        for (int32_t p = 0; p < n; ++p)
          for (int32_t q = 0; q < n; ++q) v += U[int64_t{i} * n + p] * packed(H, p, q) * U[int64_t{j} * n + q];
        A[x] = v;
      }
    la_eigen_symmetric(A.data(), V.data(), e.data(), n);
    return e;
  };
  const std::vector<double> molecular = generalised(S, H, n);
  int64_t offsets[12];
  std::vector<double> s_data(atom_radial_block_layout(a, offsets)), h_data(s_data.size()), v_data(s_data.size());
  double *sb[10], *hb[10], *vb[10];
  atom_radial_block_table(sb, s_data.data(), a);
  atom_radial_block_table(hb, h_data.data(), a);
  atom_radial_block_table(vb, v_data.data(), a);
  atom_radial_overlap(sb, a);
  atom_radial_kinetic(hb, a);
  atom_radial_nuclear(vb, a, 1.0, 0.0);
  std::vector<double> radial;
  for (int32_t l = 0; l <= a->lmax; ++l) {
    const int32_t nl = atom_shells_of_l(a, l);
    std::vector<double> Sl(sb[l], sb[l] + nl * (nl + 1) / 2), Hl(nl * (nl + 1) / 2);
    for (int32_t k = 0; k < nl * (nl + 1) / 2; ++k) Hl[k] = hb[l][k] + vb[l][k];
    for (double e : generalised(Sl, Hl, nl))
      for (int32_t m = 0; m <= 2 * l; ++m) radial.push_back(e);
  }
  std::sort(radial.begin(), radial.end());
  ASSERT_EQ(radial.size(), molecular.size());
  for (size_t k = 0; k < radial.size(); ++k) EXPECT_NEAR(radial[k], molecular[k], 1e-9 * (1 + std::fabs(radial[k])));
  EXPECT_NEAR(radial[0], -0.5, 1e-4);
}

TEST_F(RadialBlocks, EcpTermsAndValues) {
  load_text({{1, 0, 0, 0}}, even_tempered_library(1, {{0, 3, 0.2, 3.0}, {1, 2, 0.3, 2.0}}));
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const AtomBasis* a = basis->blocks[0];
  int64_t offsets[12];
  std::vector<double> data(atom_radial_block_layout(a, offsets), 7.0);
  double* blocks[10];
  atom_radial_block_table(blocks, data.data(), a);
  // a local term c r^(n-2) exp(-t r^2) with n = 2 is a Gaussian potential:
  // its matrix is the overlap of the functions times exp(-t r^2)
  AtomPotential p;
  std::memset(&p, 0, sizeof p);
  p.kind = 1;
  p.ncore = 2;
  p.nlocal = 1;
  p.local_coef[0] = -1.5;
  p.local_power[0] = 2;
  p.local_exponent[0] = 0.8;
  atom_radial_ecp(blocks, a, &p);
  const double s00 = 2 * a->exponents[0];
  const double c0 = a->coef1[0 * a->nshell + 0];
  EXPECT_NEAR(blocks[0][0], -1.5 * c0 * c0 * atom_radial_gaussian(2, s00 + 0.8), 1e-14);
  p.ncore = 0;  // a potential entry that replaces no electrons adds nothing
  atom_radial_ecp(blocks, a, &p);
  for (double v : data) EXPECT_EQ(v, 0.0);

  // values and derivatives: central differences, and nothing far out
  std::vector<double> v(a->nshell), d(a->nshell), vp(a->nshell), vm(a->nshell), plain(a->nshell);
  const double r = 0.9, h = 1e-5;
  atom_radial_values(v.data(), d.data(), a, r);
  atom_radial_values_plain(plain.data(), a, r);
  atom_radial_values(vp.data(), d.data(), a, r + h);
  atom_radial_values(vm.data(), d.data(), a, r - h);
  atom_radial_values(v.data(), d.data(), a, r);
  for (int32_t s = 0; s < a->nshell; ++s) {
    EXPECT_EQ(v[s], plain[s]);
    EXPECT_NEAR(d[s], (vp[s] - vm[s]) / (2 * h), 1e-8);
  }
  const double far = std::sqrt(40.0 / a->exponents[0]) * 1.001;
  atom_radial_values(v.data(), d.data(), a, far);
  for (int32_t s = 0; s < a->nshell; ++s) {
    EXPECT_EQ(v[s], 0.0);
    EXPECT_EQ(d[s], 0.0);
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The scalar-relativistic model potential of one atom (clouds of one s
// fitting function's contraction) and its three-index blocks are the mode-1
// fitted Coulomb matrix of that unit fit vector, large and small components
// (c = 5 weighs the latter).
TEST_F(RadialBlocks, ScalarRelativisticModelPotentialEqualsTheDiracFittedCoulomb) {
  load({{8, 0.3, -0.2, 0.5}}, scf_test::shipped_library("h2o-cc-pvdz-level1.bas"), "HF", true, 1, 5.0);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  const AtomBasis* a = basis->blocks[0];
  const AtomBasis* f = fit->blocks[0];
  ASSERT_GT(atom_shells_of_l(f, 0), 2);
  const int64_t np = int64_t{n} * (n + 1) / 2;
  int64_t offsets[12];
  std::vector<double> data(atom_radial_block_layout(a, offsets));
  double* blocks[10];
  atom_radial_block_table(blocks, data.data(), a);
  // (mu nu|P) of every s fitting function in one call, P's blocks at P n_l(n_l+1)/2
  const int32_t nfit = atom_shells_of_l(f, 0);
  std::vector<double> three(data.size() * nfit);
  double* three_l[10];
  for (int32_t l = 0; l <= a->lmax; ++l) three_l[l] = three.data() + offsets[l] * nfit;
  atom_radial_three_index_sr(three_l, a, f);
  for (int32_t P : {0, 2}) {
    std::vector<double> unit(fit->nfunc, 0.0), J(np, 0.0), weights(f->nprim);
    unit[f->shell_offset[P]] = 1.0;
    intd_coulomb_from_fit_dirac(J.data(), unit.data(), basis, fit, 1, 1, 0.0);
    for (int32_t t = 0; t < f->nprim; ++t) weights[t] = f->coef1[int64_t{t} * f->nshell + P];
    atom_radial_model_potential_sr(blocks, a, f->exponents, weights.data(), f->nprim);
    expect_blocks_match(blocks, J, a, 1e-10);
    double* of_P[10];
    for (int32_t l = 0; l <= a->lmax; ++l) {
      const int64_t k = atom_shells_of_l(a, l);
      of_P[l] = three_l[l] + P * k * (k + 1) / 2;
    }
    expect_blocks_match(of_P, J, a, 1e-10);
  }
}

}  // namespace
}  // namespace kelvane
