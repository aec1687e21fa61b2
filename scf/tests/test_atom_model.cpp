// Model densities, the sign convention, the model-potential orbitals, the
// density fit and the spherical-atom SCF.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "molecule/ecp.h"
#include "scf/atom_scf.h"
#include "scf/model_density.h"
#include "scf/radial_integrals.h"
#include "scf/tests/test_atom_support.h"

namespace kelvane {
namespace {

using namespace atom_test;

TEST(ModelDensity, TableHoldsZMinusOneElectronsWithTheStatedTermCounts) {
  for (int32_t z = 1; z <= 102; ++z) {
    const AtomModelDensity& m = atom_model_density_terms(z);
    const int32_t want = z == 1 ? 0 : z <= 3 ? 1 : z <= 11 ? 2 : z <= 20 ? 3 : z <= 48 ? 4 : z <= 80 ? 5 : 6;
    EXPECT_EQ(m.count, want) << "Z=" << z;
    double electrons = 0;
    for (int32_t k = 0; k < m.count; ++k) {
      electrons += m.terms[k][1];
      EXPECT_GE(m.terms[k][1], 0.0) << "Z=" << z;
      if (k > 0) {
        EXPECT_LT(m.terms[k][0], m.terms[k - 1][0]) << "Z=" << z;  // tightest first
      }
    }
    EXPECT_NEAR(electrons, z - 1, 1e-12) << "Z=" << z;
    // every row is fitted to atomic solutions and keeps its exponents within
    // the fit's bounds: a vanishing exponent spreads its electrons over all
    // space (the given rows of He, Li, C, O and Si lie inside them too)
    {
      for (int32_t k = 0; k < m.count; ++k) {
        EXPECT_GE(m.terms[k][0], 0.05) << "Z=" << z;
        EXPECT_LE(m.terms[k][0], 1e5) << "Z=" << z;
      }
    }
  }
  const AtomModelDensity& si = atom_model_density_terms(14);
  EXPECT_EQ(si.terms[1][0], 2.239495255980109);
  EXPECT_EQ(si.terms[2][1], 2.506890632830795);
  EXPECT_EQ(atom_model_density_terms(6).terms[0][0], 8.36842382629919);
  EXPECT_EQ(atom_model_density_terms(2).terms[0][0], 1.8865345899608519);
  // |Z| clamped to 1 .. 102
  EXPECT_EQ(&atom_model_density_terms(0), &atom_model_density_terms(1));
  EXPECT_EQ(&atom_model_density_terms(-6), &atom_model_density_terms(6));
  EXPECT_EQ(&atom_model_density_terms(150), &atom_model_density_terms(102));
}

// Elements with a def2 core potential: removing the core electrons leaves
// whole valence terms (the tightest terms hold exactly the core).
TEST(ModelDensity, DefTwoCoreElectronsFillWholeTerms) {
  struct Core {
    int32_t first, last, ncore;
  };
  AtomPotential p;
  std::memset(&p, 0, sizeof p);
  p.kind = 1;
  double a[kModelDensityMaxTerms], w[kModelDensityMaxTerms];
  for (const Core& c : {Core{37, 54, 28}, Core{55, 57, 46}, Core{72, 86, 60}}) {
    for (int32_t z = c.first; z <= c.last; ++z) {
      p.ncore = c.ncore;
      const int32_t n = atom_model_density_without_core(a, w, z, &p);
      const int32_t core_terms = (n + 1) / 2;
      double valence = 0;
      for (int32_t k = 0; k < n; ++k) {
        if (k < core_terms) {
          EXPECT_NEAR(w[k], 0.0, 1e-12) << "Z=" << z << " term " << k;
        } else {
          EXPECT_GT(w[k], 0.0) << "Z=" << z << " term " << k;
        }
        valence += w[k];
      }
      EXPECT_NEAR(valence, z - 1 - c.ncore, 1e-12) << "Z=" << z;
    }
  }
}

TEST(ModelDensity, EcpCoreElectronsAreRemovedFromTheTightestTermsOn) {
  AtomPotential p;
  std::memset(&p, 0, sizeof p);
  p.kind = 1;
  p.ncore = 10;
  double a[kModelDensityMaxTerms], w[kModelDensityMaxTerms];
  ASSERT_EQ(atom_model_density_without_core(a, w, 14, &p), 3);
  EXPECT_EQ(w[0], 0.0);
  EXPECT_NEAR(w[1], 7.240604894990811 - (10 - 3.2525044721783947), 1e-14);
  EXPECT_EQ(w[2], 2.506890632830795);
  p.kind = -2;  // kinetic-energy corrections remove nothing
  atom_model_density_without_core(a, w, 14, &p);
  EXPECT_EQ(w[0], 3.2525044721783947);
  EXPECT_EQ(atom_model_density_without_core(a, w, 1, nullptr), 0);
}

class AtomModel : public AtomStoreTest {
 protected:
  // Per-l tables of orbitals and energies of block a.
  struct PerL {
    std::vector<double> data;
    double* C[10] = {};
    double* e[10] = {};
  };
  static PerL per_l(const AtomBasis* a) {
    PerL p;
    int64_t size = 0;
    for (int32_t l = 0; l <= a->lmax; ++l) size += int64_t{atom_shells_of_l(a, l)} * (atom_shells_of_l(a, l) + 1);
    p.data.assign(size, 0.0);
    double* x = p.data.data();
    for (int32_t l = 0; l <= a->lmax; ++l) {
      const int32_t n = atom_shells_of_l(a, l);
      p.C[l] = x;
      x += n * n;
      p.e[l] = x;
      x += n;
    }
    return p;
  }
  const AtomBasis* block() {
    mol_ = mol_read(1, "Molecule");
    basis_ = bas_read(1, "Basis", mol_);
    return basis_->blocks[0];
  }
  Molecule* mol_ = nullptr;
  Basis* basis_ = nullptr;
};

// Hydrogen in an even-tempered basis: the model potential of Z = 1 is the
// bare nucleus, so the orbitals are those of the hydrogen atom.
TEST_F(AtomModel, HydrogenOrbitalsAreExact) {
  load_text({{1, 0, 0, 0}}, even_tempered_library(1, {{0, 25, 0.003, 2.0}, {1, 16, 0.002, 2.0}}));
  const AtomBasis* a = block();
  PerL p = per_l(a);
  atom_model_orbitals(p.C, p.e, a, nullptr, 0.0, 0.0, 1, 0);
  EXPECT_NEAR(p.e[0][0], -0.5, 1e-6);
  EXPECT_NEAR(p.e[0][1], -0.125, 1e-6);
  EXPECT_NEAR(p.e[1][0], -0.125, 1e-6);
  // orthonormal in the radial overlap, and r R(r) positive where largest
  int64_t offsets[12];
  std::vector<double> S(atom_radial_block_layout(a, offsets));
  double* sb[10];
  atom_radial_block_table(sb, S.data(), a);
  atom_radial_overlap(sb, a);
  for (int32_t l = 0; l <= 1; ++l) {
    const int32_t n = atom_shells_of_l(a, l);
    std::vector<double> Sl(sb[l], sb[l] + n * (n + 1) / 2), C(p.C[l], p.C[l] + n * n);
    EXPECT_LT(orthonormality_error(C, Sl, n, n), 1e-9) << "l=" << l;
  }
  std::vector<double> v(a->nshell);
  atom_radial_values_plain(v.data(), a, 1.0);  // the 1s maximum of r R(r)
  double r1s = 0;
  for (int32_t s = 0; s < atom_shells_of_l(a, 0); ++s) r1s += p.C[0][s] * v[s];
  // R = 2 exp(-r) / sqrt(4 pi): the angular part averages to 1
  EXPECT_NEAR(r1s, 2 * std::exp(-1.0) / std::sqrt(4 * M_PI), 1e-5);
}

TEST_F(AtomModel, SignConventionFollowsTheLargestValueOfrR) {
  load_text({{1, 0, 0, 0}}, even_tempered_library(1, {{0, 3, 0.1, 4.0}}));
  const AtomBasis* a = block();
  // orbital 0 = -(shell 0): negative everywhere, flipped; orbital 1 =
  // shell 0 - 0.01 shell 2: positive at its maximum, kept
  std::vector<double> C = {-1.0, 0.0, 0.0, 1.0, 0.0, -0.01, 0.0, 0.0, 0.0};
  double* table[1] = {C.data()};
  const int32_t counts[1] = {2};
  atom_fix_orbital_signs(table, a, counts, 0);
  EXPECT_EQ(C[0], 1.0);
  EXPECT_EQ(C[3], 1.0);
  EXPECT_EQ(C[5], -0.01);
}

// Slater exchange of the spin densities (exchange only): the test's stand-in
// for the functional code.
void slater_exchange(double* ex, double* ec, double* va, double* vb, const double* ra, const double* rb,
                     const FunctionalDescriptor*) {
  const double c = std::cbrt(6.0 / M_PI);
  *ex = 0;
  *ec = 0;
  if (ra[0] > 0) {
    *ex -= 0.75 * c * std::pow(ra[0], 4.0 / 3.0);
    va[0] = -c * std::cbrt(ra[0]);
  }
  if (rb[0] > 0) {
    *ex -= 0.75 * c * std::pow(rb[0], 4.0 / 3.0);
    vb[0] = -c * std::cbrt(rb[0]);
  }
}

class AtomScf : public AtomModel {
 protected:
  ~AtomScf() override { atom_xc_evaluator = saved_; }
  AtomXcEvaluator saved_ = atom_xc_evaluator;
  // Helium, exchange-only local density: the exact spherical Coulomb path
  // or the fitted path, from the model orbitals.
  double helium(int32_t fitxc, std::vector<double>* fitted, int32_t exchange_kind = 0) {
    const AtomBasis* a = block();
    Basis* fit = fitxc ? bas_read(1, "Basis2", mol_) : nullptr;
    PerL p = per_l(a);
    atom_model_orbitals(p.C, p.e, a, nullptr, 0.0, 0.0, 2, 0);
    std::vector<double> alpha(a->nshell, 0.0), beta(a->nshell, 0.0);
    alpha[0] = beta[0] = 1.0;
    const double* al[1] = {alpha.data()};
    const double* be[1] = {beta.data()};
    fitted->assign(fit ? fit->nfunc : 1, 0.0);
    FunctionalDescriptor f{};
    f.exchange_kind = exchange_kind;
    f.exchange_scale = 1;
    const double E = atom_atomic_scf(2, 0.0, 0, nullptr, &f, a, fit ? fit->blocks[0] : nullptr, al, be, p.C, p.e,
                                     fitted->data(), 0.0, 1, fitxc);
    kinetic_ = 0;
    int64_t offsets[12];
    std::vector<double> T(atom_radial_block_layout(a, offsets));
    double* tb[10];
    atom_radial_block_table(tb, T.data(), a);
    atom_radial_kinetic(tb, a);
    const int32_t n = atom_shells_of_l(a, 0);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j) kinetic_ += 2 * p.C[0][i] * p.C[0][j] * packed(T, i, j);
    orbital_energy_ = p.e[0][0];
    return E;
  }
  double kinetic_ = 0, orbital_energy_ = 0;
};

TEST_F(AtomScf, WithoutFunctionalCodeTheScfStopsWithAMessage) {
  load_text({{2, 0, 0, 0}}, even_tempered_library(2, {{0, 4, 0.3, 3.0}}));
  atom_xc_evaluator = nullptr;
  std::vector<double> fitted;
  const std::string out = fatal_output([&] { helium(0, &fitted); });
  EXPECT_NE(out.find("are not available in this build"), std::string::npos) << out;
}

// The functional code (Slater exchange of the descriptor, no
// regularisation scale) gives the helium of the test's own local exchange.
TEST_F(AtomScf, FunctionalCodeGivesTheLocalExchangeHelium) {
  load_text({{2, 0, 0, 0}}, even_tempered_library(2, {{0, 10, 0.05, 2.5}}));
  std::vector<double> fitted;
  const double with_functional = helium(0, &fitted, 1);
  atom_xc_evaluator = slater_exchange;
  const double with_test = helium(0, &fitted, 1);
  EXPECT_NEAR(with_functional, with_test, 1e-10);
  EXPECT_NEAR(with_functional, -2.7236, 2e-3);
}

// Exchange-only local-density helium: the energy obeys the virial theorem
// E = -T and lies at the published -2.7236 hartree; the fitted-density path
// with a rich s fitting set agrees with the exact spherical Coulomb path.
TEST_F(AtomScf, HeliumExchangeOnlyLocalDensity) {
  const std::string text = even_tempered_library(2, {{0, 18, 0.02, 2.2}}) +
                           even_tempered_library(2, {{0, 20, 0.04, 2.2}}, "basis2");
  load({{2, 0, 0, 0}}, basis_test::write_library(text), "DFT", true);
  atom_xc_evaluator = slater_exchange;
  std::vector<double> exact_fit, fitted_fit;
  const double exact = helium(0, &exact_fit);
  EXPECT_NEAR(exact, -kinetic_, 2e-5);
  EXPECT_NEAR(exact, -2.7236, 1e-3);
  EXPECT_LT(orbital_energy_, -0.5);
  const double fitted = helium(1, &fitted_fit);
  EXPECT_NEAR(fitted, exact, 1e-5);
  // the fitted density holds the two electrons (the Coulomb fit nearly
  // conserves the charge)
  Basis* fit = bas_read(1, "Basis2", mol_);
  const AtomBasis* f = fit->blocks[0];
  double charge = 0;
  for (int32_t P = 0; P < atom_shells_of_l(f, 0); ++P)
    for (int32_t t = 0; t < f->nprim; ++t)
      charge += fitted_fit[P] * f->coef1[t * f->nshell + P] * atom_radial_gaussian(2, f->exponents[t]);
  EXPECT_NEAR(charge, 2.0, 1e-4);
}

}  // namespace
}  // namespace kelvane
