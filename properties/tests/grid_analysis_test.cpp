// The grid analyses of the post-SCF report after a Kohn-Sham run: the
// promolecule partition of the fitted density (CHARGES), the expansion of
// the exchange-correlation energy about the promolecule over fitted
// densities (D2EXC) and over density matrices (D2EXCNN).
#include <cmath>
#include <string>
#include <vector>

#include "grid/grid_basis_values.h"
#include "dft/kohn_sham/tests/ks_test_support.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "xc/functional.h"
#include "grid/grid_record.h"
#include "grid/xc_dm.h"
#include "grid/xc_fitted.h"
#include "properties/atomic_partitions.h"
#include "properties/fit_report.h"
#include "properties/xc_expansion.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

constexpr const char* kCoarseGrid = "$grid accuracy=1e-6,1e-4 $end\n";

class GridAnalysis : public AnalysisTest {
 protected:
  std::string kohn_sham(const std::string& control, const char* molecule, const std::string& groups = "") {
    return energy("task=energy theory=dft " + control, std::string(molecule) + kSto3g + kSmallFit + kCoarseGrid +
                                                           "$scf convergence=1e-8 $end\n" + groups);
  }
  // The electrons of the fitted density sum_P (da + db)_P int chi_P, each
  // function integrated about its own atom on a radial mesh times the six
  // directions +-x, +-y, +-z (odd functions cancel).
  double fitted_electrons() {
    Molecule* mol = mol_read(0, "Molecule");
    Basis* fit = bas_read(0, "Basis2", mol);
    bas_compute_extents(fit, 1e-16);
    const int64_t m = fit->nfunc;
    const std::vector<double> a = read_doubles("da", m), b = read_doubles("db", m);
    std::vector<double> values(m), integral(m, 0.0);
    std::vector<int32_t> index(m), offsets(2);
    const int n = 6000;
    const double h = 15.0 / n;
    for (int32_t A = 0; A < mol->natom; ++A) {
      const int32_t list[2] = {A, -1};
      for (int i = 1; i <= n; ++i) {
        const double r = (i - 0.5) * h;
        for (int d = 0; d < 6; ++d) {
          double p[3] = {mol->xyz[3 * A], mol->xyz[3 * A + 1], mol->xyz[3 * A + 2]};
          p[d / 2] += d % 2 == 0 ? r : -r;
          const int32_t k = grid_basis_values(fit, p, list, values.data(), index.data(), offsets.data());
          for (int32_t q = 0; q < k; ++q) integral[index[q]] += 4 * M_PI / 6 * r * r * h * values[q];
        }
      }
    }
    mem_release(mol);
    double electrons = 0;
    for (int64_t P = 0; P < m; ++P) electrons += (a[P] + b[P]) * integral[P];
    return electrons;
  }
};

// A closed shell: zero spins, the two protons alike, the total line the
// electrons of the fitted density (which the Coulomb-metric fit of this small
// set keeps only to a few per cent).
TEST_F(GridAnalysis, ChargesOfClosedShellWater) {
  const std::string out = kohn_sham("print=charges", kWaterPeers);
  ASSERT_NE(out.find("\n Atomic partitions of the density:\n   atom    charge    spin\n"), std::string::npos) << out;
  std::vector<double> populations(6);
  testing::internal::CaptureStdout();
  prop_atomic_partitions("atomic_d", "da", "db", 1, populations.data());
  const std::string again = testing::internal::GetCapturedStdout();
  double electrons = 0;
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(populations[a], populations[3 + a], 1e-12) << a;  // alpha = beta
    electrons += populations[a] + populations[3 + a];
  }
  EXPECT_NEAR(populations[1], populations[2], 1e-6);
  EXPECT_NEAR(electrons, fitted_electrons(), 1e-4);
  EXPECT_LT(10.0 - 2 * populations[0] - 8.0, 0.0);  // oxygen takes electrons
  const std::vector<double> total = numbers_after(again, "  total");
  ASSERT_EQ(total.size(), 1u);
  EXPECT_NEAR(total[0], electrons, 1e-4);
  EXPECT_NE(again.find("  total   " ), std::string::npos);
  const auto table = [](const std::string& text) {
    const size_t from = text.find(" Atomic partitions");
    return text.substr(from, text.find('\n', text.find("  total", from)) - from);
  };
  EXPECT_EQ(table(out), table(again));
  expect_pool_balanced();
}

