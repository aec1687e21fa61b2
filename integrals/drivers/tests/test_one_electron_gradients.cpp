// Overlap, kinetic-energy and dipole derivative drivers against central
// differences of the matrix drivers, with the translation sum rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/one_electron_gradients.h"
#include "integrals/drivers/tests/driver_test_support.h"

namespace kelvane {
namespace {

using namespace driver_test;

using MatrixDriver = void (*)(double*, const Basis*, double);
using GradientDriver = void (*)(double*, const double*, const Basis*, double);
using WindowDriver = void (*)(double*, const Basis*, int32_t, int32_t, double);

// Gradient and Hessian share a signature because both contract with a packed matrix, but their
// outputs differ in length: 3N elements against 3N(3N+1)/2.
struct Operator {
  const char* name;
  MatrixDriver matrix;
  GradientDriver gradient, hessian;
  WindowDriver derivatives;
};
// The tests below loop over this table, so an operator added here is covered by the gradient,
// Hessian and window checks at once.
const Operator kOperators[] = {
    {"overlap", intd_overlap, intd_overlap_gradient, intd_overlap_hessian, intd_overlap_derivatives},
    {"kinetic", intd_kinetic, intd_kinetic_gradient, intd_kinetic_hessian, intd_kinetic_derivatives},
};

// SetUp loads a new water molecule before each test. The helpers rebuild their matrices from the
// current coordinates, as the difference functions need after displacing an atom.
class OneElectronGradients : public ::testing::Test {
 protected:
  void SetUp() override { sys_.load(distorted_water(), shipped_library("cc-pvdz.bas")); }
  std::vector<double> matrix(MatrixDriver f) {
    std::vector<double> M(sys_.np);
    f(M.data(), sys_.bas, 0.0);
    return M;
  }
  // Three packed matrices x, y, z one after another; component c starts at c * np.
  std::vector<double> dipole() {
    std::vector<double> M(3 * sys_.np);
    intd_dipole(M.data(), sys_.bas, 0.0);
    return M;
  }
  System sys_;
};

TEST_F(OneElectronGradients, GradientsMatchDifferencesAndSumToZero) {
  const std::vector<double> W = random_packed(sys_.n, 3);
  const int N3 = 3 * sys_.N;
  for (const Operator& op : kOperators) {
    SCOPED_TRACE(op.name);
    // The start of 1.0 shows that the driver adds to G; it is taken off again in the checks.
    std::vector<double> G(N3, 1.0);
    op.gradient(G.data(), W.data(), sys_.bas, 0.0);
    double sum[3] = {0, 0, 0};
    for (int c = 0; c < N3; ++c) {
      // W is held fixed, so only the integrals respond to the displacement.
      const double d = difference(sys_.mol->xyz, c, [&] { return trace_product(W.data(), matrix(op.matrix).data(), sys_.n); });
      EXPECT_NEAR(G[c] - 1.0, d, 1e-7) << c;
      // Overlap and kinetic energy depend on relative positions alone, so the atoms' contributions
      // cancel in each direction.
      sum[c % 3] += G[c] - 1.0;
    }
    for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-11);
  }
}

TEST_F(OneElectronGradients, HessiansMatchDifferencesOfTheGradients) {
  const std::vector<double> W = random_packed(sys_.n, 11);
  const int N3 = 3 * sys_.N;
  for (const Operator& op : kOperators) {
    SCOPED_TRACE(op.name);
    std::vector<double> H(N3 * (N3 + 1) / 2, 0.0);
    op.hessian(H.data(), W.data(), sys_.bas, 0.0);
    for (int c = 0; c < N3; ++c) {
      const std::vector<double> d = difference_vector(sys_.mol->xyz, c, [&] {
        // A new zeroed gradient for every displaced geometry, since the driver adds to what it is
        // given.
        std::vector<double> G(N3, 0.0);
        op.gradient(G.data(), W.data(), sys_.bas, 0.0);
        return G;
      });
      for (int r = 0; r < N3; ++r) EXPECT_NEAR(packed(H, r, c), d[r], 2e-7) << r << " " << c;
    }
  }
}

TEST_F(OneElectronGradients, DerivativeMatricesOfWindowsMatchDifferences) {
  const int64_t np = sys_.np;
  for (const Operator& op : kOperators)
    for (int first : {0, 2}) {
      SCOPED_TRACE(op.name);
      // The windows run to the last atom: first = 0 covers three atoms, first = 2 just one, whose
      // matrices belong to coordinates 6 to 8.
      const int count = sys_.N - first;
      // These drivers overwrite their output, as the 9.0 must vanish, unlike the
      // nuclear-attraction derivatives, which add to it.
      std::vector<double> M(3 * count * np, 9.0);
      op.derivatives(M.data(), sys_.bas, first, count, 0.0);
      for (int k = 0; k < 3 * count; ++k) {
        const std::vector<double> d = difference_vector(sys_.mol->xyz, 3 * first + k, [&] { return matrix(op.matrix); });
        EXPECT_LT(max_abs_difference(std::vector<double>(M.begin() + k * np, M.begin() + (k + 1) * np), d), 1e-7)
            << first << " " << k;
      }
    }
}

// The dipole tr(D M_c) about the origin: its derivatives by differences, the
// sum over atoms (a translation moves the dipole by tr(D S) along itself).
TEST_F(OneElectronGradients, DipoleDerivativesMatchDifferencesAndTheSumRule) {
  const std::vector<double> D = random_packed(sys_.n, 23);
  const int64_t np = sys_.np;
  const int N3 = 3 * sys_.N;
  // Row c holds the derivatives of dipole component c with respect to all 3N coordinates, so
  // element (c, q) is at c * N3 + q. The start value 4.0 must be overwritten.
  std::vector<double> P(3 * N3, 4.0);
  intd_dipole_derivatives(P.data(), D.data(), sys_.bas, 0.0);
  for (int q = 0; q < N3; ++q) {
    // One displaced build of the dipole matrices serves all three components.
    const std::vector<double> d = difference_vector(sys_.mol->xyz, q, [&] {
      const std::vector<double> M = dipole();
      return std::vector<double>{trace_product(D.data(), M.data(), sys_.n),
                                 trace_product(D.data(), M.data() + np, sys_.n),
                                 trace_product(D.data(), M.data() + 2 * np, sys_.n)};
    });
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(P[c * N3 + q], d[c], 1e-7) << c << " " << q;
  }
  // D is random, so this is merely tr(D S) and need not be a whole number.
  const double electrons = trace_product(D.data(), matrix(intd_overlap).data(), sys_.n);
  for (int c = 0; c < 3; ++c)
    for (int x = 0; x < 3; ++x) {
      double sum = 0;
      // Shifting all atoms by t along x turns X into X + t S and leaves Y and Z as they are, hence
      // tr(D S) for c == x and zero otherwise.
      for (int a = 0; a < sys_.N; ++a) sum += P[c * N3 + 3 * a + x];
      EXPECT_NEAR(sum, c == x ? electrons : 0.0, 1e-11) << c << x;
    }
}

TEST_F(OneElectronGradients, DipoleGradientMatchesDifferences) {
  // A separate random matrix for each dipole component, stored in the order x, y, z; equal ones
  // would hide an exchange of components.
  std::vector<double> P3;
  for (unsigned seed : {31u, 37u, 41u}) {
    const std::vector<double> P = random_packed(sys_.n, seed);
    P3.insert(P3.end(), P.begin(), P.end());
  }
  const int64_t np = sys_.np;
  const int N3 = 3 * sys_.N;
  // This driver adds to its output, unlike intd_dipole_derivatives above; the check removes the
  // -2.0.
  std::vector<double> G(N3, -2.0);
  intd_dipole_gradient(G.data(), P3.data(), sys_.bas, 0.0);
  for (int q = 0; q < N3; ++q) {
    const double d = difference(sys_.mol->xyz, q, [&] {
      const std::vector<double> M = dipole();
      double e = 0;
      for (int c = 0; c < 3; ++c) e += trace_product(P3.data() + c * np, M.data() + c * np, sys_.n);
      return e;
    });
    EXPECT_NEAR(G[q] + 2.0, d, 1e-7) << q;
  }
}

// One atom: no pair with i > j, so the gradient, derivative and Hessian
// drivers leave their outputs as they were (the derivative matrices zero);
// the dipole derivatives are tr(D S) on the diagonal entries.
TEST(OneElectronGradientsOneAtom, OnlyTheDipoleDerivativesAreNonZero) {
  System s;
  s.load({{8, 0.3, 0.2, -0.1}}, shipped_library("cc-pvdz.bas"));
  const std::vector<double> D = random_packed(s.n, 7);
  // The common start of 0.5 tells the three behaviours apart: kept by the gradient and Hessian,
  // replaced by zeros in M, replaced by the traces in P.
  std::vector<double> G(3, 0.5), H(6, 0.5), M(3 * s.np, 0.5), P(9, 0.5), S(s.np);
  intd_overlap_gradient(G.data(), D.data(), s.bas, 0.0);
  intd_kinetic_hessian(H.data(), D.data(), s.bas, 0.0);
  intd_kinetic_derivatives(M.data(), s.bas, 0, 1, 0.0);
  for (double v : G) EXPECT_EQ(v, 0.5);
  for (double v : H) EXPECT_EQ(v, 0.5);
  for (double v : M) EXPECT_EQ(v, 0.0);
  intd_dipole_derivatives(P.data(), D.data(), s.bas, 0.0);
  intd_overlap(S.data(), s.bas, 0.0);
  // With a single atom the sum over atoms is the atom's own term, so the sum rule fixes each of
  // the nine derivatives.
  const double t0 = trace_product(D.data(), S.data(), s.n);
  for (int c = 0; c < 3; ++c)
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(P[3 * c + x], c == x ? t0 : 0.0, 1e-13);
}

}  // namespace
}  // namespace kelvane
