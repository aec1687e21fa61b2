// One-electron ions in even-tempered uncontracted kinetically balanced sets:
// the spectrum of the spinor one-electron Hamiltonian against the Dirac
// formula for a point nucleus, and the Hartree-Fock energy of the ion (one
// electron: the lowest level).
//
// Two kinds of set. With one shell per exponent whose small component is
// tied to its large one in a fixed ratio (the form of the contracted
// libraries) the Hamiltonian is (T + V + W/4c^2) over the metric
// (S + T/2c^2), W = <sigma.p chi|V|sigma.p chi>: not the Dirac operator, so
// its levels tend to other limits (Z = 10: 2p3/2 - 2p1/2 0.016777 against
// 0.016697) and, with a point nucleus, fall without bound once s exponents
// grow tight (W/4c^2 grows faster than T). With two shells per exponent, one with
// no small component and one with a large small-component coefficient, the
// set spans the large functions and their kinetic-balance images
// separately (restricted kinetic balance): the electronic levels are then
// upper bounds to the Dirac levels and converge to them, and below -2c^2
// lie as many negative-energy levels.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/analysis_test_support.h"
#include "relativistic/kohn_sham/complex_matrix.h"
#include "relativistic/spinor/spinor_integrals.h"
#include "relativistic/spinor/spinor_records.h"