// PRINT FIT: the l = 0 parts of the fitted densities per atom; the totals
// are the electrons of the fitted density.
TEST_F(GridAnalysis, FitReportOfTheFittedDensity) {
  const std::string out = kohn_sham("print=fit", kWaterPeers);
  ASSERT_NE(out.find(" density expansion coefficients\n L=0 components:\n"), std::string::npos) << out;
  double totals[3] = {0, 0, 0};
  testing::internal::CaptureStdout();
  out_print_density_expansion(totals);
  const std::string again = testing::internal::GetCapturedStdout();
  EXPECT_NEAR(totals[2], fitted_electrons(), 1e-8);
  EXPECT_EQ(totals[0], totals[1]);
  // Oxygen has four s fitting functions in the small set, hydrogen two.
  EXPECT_EQ(count(again, "\n   1 "), 4 + 1);
  EXPECT_EQ(count(again, "\n   2 "), 2 + 1);
}

// Without a Kohn-Sham run there is no fitted density to divide.
TEST_F(GridAnalysis, ChargesNeedAKohnShamRun) {
  set_up("$control task=energy theory=hf print=charges $end\n" + std::string(kWaterPeers) + kSto3g);
  const std::string out = evaluate(0, true);
  EXPECT_NE(out.find("print CHARGES: needs the grid and the fitted density of a Kohn-Sham run"), std::string::npos)
      << out;
}

}  // namespace
}  // namespace kelvane::test

