// Four-component atomic solutions and guesses: the radial potential blocks
// against the molecular spinor drivers, atomic spinors that solve the
// molecular equations of one atom, the non-relativistic limit, and the
// atomic minimal-basis guess over spinors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "integrals/drivers/minimal_basis.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/spinor_fitted_coulomb.h"
#include "integrals/drivers/spinor_one_electron.h"
#include "integrals/primitives/spinor_coupling.h"
#include "scf/atom_scf.h"
#include "scf/atomic_calc.h"
#include "scf/guess.h"
#include "scf/guess_builders.h"
#include "scf/model_density.h"
#include "scf/radial_integrals.h"
#include "scf/tests/test_atom_support.h"

namespace kelvane {
namespace {

using namespace atom_test;
using cplx = std::complex<double>;

// Library text of elements whose primitives are shells of their own with
// every coefficient 1 (two for s shells, four otherwise), so that large and
// small components of both j classes are present.
std::string four_component_library(const std::vector<std::pair<int32_t, std::vector<EvenTempered>>>& elements,
                                   const std::string& extra = "") {
  std::string text = "$basis\n";
  char line[96];
  for (const auto& [z, shells] : elements) {
    int32_t total = 0;
    for (const auto& s : shells) total += s.count;
    text += std::to_string(z) + " " + std::to_string(total) + "\n";
    for (const auto& s : shells)
      for (int32_t k = 0; k < s.count; ++k) {
        std::snprintf(line, sizeof line, "%d 1\n %.17g 1.0 1.0%s\n", s.l, s.first * std::pow(s.ratio, k),
                      s.l == 0 ? "" : " 1.0 1.0");
        text += line;
      }
  }
  return text + "$end\n" + extra;
}

// Element (r, c) of a packed Hermitian spinor matrix (element (i, j), i <= j,
// at complex index j(j+1)/2 + i).
cplx hermitian(const std::vector<double>& M, int64_t r, int64_t c) {
  if (r <= c) return {M[c * (c + 1) + 2 * r], M[c * (c + 1) + 2 * r + 1]};
  return {M[r * (r + 1) + 2 * c], -M[r * (r + 1) + 2 * c + 1]};
}

// <x|M|y> of complex rows x and y (n complex numbers each).
cplx sandwich(const std::vector<double>& M, const double* x, const double* y, int64_t n) {
  cplx sum = 0.0;
  for (int64_t r = 0; r < n; ++r) {
    const cplx xr(x[2 * r], -x[2 * r + 1]);
    if (xr == 0.0) continue;
    for (int64_t c = 0; c < n; ++c) sum += xr * hermitian(M, r, c) * cplx(y[2 * c], y[2 * c + 1]);
  }
  return sum;
}

std::vector<double> complex_rows(const std::vector<double>& real_rows) {
  std::vector<double> out(2 * real_rows.size(), 0.0);
  for (size_t k = 0; k < real_rows.size(); ++k) out[2 * k] = real_rows[k];
  return out;
}

class AtomFour : public AtomStoreTest {
 protected:
  void load_four(const std::vector<TestAtom>& atoms, const std::string& library, double c, bool fitting = false) {
    load(atoms, basis_test::write_library(library), "HF", fitting, 2, c);
    write_int("four", 2);
  }
};

// (mu nu|P) of one atom per spinor block equals the molecular spinor Coulomb
// matrix of the unit fit vector P (point and finite nucleus play no part);
// the model-potential member with P's own contraction gives P's block.
TEST_F(AtomFour, ThreeIndexAndModelPotentialBlocksEqualTheSpinorFitDrivers) {
  const std::string library =
      four_component_library({{8, {{0, 3, 0.4, 4.0}, {1, 2, 0.5, 3.0}, {2, 1, 1.1, 1.0}}}}) +
      "$basis2\n8 3\n0 1\n 0.7 1.0\n0 2\n 3.0 0.6\n 12.0 0.4\n1 1\n 1.3 1.0\n$end\n";
  load_four({{8, 0.2, -0.1, 0.3}}, library, 5.0, true);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  const AtomBasis* a = basis->blocks[0];
  const AtomBasis* f = fit->blocks[0];
  const int32_t nfit = atom_shells_of_l(f, 0), blocks = 2 * a->lmax + 1;
  ASSERT_EQ(nfit, 2);
  std::vector<std::vector<double>> data(blocks), model(blocks);
  double *three[20], *pot[20];
  for (int32_t b = 0; b < blocks; ++b) {
    const int32_t k = atom_radial_spinor_block_shells(a, b);
    data[b].assign(nfit * k * (k + 1) / 2, 0.0);
    model[b].assign(k * (k + 1) / 2, 0.0);
    three[b] = data[b].data();
    pot[b] = model[b].data();
  }
  atom_radial_three_index_four(three, a, f);
  const int64_t m = 2 * int64_t{n};
  for (int32_t P = 0; P < nfit; ++P) {
    std::vector<double> unit(fit->nfunc, 0.0), J(m * (m + 1), 0.0);
    unit[f->shell_offset[P]] = 1.0;
    intd_coulomb_from_fit_spinor(basis, fit, J.data(), unit.data(), 1, 0.0);
    std::vector<double> weights(f->nprim), exponents(f->exponents, f->exponents + f->nprim);
    for (int32_t t = 0; t < f->nprim; ++t) weights[t] = f->coef1[int64_t{t} * f->nshell + P];
    atom_radial_model_potential_four(pot, a, exponents.data(), weights.data(), f->nprim);
    for (int32_t b = 0; b < blocks; ++b) {
      const int32_t l = (b + 1) / 2, first = a->first_shell_of_l[l], k = atom_radial_spinor_block_shells(a, b);
      const int32_t off = b == 2 * l ? 2 * l : 0, count = b == 2 * l ? 2 * l + 2 : 2 * l;
      for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j <= i; ++j) {
          const double want = three[b][P * k * (k + 1) / 2 + i * (i + 1) / 2 + j];
          EXPECT_NEAR(pot[b][i * (i + 1) / 2 + j], want, 1e-12 * (1 + std::fabs(want)));
          for (int32_t u = 0; u < count; ++u) {
            const int64_t fi = 2 * a->shell_offset[first + i] + off + u, fj = 2 * a->shell_offset[first + j] + off + u;
            const cplx mol_value = hermitian(J, fi, fj);
            EXPECT_NEAR(mol_value.real(), want, 1e-10 * (1 + std::fabs(want))) << P << " " << b << " " << i << " " << j;
            EXPECT_NEAR(mol_value.imag(), 0.0, 1e-12);
          }
        }
    }
  }
}

// A one-electron atom (no model density) at a small speed of light: every
// stored spinor solves H psi = e S psi with the molecular spinor matrices, the
// rows are orthonormal, 2p(1/2) lies below 2p(3/2) and the minimal set is
// the two 1s(1/2) spinors; the fitted density holds one electron.
TEST_F(AtomFour, OneElectronSpinorsSolveTheMolecularEquations) {
  const std::string library =
      four_component_library({{1, {{0, 4, 0.1, 4.0}, {1, 3, 0.15, 3.5}}}}) + "$basis2\n1 2\n0 1\n 0.3 1.0\n0 1\n 2.0 1.0\n$end\n";
  load_four({{1, 0.1, 0.2, -0.3}}, library, 4.0, true);
  printed([] { atom_run_atomic_calculations(0); });
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  const AtomBasis* a = basis->blocks[0];
  const int64_t m = 2 * int64_t{n};
  ASSERT_EQ(m, 2 * (4 + 9));
  std::vector<double> S(m * (m + 1)), H(m * (m + 1), 0.0);
  intd_overlap_spinor(basis, S.data(), 0.0);
  intd_kinetic_spinor(basis, H.data(), 0.0);
  intd_nuclear_attraction_spinor(mol, basis, H.data(), 0.0);
  const std::vector<double> rows = complex_rows(std::vector<double>(a->atomic_matrix, a->atomic_matrix + m * m));
  for (int64_t i = 0; i < m; ++i) {
    const double* x = rows.data() + 2 * i * m;
    for (int64_t j = 0; j <= i; ++j) {
      const double* y = rows.data() + 2 * j * m;
      const cplx s = sandwich(S, x, y, m), h = sandwich(H, x, y, m);
      EXPECT_NEAR(std::abs(s - (i == j ? 1.0 : 0.0)), 0.0, 1e-10) << i << " " << j;
      EXPECT_NEAR(std::abs(h - (i == j ? a->atomic_vector1[i] : 0.0)), 0.0, 1e-8) << i << " " << j;
    }
  }
  EXPECT_EQ(a->atomic_word7, 1);  // nm and nc count functions
  EXPECT_EQ(a->atomic_word8, 0);
  // minimal rows: 1s(1/2) twice, occupied by one electron in all
  EXPECT_NEAR(a->atomic_vector2[0] + a->atomic_vector2[1], 1.0, 1e-15);
  EXPECT_LT(a->atomic_vector1[0], -0.45);
  EXPECT_GT(a->atomic_vector1[0], -0.6);
  // the p spinors: two of j = 1/2 below four of j = 3/2 (the lowest p row
  // of each block among the remaining rows)
  double p_half = 1e30, p_three_halves = 1e30;
  std::vector<int32_t> j_class(m, -1);
  for (int64_t r = 2; r < m; ++r) {
    const double* row = a->atomic_matrix + r * m;
    for (int64_t s = 0; s < m; ++s) {
      if (row[s] == 0.0) continue;
      const int32_t shell = static_cast<int32_t>(std::upper_bound(a->shell_offset, a->shell_offset + a->nshell, s / 2) - a->shell_offset) - 1;
      const int32_t local = static_cast<int32_t>(s - 2 * a->shell_offset[shell]);
      if (a->shell_l[shell] == 1) j_class[r] = local < 2 ? 1 : 3;
    }
    if (j_class[r] == 1) p_half = std::min(p_half, a->atomic_vector1[r]);
    if (j_class[r] == 3) p_three_halves = std::min(p_three_halves, a->atomic_vector1[r]);
  }
  EXPECT_EQ(std::count(j_class.begin(), j_class.end(), 1), 6);
  EXPECT_EQ(std::count(j_class.begin(), j_class.end(), 3), 12);
  EXPECT_LT(p_half, p_three_halves - 1e-4);
  // the fitted coefficients solve (P|Q) d = (P|rho) of the stored occupied
  // spinors, with (P|rho) from the molecular spinor projection
  const AtomBasis* f = fit->blocks[0];
  const int32_t nfit = fit->nfunc;
  std::vector<double> D(m * (m + 1), 0.0), gamma(nfit), metric(nfit * (nfit + 1) / 2);
  for (int64_t k = 0; k < m; ++k) {
    const double w = a->atomic_vector2[k];
    if (w == 0.0) continue;
    const double* c = a->atomic_matrix + k * m;
    for (int64_t j = 0; j < m; ++j)
      for (int64_t i = 0; i <= j; ++i) D[j * (j + 1) + 2 * i] += w * c[i] * c[j];
  }
  intd_fit_project_density_spinor(basis, fit, D.data(), gamma.data(), 1, 0.0);
  atom_radial_fit_metric(metric.data(), f);
  const std::vector<double> d = get("atomic_d", nfit);
  for (int32_t P = 0; P < nfit; ++P) {
    double v = 0.0;
    for (int32_t Q = 0; Q < nfit; ++Q) v += packed(metric, P, Q) * d[Q];
    EXPECT_NEAR(v, gamma[P], 1e-10 * (1 + std::fabs(gamma[P]))) << P;
  }
  EXPECT_GT(gamma[0], 0.1);
}

// In the non-relativistic limit the spinor energies of both j blocks of l
// are the model-orbital energies of l (oxygen, screened by its model
// density).
TEST_F(AtomFour, LargeSpeedOfLightGivesTheModelOrbitalEnergies) {
  const double c = 1e5;
  load_four({{8, 0.0, 0.0, 0.0}}, four_component_library({{8, {{0, 5, 0.3, 3.5}, {1, 3, 0.4, 3.0}, {2, 2, 0.8, 3.0}}}}), c);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const AtomBasis* a = basis->blocks[0];
  std::vector<std::vector<double>> Cl(a->lmax + 1), el(a->lmax + 1), Cb(2 * a->lmax + 1), eb(2 * a->lmax + 1);
  double *C1[10], *e1[10], *C2[20], *e2[20];
  for (int32_t l = 0; l <= a->lmax; ++l) {
    const int32_t k = atom_shells_of_l(a, l);
    Cl[l].assign(k * k, 0.0);
    el[l].assign(k, 0.0);
    C1[l] = Cl[l].data();
    e1[l] = el[l].data();
  }
  for (int32_t b = 0; b <= 2 * a->lmax; ++b) {
    const int32_t k = atom_radial_spinor_block_shells(a, b);
    Cb[b].assign(k * k, 0.0);
    eb[b].assign(k, 0.0);
    C2[b] = Cb[b].data();
    e2[b] = eb[b].data();
  }
  atom_model_orbitals(C1, e1, a, nullptr, 0.0, c, 8, 0);
  atom_model_orbitals_four(C2, e2, a, 0.0, c, 8);
  for (int32_t b = 0; b <= 2 * a->lmax; ++b) {
    const int32_t l = (b + 1) / 2;
    for (int32_t k = 0; k < atom_shells_of_l(a, l); ++k)
      EXPECT_NEAR(eb[b][k], el[l][k], 1e-6 * (1 + std::fabs(el[l][k]))) << b << " " << k;
  }
}

// The minimal spinor overlap equals the one built from the real overlap
// through the spinor coupling tables (large components only: a library
// without small-component coefficients), in the packed Hermitian layout.
TEST_F(AtomFour, MinimalSpinorOverlapFollowsTheCouplingOfTheRealOverlap) {
  const char* text =
      "$basis\n8 4\n0 1\n 8.0 1.0 0.0\n0 1\n 0.6 1.0 0.0\n1 1\n 0.9 1.0 0.0 1.0 0.0\n2 1\n 1.0 1.0 0.0 1.0 0.0\n"
      "1 2\n0 1\n 1.2 1.0 0.0\n1 1\n 0.8 1.0 0.0 1.0 0.0\n$end\n";
  load_four({{8, 0.0, 0.1, -0.2}, {1, 1.3, 0.9, 0.4}, {1, -1.1, 0.7, 1.0}}, text, 137.0);
  printed([] { atom_run_atomic_calculations(0); });
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const int64_t N = n, m = 2 * N, M = 2 * int64_t{basis->atomic_sum7};
  std::vector<double> Sr(N * (N + 1) / 2);
  intd_overlap(Sr.data(), basis, 0.0);
  // spinor function -> (shell, local row); real function of shell + m
  std::vector<cplx> full(m * m, 0.0);
  std::vector<int32_t> shell_of(m), local_of(m), l_of(m), first_of(m);
  for (int32_t s = 0, at = 0; s < basis->nshell; ++s) {
    const int32_t f0 = basis->shell_function_offset[s], f1 = basis->shell_function_offset[s + 1];
    for (int32_t r = 2 * f0; r < 2 * f1; ++r, ++at) {
      local_of[r] = r - 2 * f0;
      l_of[r] = (f1 - f0 - 1) / 2;
      first_of[r] = f0;
    }
  }
  for (int64_t r = 0; r < m; ++r)
    for (int64_t c = 0; c < m; ++c) {
      cplx v = 0.0;
      for (int sigma = 0; sigma < 2; ++sigma) {
        const double *ca, *cb, *da, *db;
        prim_spinor_coupling_tables(&ca, &cb, l_of[r]);
        prim_spinor_coupling_tables(&da, &db, l_of[c]);
        const double* tr = sigma == 0 ? ca : cb;
        const double* tc = sigma == 0 ? da : db;
        const int32_t kr = 2 * l_of[r] + 1, kc = 2 * l_of[c] + 1;
        for (int32_t i = 0; i < kr; ++i)
          for (int32_t j = 0; j < kc; ++j) {
            const cplx xr(tr[2 * (local_of[r] * kr + i)], -tr[2 * (local_of[r] * kr + i) + 1]);
            const cplx xc(tc[2 * (local_of[c] * kc + j)], tc[2 * (local_of[c] * kc + j) + 1]);
            v += xr * xc * packed(Sr, first_of[r] + i, first_of[c] + j);
          }
      }
      full[r * m + c] = v;
    }
  std::vector<double> Smin(M * (M + 1));
  intd_minimal_overlap_spinor(basis, Smin.data(), 0.0);
  std::vector<double> rows(2 * M * m);
  ASSERT_EQ(guess_extract_atomic_orbitals_four(rows.data(), nullptr, basis, 0, 3), M);
  double worst = 0.0, imaginary = 0.0;
  for (int64_t p = 0; p < M; ++p)
    for (int64_t q = 0; q < M; ++q) {
      cplx want = 0.0;
      for (int64_t r = 0; r < m; ++r)
        for (int64_t c = 0; c < m; ++c) want += rows[2 * (p * m + r)] * full[r * m + c] * rows[2 * (q * m + c)];
      worst = std::max(worst, std::abs(hermitian(Smin, p, q) - want));
      imaginary = std::max(imaginary, std::fabs(want.imag()));
    }
  EXPECT_LT(worst, 1e-12);
  EXPECT_GT(imaginary, 1e-3);  // the geometry couples spinors with complex overlaps
}

// The atomic minimal-basis guess over spinors (type "old") on water: "Ca"
// holds 2N spinors orthonormal in the spinor overlap, "ea" their energies,
// "C_core" the two oxygen 1s(1/2) spinors; one atom alone gets its atomic
// solution back.
class MinimalGuessFour : public AtomFour, public testing::WithParamInterface<int32_t> {};

TEST_P(MinimalGuessFour, GivesOrthonormalSpinorsAndCoreSpinors) {
  const std::string library = four_component_library(
      {{8, {{0, 4, 0.3, 4.0}, {1, 2, 0.5, 3.0}}}, {1, {{0, 2, 0.3, 4.0}}}});
  {
    const int32_t atoms = GetParam();
    std::vector<TestAtom> list = {{8, 0.0, 0.0, 0.0}};
    if (atoms == 3) {
      list.push_back({1, 1.4, 1.1, 0.0});
      list.push_back({1, -1.4, 1.1, 0.3});
    }
    load_four(list, library, 20.0);
    guess_records(5, 5, "$guess type=old $end\n");
    printed([] { guess_initial_orbitals(); });
    Molecule* mol = mol_read(1, "Molecule");
    Basis* basis = bas_read(1, "Basis", mol);
    const int64_t m = 2 * int64_t{n};
    std::vector<double> S(m * (m + 1));
    intd_overlap_spinor(basis, S.data(), 0.0);
    const std::vector<double> C = get("Ca", 2 * m * m), e = get("ea", m);
    double worst = 0.0;
    for (int64_t i = 0; i < m; ++i)
      for (int64_t j = 0; j <= i; ++j)
        worst = std::max(worst, std::abs(sandwich(S, C.data() + 2 * i * m, C.data() + 2 * j * m, m) -
                                         (i == j ? 1.0 : 0.0)));
    EXPECT_LT(worst, 1e-10) << atoms;
    const std::vector<double> core = get("C_core", 4 * m);
    const AtomBasis* o = basis->blocks[0];
    EXPECT_EQ(basis->atomic_sum8, 1);
    for (int k = 0; k < 2; ++k) {
      // a normalised 1s(1/2) spinor of oxygen, the lowest atomic energy
      EXPECT_NEAR(sandwich(S, core.data() + 2 * k * m, core.data() + 2 * k * m, m).real(), 1.0, 1e-10);
      EXPECT_NEAR(o->atomic_vector1[k], *std::min_element(o->atomic_vector1, o->atomic_vector1 + 2 * o->nfunc),
                  1e-10);
    }
    if (atoms == 1) {
      // the guess spinors are the atom's rows: minimal ones first, energies along
      for (int64_t i = 0; i < m; ++i) {
        EXPECT_NEAR(e[i], o->atomic_vector1[i], 1e-12);
        const cplx overlap = sandwich(S, C.data() + 2 * i * m, complex_rows(std::vector<double>(o->atomic_matrix + i * m, o->atomic_matrix + (i + 1) * m)).data(), m);
        EXPECT_NEAR(std::abs(overlap), 1.0, 1e-10) << i;
      }
    } else {
      // the lowest guess spinor lies in the oxygen core pair
      EXPECT_NEAR(e[0], o->atomic_vector1[0], 1e-8);
      const double p0 = std::norm(sandwich(S, core.data(), C.data(), m));
      const double p1 = std::norm(sandwich(S, core.data() + 2 * m, C.data(), m));
      EXPECT_NEAR(p0 + p1, 1.0, 1e-8);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WaterAndOneAtom, MinimalGuessFour, testing::Values(3, 1));

// The model-Hamiltonian guess over spinors (the default type): with a large
// speed of light its spinor energies are the energies of the plain
// model-Hamiltonian guess, each twice; at c = 20 its spinors are orthonormal
// in the spinor overlap and the oxygen 1s pair lies below the plain one.
TEST_F(AtomFour, ModelHamiltonianGuessOverSpinors) {
  const std::string library = four_component_library(
      {{8, {{0, 4, 0.3, 4.0}, {1, 2, 0.5, 3.0}}}, {1, {{0, 2, 0.3, 4.0}}}});
  const std::vector<TestAtom> water = {{8, 0.0, 0.0, 0.0}, {1, 1.4, 1.1, 0.0}, {1, -1.4, 1.1, 0.3}};
  std::vector<double> limit, lowest;
  for (double c : {1e5, 20.0}) {
    load_four(water, library, c);
    guess_records(5, 5, "");
    printed([] { guess_initial_orbitals(); });
    const int64_t m = 2 * int64_t{n};
    const std::vector<double> C = get("Ca", 2 * m * m), e = get("ea", m);
    if (c > 1e4) {
      // the plain guess on the large components of the same basis
      rec_allocate("Cp", 8 * int64_t{n} * n);
      rec_allocate("Cq", 8 * int64_t{n} * n);
      rec_allocate("ep", 8 * int64_t{n});
      rec_allocate("eq", 8 * int64_t{n});
      double exponents[kGuessElements];
      rec_read("guess_a", 0, exponents, sizeof exponents);
      printed([&] {
        guess_model_hamiltonian_orbitals("Cp", "Cq", "ep", "eq", "guess_na", "guess_nb", "Molecule", "Basis", nullptr,
                                         exponents, 1e-12, 0, 0);
      });
      const std::vector<double> plain = get("ep", n);
      for (int64_t k = 0; k < m; ++k) EXPECT_NEAR(e[k], plain[k / 2], 1e-7 * (1 + std::fabs(plain[k / 2]))) << k;
      limit = e;
      continue;
    }
    Molecule* mol = mol_read(1, "Molecule");
    Basis* basis = bas_read(1, "Basis", mol);
    std::vector<double> S(m * (m + 1));
    intd_overlap_spinor(basis, S.data(), 0.0);
    double worst = 0.0;
    for (int64_t i = 0; i < m; ++i)
      for (int64_t j = 0; j <= i; ++j)
        worst = std::max(worst, std::abs(sandwich(S, C.data() + 2 * i * m, C.data() + 2 * j * m, m) -
                                         (i == j ? 1.0 : 0.0)));
    EXPECT_LT(worst, 1e-10);
    for (int64_t k = 1; k < m; ++k) EXPECT_LE(e[k - 1], e[k] + 1e-12);
    EXPECT_LT(e[0], limit[0] - 1e-3);
    EXPECT_NEAR(e[0], e[1], 1e-10);  // a Kramers pair
  }
}

// "$ce" vectors are real minimal-basis vectors: with four-component methods
// the run stops and names the guesses that give spinors.
TEST_F(AtomFour, GroupCeGuessOfSpinorsStopsWithAMessage) {
  load_four({{1, 0.0, 0.0, 0.0}}, four_component_library({{1, {{0, 2, 0.3, 4.0}}}}), 137.0);
  guess_records(1, 0, "$guess read=-1 $end\n$ce n=1 c=1.0 e=-0.5 $end\n");
  const std::string out = fatal_output([] { guess_initial_orbitals(); });
  EXPECT_NE(out.find("$guess type=new or type=old give spinors"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