namespace kelvane::test {
namespace {

constexpr double kC = 137.0359895;

// c^2 ((1 + (Z/c / (n - d))^2)^-1/2 - 1), d = k - sqrt(k^2 - (Z/c)^2), k = j + 1/2.
double dirac_level(double z, int n, double k) {
  const double a = z / kC, d = k - std::sqrt(k * k - a * a), x = a / (n - d);
  return kC * kC * (1.0 / std::sqrt(1.0 + x * x) - 1.0);
}

// Uncontracted even-tempered s and p shells a0 b^k (four-component lines):
// small-component coefficients equal to the large ones.
std::string even_tempered(int z, int count, double a0, double b, int p_count) {
  std::string t = "$basis\n" + std::to_string(z) + " " + std::to_string(count + p_count) + "\n";
  char line[96];
  for (int k = 0; k < count; ++k) {
    std::snprintf(line, sizeof line, "0 1\n %.10e 1.0 1.0\n", a0 * std::pow(b, k));
    t += line;
  }
  for (int k = 0; k < p_count; ++k) {
    std::snprintf(line, sizeof line, "1 1\n %.10e 1.0 1.0 1.0 1.0\n", a0 / 8 * std::pow(b, k));
    t += line;
  }
  return t + "$end\n";
}

// Restricted kinetic balance over count exponents a0 b^k of angular
// momentum l: per exponent a shell without small component and one whose
// small-component coefficient r = 2c / sqrt((2l + 3) a) gives its small
// part the norm of its large part (the pair stays well conditioned).
std::string restricted_balance(int z, int l, int count, double a0, double b) {
  std::string t = "$basis\n" + std::to_string(z) + " " + std::to_string(2 * count) + "\n";
  char line[160];
  for (int k = 0; k < count; ++k) {
    const double a = a0 * std::pow(b, k), r = 2 * kC / std::sqrt((2 * l + 3) * a);
    if (l == 0)
      std::snprintf(line, sizeof line, "0 1\n %.10e 1.0 0.0\n0 1\n %.10e 1.0 %.10e\n", a, a, r);
    else
      std::snprintf(line, sizeof line, "%d 1\n %.10e 1.0 0.0 1.0 0.0\n%d 1\n %.10e 1.0 %.10e 1.0 %.10e\n", l, a,
                    l, a, r, r);
    t += line;
  }
  return t + "$end\n";
}

// One level of a restricted-balance set as a single contracted shell whose
// large and small contractions are that level's (atomic balance): the
// level's coefficients on spinor component `component` of every shell
// (width spinors per shell, two shells per exponent), made real by one
// phase; column `first` or `first + 1`, whichever weighs more there (the
// solver mixes degenerate levels). Returns per exponent the large and the
// small coefficient of the library line.
std::vector<double> atomic_balance(const ComplexMatrix& C, int first, int width, int component, int l, double a0,
                                   double b) {
  const int count = C.rows / (2 * width);
  auto weight = [&](int j) {
    double w = 0;
    for (int s = 0; s < 2 * count; ++s) {
      const size_t i = C.at(s * width + component, j);
      w += C.re[i] * C.re[i] + C.im[i] * C.im[i];
    }
    return w;
  };
  const int j = weight(first) >= weight(first + 1) ? first : first + 1;
  int top = 0;
  double largest = 0;
  for (int s = 0; s < 2 * count; ++s) {
    const size_t i = C.at(s * width + component, j);
    if (std::hypot(C.re[i], C.im[i]) > largest) largest = std::hypot(C.re[i], C.im[i]), top = s;
  }
  const size_t t = C.at(top * width + component, j);
  const double pr = C.re[t] / largest, pi = -C.im[t] / largest;  // conj of the phase
  std::vector<double> out;
  for (int k = 0; k < count; ++k) {
    double x[2];
    for (int h = 0; h < 2; ++h) {
      const size_t i = C.at((2 * k + h) * width + component, j);
      x[h] = C.re[i] * pr - C.im[i] * pi;
      EXPECT_NEAR(C.re[i] * pi + C.im[i] * pr, 0.0, 1e-9 * largest);
    }
    const double a = a0 * std::pow(b, k), r = 2 * kC / std::sqrt((2 * l + 3) * a);
    out.push_back(x[0] + x[1]);
    out.push_back(x[1] * r);
  }
  return out;
}

// Z = 10 in one shell of `count` primitives a0 b^k with the coefficient
// pairs of atomic_balance: j_high alone for s, j_low and j_high for p.
std::string contracted_shell(int l, int count, double a0, double b, const std::vector<double>& j_low,
                             const std::vector<double>& j_high) {
  std::string t = "$basis\n10 1\n" + std::to_string(l) + " " + std::to_string(count) + "\n";
  char line[160];
  for (int k = 0; k < count; ++k) {
    if (l == 0)
      std::snprintf(line, sizeof line, " %.15e %.15e %.15e\n", a0 * std::pow(b, k), j_high[2 * k], j_high[2 * k + 1]);
    else
      std::snprintf(line, sizeof line, " %.15e %.15e %.15e %.15e %.15e\n", a0 * std::pow(b, k), j_low[2 * k],
                    j_low[2 * k + 1], j_high[2 * k], j_high[2 * k + 1]);
    t += line;
  }
  return t + "$end\n";
}

class DiracIon : public AnalysisTest {
 protected:
  // The ion Z^(Z-1)+ in the set; the electronic levels of its one-electron
  // spectrum (ascending), the count of levels below -c^2 in *negative.
  // With vectors, the electronic eigenvectors as its columns.
  std::vector<double> spectrum(int z, const std::string& basis, int* negative = nullptr, const char* a137 = "old",
                               ComplexMatrix* vectors = nullptr) {
    set_up("$control theory=hf four=2 nucleus=point a137=" + std::string(a137) +
           " $end\n$molecule charge=" + std::to_string(z - 1) +
           " multiplicity=2 units=b cartesian\n " + std::to_string(z) + " 0 0 0\n$end\n" + basis +
           "$scf convergence=1e-10 core=0,0 $end\n");
    int32_t N = 0;
    rec_read("Nbasis", 0, &N, 4);
    const int64_t packed = static_cast<int64_t>(2 * N) * (2 * N + 1);
    for (const char* r : {"Snn", "Hnn", "Tnn"}) rec_allocate(r, 8 * packed);
    testing::internal::CaptureStdout();
    dc_one_electron_integrals("Molecule", "Basis", "Snn", "Hnn", "Tnn", 1e-14);
    captured_stdout();
    ComplexMatrix S = dc_read_hermitian("Snn", 2 * N);
    const ComplexMatrix H = dc_read_hermitian("Hnn", 2 * N);
    for (const char* r : {"Tnn", "Hnn", "Snn"}) rec_free(r);
    double lowest = 0;
    EXPECT_TRUE(cm_inverse_square_root(S, &lowest));
    std::vector<double> e;
    const ComplexMatrix V = cm_eigen_hermitian(cm_multiply(S, 'N', cm_multiply(H, 'N', S, 'N'), 'N'), e);
    double c = 0;
    rec_read("a137", 0, &c, 8);
    int below = 0;
    while (below < static_cast<int>(e.size()) && e[below] < -c * c) ++below;
    if (negative) *negative = below;
    e.erase(e.begin(), e.begin() + below);
    if (vectors) {
      const ComplexMatrix C = cm_multiply(S, 'N', V, 'N');
      *vectors = ComplexMatrix(C.rows, C.cols - below);
      for (int32_t i = 0; i < C.rows; ++i)
        for (int32_t j = 0; j < vectors->cols; ++j) {
          vectors->re[vectors->at(i, j)] = C.re[C.at(i, j + below)];
          vectors->im[vectors->at(i, j)] = C.im[C.at(i, j + below)];
        }
    }
    return e;
  }
};

// Sets with a fixed small-to-large ratio per function: the 1s level comes
// near the Dirac value (for Z = 1 below 1e-6 relative), and for Z = 10 the
// spectrum shows the 2p3/2 - 2p1/2 splitting to 1e-4 (2p1/2 lies below
// 2s1/2 in these sets). Every level comes twice. The Z = 10 sets stop short
// of the tight s exponents (about 1e6 and beyond) with which these sets
// fall below the Dirac level.
TEST_F(DiracIon, OneElectronSpectrumApproachesTheDiracFormula) {
  struct Case {
    int z, count, p_count;
    double a0, b, bound;
  };
  const Case cases[] = {{1, 14, 0, 0.02, 2.8, 2e-5},
                        {1, 22, 0, 0.01, 2.1, 1e-6},
                        {10, 12, 10, 0.02, 3.2, 1e-4},
                        {10, 14, 14, 0.02, 2.8, 3e-6}};
  double previous = 1.0;
  for (const Case& c : cases) {
    JobTest::SetUp();
    const std::vector<double> e = spectrum(c.z, even_tempered(c.z, c.count, c.a0 * c.z * c.z, c.b, c.p_count));
    const double exact = dirac_level(c.z, 1, 1.0);
    const double error = (e[0] - exact) / std::fabs(exact);
    EXPECT_NEAR(e[0], e[1], 1e-9);
    EXPECT_GT(error, 0.0) << c.z << " " << c.count;  // a variational upper bound
    EXPECT_LT(error, c.bound) << c.z << " " << c.count;
    if (c.count > 12) {
      EXPECT_LT(error, previous / 4) << c.z << " " << c.count;
    }
    previous = error;
    if (c.p_count > 0) {
      const double split = e[6] - e[2], formula = dirac_level(c.z, 2, 2.0) - dirac_level(c.z, 2, 1.0);
      EXPECT_NEAR(split, formula, 1e-4) << c.count;
      EXPECT_NEAR(e[6], e[9], 1e-9);
    }
  }
}

// Restricted kinetic balance: the 1s levels of Z = 1 and 10 and the 2p1/2
// and 2p3/2 levels of Z = 10 are upper bounds that approach the Dirac
// values, the error falling with every larger set, to about 1e-9 (1s) and
// 8e-8 (2p) relative for the largest sets, the 2p3/2 - 2p1/2 splitting to
// 3e-7; every electronic level is matched by one below -c^2. The error is
// that of the exponents, not of the relativistic treatment: at most 2.5
// times the error of the same exponents against -Z^2/2 or -Z^2/8 in the
// limit c -> infinity. Atomic balance: one shell whose large and small
// contractions are those of a level of the largest sets (for p, the j = 1/2
// contraction from 2p1/2 and the j = 3/2 one from 2p3/2) keeps that level
// with no negative-energy level beside it.
TEST_F(DiracIon, RestrictedKineticBalanceConvergesToTheDiracLevels) {
  struct Case {
    int z, l, count;
    double a0, b, bound, split_bound;
    bool contract;
  };
  const Case cases[] = {{1, 0, 14, 0.002, 2.8, 3e-5, 0, false},      {1, 0, 22, 0.002, 2.4, 1.5e-6, 0, false},
                        {1, 0, 30, 0.001, 2.0, 1e-8, 0, false},      {10, 0, 18, 0.002, 2.6, 1e-5, 0, false},
                        {10, 0, 26, 0.001, 2.2, 2e-7, 0, false},     {10, 0, 34, 0.001, 1.9, 3e-9, 0, true},
                        {10, 1, 12, 0.0005, 2.8, 2e-4, 4e-4, false}, {10, 1, 16, 0.0005, 2.4, 2e-5, 1e-4, false},
                        {10, 1, 22, 0.0005, 2.0, 2e-7, 1e-6, true}};
  double previous = 1.0;
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const bool first = k == 0 || cases[k - 1].z != c.z || cases[k - 1].l != c.l;
    const double a0 = c.a0 * c.z * c.z;
    JobTest::SetUp();
    int negative = 0;
    ComplexMatrix C;
    const std::vector<double> e =
        spectrum(c.z, restricted_balance(c.z, c.l, c.count, a0, c.b), &negative, "old", c.contract ? &C : nullptr);
    EXPECT_EQ(negative, static_cast<int>(e.size())) << c.z << " " << c.l << " " << c.count;
    JobTest::SetUp();
    const std::vector<double> limit =
        spectrum(c.z, c.l == 0 ? even_tempered(c.z, c.count, a0, c.b, 0) : even_tempered(c.z, 0, 8 * a0, c.b, c.count),
                 nullptr, "1e6");
    // s: 1s1/2 twice; p: 2p1/2 twice, then 2p3/2 four times.
    const double exact = c.l == 0 ? dirac_level(c.z, 1, 1.0) : dirac_level(c.z, 2, 1.0);
    const double nonrelativistic = c.l == 0 ? -0.5 * c.z * c.z : -0.125 * c.z * c.z;
    const double error = (e[0] - exact) / std::fabs(exact);
    const double limit_error = (limit[0] - nonrelativistic) / std::fabs(nonrelativistic);
    EXPECT_NEAR(e[0], e[1], 1e-9);
    EXPECT_GT(error, 0.0) << c.z << " " << c.l << " " << c.count;
    EXPECT_LT(error, c.bound) << c.z << " " << c.l << " " << c.count;
    EXPECT_LT(error, 2.5 * limit_error) << c.z << " " << c.l << " " << c.count;
    if (!first) {
      EXPECT_LT(error, previous / 4) << c.z << " " << c.l << " " << c.count;
    }
    previous = error;
    const double upper = dirac_level(c.z, 2, 2.0), formula = upper - exact;
    if (c.l == 1) {
      EXPECT_GT(e[2], upper);
      EXPECT_LT((e[2] - upper) / std::fabs(upper), c.bound) << c.count;
      EXPECT_NEAR(e[2], e[5], 1e-9);
      EXPECT_LT(std::fabs(e[2] - e[0] - formula) / formula, c.split_bound) << c.count;
    }
    if (!c.contract) continue;
    const std::vector<double> low = c.l == 0 ? std::vector<double>() : atomic_balance(C, 0, 6, 0, 1, a0, c.b);
    const std::vector<double> high =
        c.l == 0 ? atomic_balance(C, 0, 2, 0, 0, a0, c.b) : atomic_balance(C, 2, 6, 2, 1, a0, c.b);
    JobTest::SetUp();
    const std::vector<double> kept = spectrum(c.z, contracted_shell(c.l, c.count, a0, c.b, low, high), &negative);
    EXPECT_EQ(negative, 0);
    ASSERT_EQ(kept.size(), c.l == 0 ? 2u : 6u);
    EXPECT_NEAR(kept[0], e[0], 1e-10 * std::fabs(e[0]));
    if (c.l == 1) {
      EXPECT_NEAR(kept[2], e[2], 1e-10 * std::fabs(e[2]));
      EXPECT_NEAR(kept[2], kept[5], 1e-9);
    }
  }
}

// The Hartree-Fock energy of the ion in a 1s shell contracted from a
// restricted-balance set (atomic balance, small contraction of its own) is
// that set's 1s level: the SCF, which cannot work in the restricted set
// itself, reaches its levels this way. (Ten exponents keep the two-electron
// integrals quick; by hand the 34-exponent shell above gives the Dirac 1s
// of Z = 10 to 1e-9.)
TEST_F(DiracIon, HartreeFockInAnAtomicBalanceShellIsItsLevel) {
  ComplexMatrix C;
  const std::vector<double> e = spectrum(10, restricted_balance(10, 0, 10, 0.5, 4.0), nullptr, "old", &C);
  const std::vector<double> shell = atomic_balance(C, 0, 2, 0, 0, 0.5, 4.0);
  JobTest::SetUp();
  int negative = -1;
  const std::vector<double> kept = spectrum(10, contracted_shell(0, 10, 0.5, 4.0, {}, shell), &negative);
  EXPECT_EQ(negative, 0);
  EXPECT_NEAR(kept[0], e[0], 1e-10 * 50);
  const std::string out = evaluate(0);
  EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
  EXPECT_NEAR(read_doubles("Energy", 1)[0], e[0], 1e-10 * 50);
}

// With one electron the Hartree-Fock energy is the lowest level of the
// one-electron spectrum (the Coulomb and exchange terms cancel).
TEST_F(DiracIon, HartreeFockOfOneElectronIsTheLowestLevel) {
  const std::vector<double> e = spectrum(1, even_tempered(1, 8, 0.05, 4.0, 0));
  const std::string out = evaluate(0);
  EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
  EXPECT_NEAR(read_doubles("Energy", 1)[0], e[0], 1e-10);
}

// A restricted-balance set brings in negative-energy levels, which the SCF
// (occupying the lowest spinors) would take: it stops with a message rather
// than report an energy near -1.4e5.
TEST_F(DiracIon, HartreeFockStopsInANegativeEnergyLevel) {
  const std::vector<double> e = spectrum(10, restricted_balance(10, 0, 6, 0.5, 4.0));
  const std::string out = evaluate(0, true);
  EXPECT_NE(out.find("Dirac-Coulomb Hartree-Fock: an occupied spinor has the energy"), std::string::npos) << out;
  EXPECT_NE(out.find("below -c^2 = -18778.862418: the basis admits negative-energy solutions"), std::string::npos)
      << out;
}

}  // namespace
}  // namespace kelvane::test