namespace kelvane::test {
namespace {

class XcExpansion : public GridAnalysis {
 protected:
  XcExpansionTerms expand(std::string* printed = nullptr) {
    XcExpansionTerms t{};
    testing::internal::CaptureStdout();
    prop_xc_density_difference_expansion("Molecule", "Basis2", "Grid", "grid_W", "atomic_d", "da", "db", "functional",
                                         &t);
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return t;
  }
  XcExpansionTerms expand_nn(std::string* printed = nullptr) {
    XcExpansionTerms t{};
    testing::internal::CaptureStdout();
    prop_xc_density_difference_expansion_nn("Molecule", "Basis", "Grid", "grid_W", "Da", "Da", "functional", &t);
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return t;
  }
  // Exc on grid 1 of the densities (r0 + t da, r0 + t db): fit vectors over
  // "Basis2", or with `matrices` packed density matrices over "Basis".
  double exc(const std::vector<double>& r0, const std::vector<double>& da, const std::vector<double>& db, double t,
             bool matrices = false) {
    Molecule* mol = mol_read(0, "Molecule");
    Basis* bas = bas_read(0, matrices ? "Basis" : "Basis2", mol);
    Grid* grid = grid_read(0, "Grid");
    FunctionalDescriptor f{};
    rec_read("functional", 0, &f, sizeof f);
    const std::vector<double> w = read_doubles("grid_W", grid->npoints[0]);
    const size_t L = r0.size();
    std::vector<double> a(L), b(L), va(L), vb(L);
    for (size_t k = 0; k < L; ++k) a[k] = r0[k] + t * da[k], b[k] = r0[k] + t * db[k];
    double ex = 0, ec = 0;
    if (matrices)
      grid_xc_expansion_energy_matrix(mol, bas, grid, w.data(), a.data(), b.data(), va.data(), vb.data(), &ex, &ec, &f,
                                      0, 1);
    else
      grid_xc_energy_potential_fitted(mol, bas, grid, w.data(), a.data(), b.data(), va.data(), vb.data(), &ex, &ec, &f,
                                      1, 0, 1);
    mem_release(mol);
    return ex + ec;
  }
  static void expect_only_the_zeroth_term(const XcExpansionTerms& T) {
    EXPECT_NEAR(T.E0, T.E, 1e-12 * std::fabs(T.E));
    EXPECT_EQ(T.E1, 0.0);
    EXPECT_EQ(T.E2, 0.0);
    EXPECT_EQ(T.E3, 0.0);
  }
  // Checks E1, E2, E3 against differences of e(t) about t = 0 (exact to
  // order h^4; the third derivative needs +-3h too). h is not made small:
  // the third differences of grid energies lose digits as 1/h^3.
  template <class Energy>
  void expect_taylor(const XcExpansionTerms& T, Energy e, double h) {
    const double e0 = e(0.0), p1 = e(h), m1 = e(-h), p2 = e(2 * h), m2 = e(-2 * h), p3 = e(3 * h), m3 = e(-3 * h);
    EXPECT_NEAR(T.E0, e0, 1e-10);
    EXPECT_NEAR(T.E, e(1.0), 1e-10);
    const double E1 = (8 * (p1 - m1) - (p2 - m2)) / (12 * h);
    const double E2 = (-p2 + 16 * p1 - 30 * e0 + 16 * m1 - m2) / (24 * h * h);
    const double E3 = (-(p3 - m3) + 8 * (p2 - m2) - 13 * (p1 - m1)) / (48 * h * h * h);
    EXPECT_NEAR(T.E1, E1, 1e-6 * std::fabs(E1));
    EXPECT_NEAR(T.E2, E2, 1e-6 * std::fabs(E2));
    EXPECT_NEAR(T.E3, E3, 1e-4 * std::fabs(E3));
  }
};

// The expansion terms are the Taylor coefficients of Exc along rho0 + t
// Delta: differences at t = +-h, +-2h.
TEST_F(XcExpansion, TermsAreTheTaylorCoefficients) {
  kohn_sham("", kWaterPeers, "$dft functional=blyp $end\n");
  std::string out;
  const XcExpansionTerms T = expand(&out);
  int32_t nfit = 0;
  rec_read("Nfit", 0, &nfit, 4);
  const int64_t m = nfit;
  std::vector<double> r0 = read_doubles("atomic_d", m), da = read_doubles("da", m), db = read_doubles("db", m);
  for (int64_t k = 0; k < m; ++k) r0[k] *= 0.5, da[k] -= r0[k], db[k] -= r0[k];
  expect_taylor(T, [&](double t) { return exc(r0, da, db, t); }, 0.05);
  // Three atoms: the triple increments complete the molecule exactly.
  EXPECT_EQ(count(out, " en="), 3);
  EXPECT_EQ(count(out, " eo="), 3);
  EXPECT_EQ(count(out, " ep="), 1);
  EXPECT_EQ(count(out, " e ="), 1);
  EXPECT_NE(out.find(" dE0=  0.00000000\n"), std::string::npos) << out;
  expect_pool_balanced();
}

// At the promolecule itself every term beyond E0 vanishes.
TEST_F(XcExpansion, PromoleculeDensityHasOnlyTheZerothTerm) {
  kohn_sham("", kWaterPeers);
  int32_t m = 0;
  rec_read("Nfit", 0, &m, 4);
  std::vector<double> r0 = read_doubles("atomic_d", m);
  for (double& v : r0) v *= 0.5;
  rec_write("da", 0, r0.data(), 8 * static_cast<int64_t>(m));
  rec_write("db", 0, r0.data(), 8 * static_cast<int64_t>(m));
  std::string out;
  const XcExpansionTerms T = expand(&out);
  expect_only_the_zeroth_term(T);
  // The molecular lines, and the triple summary (three atoms make the
  // molecule).
  EXPECT_EQ(count(out, "dE=  0.00000000") + count(out, "dE= -0.00000000"), 4 + 3) << out;
}

// One atom: no pair, triple or cluster lines; the later summaries repeat the
// atomic sums.
TEST_F(XcExpansion, OneAtomPrintsNoPairLines) {
  energy("task=energy theory=dft print=d2exc",
         std::string(kHelium) + kHeliumBasis + "$basis2\n2 3\n0 1\n 8.0 1.0\n0 1\n 2.0 1.0\n0 1\n 0.5 1.0\n$end\n" +
             kCoarseGrid);
  std::string out;
  expand(&out);
  EXPECT_EQ(count(out, " en="), 1);
  for (const char* line : {" eo=", " ep=", " e =", "nw="}) EXPECT_EQ(count(out, line), 0) << line;
  const std::vector<double> first = numbers_after(out, " E0=");
  ASSERT_EQ(first.size(), 4u) << out;
  EXPECT_EQ(first[1], first[2]);
  EXPECT_EQ(first[2], first[3]);
}

// The same over density matrices: the Taylor coefficients about the
// diagonal reference of the atoms' shell occupations, and the four channels.
TEST_F(XcExpansion, DensityMatrixTermsAreTheTaylorCoefficients) {
  kohn_sham("", kWaterPeers, "$dft functional=blyp $end\n");
  std::string out;
  const XcExpansionTerms T = expand_nn(&out);
  Molecule* mol = mol_read(0, "Molecule");
  Basis* bas = bas_read(0, "Basis", mol);
  const int32_t n = bas->nfunc;
  std::vector<double> q(n);
  atom_basis_function_occupations(q.data(), bas->blocks, mol->natom);
  mem_release(mol);
  const int64_t L = static_cast<int64_t>(n) * (n + 1) / 2;
  std::vector<double> D0(L, 0.0), d = read_doubles("Da", L);
  for (int32_t k = 0; k < n; ++k) D0[k * (k + 1) / 2 + k] = 0.5 * q[k];
  for (int64_t k = 0; k < L; ++k) d[k] -= D0[k];
  expect_taylor(T, [&](double t) { return exc(D0, d, d, t, true); }, 0.06);
  EXPECT_EQ(count(out, " en="), 3);
  EXPECT_EQ(count(out, " eo="), 3);
  EXPECT_EQ(count(out, " ep="), 1);
  EXPECT_EQ(count(out, " eq="), 0);
  // The q summary repeats the p totals with zero first values.
  for (const char* line : {" E0q=  0.00000000", " E2q=  0.00000000", " E0p="}) EXPECT_NE(out.find(line), std::string::npos) << line << out;
  EXPECT_EQ(count(out, " dE0=  0.00000000") + count(out, " dE0= -0.00000000"), 2) << out;
}

// Da = Db = D0: E0 = E and nothing else; one atom prints no pair lines.
TEST_F(XcExpansion, DensityMatrixOfTheReferenceAtom) {
  energy("task=energy theory=dft",
         std::string(kHelium) + kHeliumBasis + "$basis2\n2 3\n0 1\n 8.0 1.0\n0 1\n 2.0 1.0\n0 1\n 0.5 1.0\n$end\n" +
             kCoarseGrid);
  Molecule* mol = mol_read(0, "Molecule");
  Basis* bas = bas_read(0, "Basis", mol);
  std::vector<double> q(bas->nfunc);
  atom_basis_function_occupations(q.data(), bas->blocks, mol->natom);
  const int32_t n = bas->nfunc;
  mem_release(mol);
  std::vector<double> D0(static_cast<size_t>(n) * (n + 1) / 2, 0.0);
  for (int32_t k = 0; k < n; ++k) D0[k * (k + 1) / 2 + k] = 0.5 * q[k];
  rec_write("Da", 0, D0.data(), 8 * static_cast<int64_t>(D0.size()));
  std::string out;
  const XcExpansionTerms T = expand_nn(&out);
  expect_only_the_zeroth_term(T);
  EXPECT_EQ(count(out, " en="), 1);
  for (const char* line : {" eo=", " ep=", " eq="}) EXPECT_EQ(count(out, line), 0) << line;
  EXPECT_EQ(count(out, "dE=  0.00000000") + count(out, "dE= -0.00000000"), 4 + 4 + 4 + 3 + 3) << out;
}

}  // namespace
}  // namespace kelvane::test
