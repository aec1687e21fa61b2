// Closed-form superposition and matching of structures under rotation,
// translation, permutation of equal-type atoms and inversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

#include "molecule/match.h"
#include "molecule/quaternion.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Coords = std::vector<double>;
using Types = std::vector<int32_t>;

void ensure_pool_match() {
  int64_t free_bytes = -1;
  mem_hook(&free_bytes, 0, 'm');
  if (free_bytes < (int64_t{1} << 20)) mem_hook(nullptr, int64_t{1} << 24, 0);
}

// A structure without any symmetry: 7 atoms of three types, no two at the
// same distance from the centroid.
const Coords kChiral = {0.00, 0.00, 0.00,  1.45, 0.10, -0.20, -0.55, 1.62, 0.31,
                        -0.40, -0.70, 1.38, -1.20, -0.95, -0.85, 2.30, 1.15, 0.70,
                        0.35, 2.65, -1.10};
const Types kChiralTypes = {6, 6, 7, 8, 1, 1, 1};

// x' = x R for every point, then a shift.
Coords turned(const Coords& X, const double* q, const double* shift) {
  double R[9], qn[4], s = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (int k = 0; k < 4; ++k) qn[k] = q[k] / s;
  rig_quat_to_matrix(R, qn);
  Coords Y(X.size());
  for (size_t i = 0; i < X.size() / 3; ++i)
    for (int b = 0; b < 3; ++b)
      Y[3 * i + b] =
          X[3 * i] * R[b] + X[3 * i + 1] * R[3 + b] + X[3 * i + 2] * R[6 + b] + shift[b];
  return Y;
}

// Atom k of the result is atom order[k] of X.
template <class T>
std::vector<T> reordered(const std::vector<T>& X, const std::vector<int32_t>& order, int width) {
  std::vector<T> Y(X.size());
  for (size_t k = 0; k < order.size(); ++k)
    for (int c = 0; c < width; ++c) Y[width * k + c] = X[width * order[k] + c];
  return Y;
}

Coords mirrored(const Coords& X) {
  Coords Y = X;
  for (size_t i = 0; i < Y.size(); i += 3) Y[i] = -Y[i];
  return Y;
}

double match(int32_t* perm, const Coords& A, const Coords& B, const Types& ta, const Types& tb,
             int32_t mirror, double bound) {
  return rig_match_structures(perm, A.data(), B.data(), ta.data(), tb.data(),
                              static_cast<int32_t>(ta.size()), mirror, bound);
}

// ------------------------------------------------------------ superposition
TEST(ClosedFormSuperposition, HalfTurnsAreFoundExactly) {
  const double shift[3] = {0.3, -1.1, 2.0};
  const double axes[][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, -2, 0.5, 0}};
  for (const auto& q : axes) {
    Coords Y = turned(kChiral, q, shift), X = kChiral;
    double value = -1.0;
    rig_superpose_closed_form(&value, nullptr, nullptr, X.data(), Y.data(), nullptr, 7, 0);
    EXPECT_NEAR(value, 0.0, 1e-20) << q[0] << q[1] << q[2];
    EXPECT_EQ(X, kChiral);  // apply 0 leaves X alone
  }
}

TEST(ClosedFormSuperposition, AgreesWithIterativeAndGradientIsEnvelope) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  const double q[4] = {0.2, -0.5, 0.4, 0.7}, shift[3] = {1.0, 0.5, -0.25};
  Coords Y = turned(kChiral, q, shift);
  for (double& y : Y) y += u(rng);
  const double w[7] = {1.0, 2.0, 0.5, 1.5, 1.0, 0.7, 1.2};
  Coords X = kChiral, dX(21), dY(21);
  double value, iterative;
  rig_superpose_closed_form(&value, dX.data(), dY.data(), X.data(), Y.data(), w, 7, 0);
  rig_superpose_iterative_value(&iterative, X.data(), Y.data(), w, 7);
  EXPECT_GT(value, 1e-2);
  EXPECT_NEAR(value, iterative, 1e-10 * value);

  // At the optimum rotation the coordinate gradients are those of the
  // minimum itself.
  const double h = 1e-5;
  for (int k = 0; k < 21; ++k)
    for (int which = 0; which < 2; ++which) {
      Coords& Z = which ? Y : X;
      double keep = Z[k], vp, vm;
      Z[k] = keep + h;
      rig_superpose_closed_form(&vp, nullptr, nullptr, X.data(), Y.data(), w, 7, 0);
      Z[k] = keep - h;
      rig_superpose_closed_form(&vm, nullptr, nullptr, X.data(), Y.data(), w, 7, 0);
      Z[k] = keep;
      EXPECT_NEAR((which ? dY : dX)[k], (vp - vm) / (2 * h), 1e-7) << which << " " << k;
    }

  // apply: X is turned onto Y, centred at the origin, the value unchanged.
  double applied;
  rig_superpose_closed_form(&applied, nullptr, nullptr, X.data(), Y.data(), w, 7, 1);
  EXPECT_NEAR(applied, value, 1e-12);
  const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double fixed;
  rig_superpose_fixed_terms(&fixed, nullptr, nullptr, X.data(), Y.data(), w, I, 7);
  EXPECT_NEAR(fixed, value, 1e-12);
  double c[3] = {0, 0, 0}, W = 0;
  for (int i = 0; i < 7; ++i) {
    W += w[i];
    for (int a = 0; a < 3; ++a) c[a] += w[i] * X[3 * i + a];
  }
  for (double ca : c) EXPECT_NEAR(ca / W, 0.0, 1e-13);
}

TEST(ClosedFormSuperposition, CorrelationMatrixIsAboutCentroids) {
  const Coords X = {0, 0, 0, 2, 0, 0, 0, 4, 0}, Y = {1, 1, 1, 1, 1, 3, 1, 1, 1};
  const double w[3] = {1, 1, 2};
  double M[9];
  rig_correlation_matrix(M, Y.data(), X.data(), nullptr, 3);
  const double plain[9] = {0, 0, 8.0 / 3, 0, 0, -8.0 / 3, 0, 0, 0};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(M[k], plain[k], 1e-14) << k;
  rig_correlation_matrix(M, Y.data(), X.data(), w, 3);
  const double weighted[9] = {0, 0, 3, 0, 0, -4, 0, 0, 0};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(M[k], weighted[k], 1e-14) << k;
}

// ------------------------------------------------------------ matching
TEST(MatchStructures, TrivialSizes) {
  ensure_pool_match();
  int32_t perm[2] = {42, 43};
  EXPECT_EQ(rig_match_structures(perm, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.1), -1.0);
  EXPECT_EQ(perm[0], 42);
  const double a[3] = {1, 2, 3}, b[3] = {-5, 0, 7};
  const int32_t t[1] = {6};
  EXPECT_EQ(rig_match_structures(perm, a, b, t, t, 1, 0, 0.1), 0.0);
  EXPECT_EQ(perm[0], 0);
  EXPECT_EQ(perm[1], 43);
}

TEST(MatchStructures, TurnedShiftedReorderedCopyAndItsPermutation) {
  ensure_pool_match();
  const double q[4] = {0.3, -0.8, 0.1, 0.5}, shift[3] = {3.0, -2.0, 0.7};
  const std::vector<int32_t> order = {4, 2, 6, 0, 5, 3, 1};
  Coords B = reordered(turned(kChiral, q, shift), order, 3);
  Types tb = reordered(kChiralTypes, order, 1);
  for (double bound : {1e-6, 0.1, 100.0}) {
    std::vector<int32_t> perm(7, -1);
    double d = match(perm.data(), kChiral, B, kChiralTypes, tb, 0, bound);
    EXPECT_NEAR(d, 0.0, 1e-12) << bound;
    for (int32_t l = 0; l < 7; ++l) EXPECT_EQ(order[perm[l]], l) << bound;
  }
  // The same call with A and B exchanged maps back.
  std::vector<int32_t> back(7);
  EXPECT_NEAR(match(back.data(), B, kChiral, tb, kChiralTypes, 0, 0.01), 0.0, 1e-12);
  for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(back[k], order[k]);
}

TEST(MatchStructures, MirrorFlagFindsTheEnantiomer) {
  ensure_pool_match();
  const double q[4] = {-0.4, 0.2, 0.9, 0.3}, shift[3] = {0.0, 1.0, -4.0};
  const std::vector<int32_t> order = {1, 0, 3, 2, 6, 4, 5};
  Coords B = reordered(turned(mirrored(kChiral), q, shift), order, 3);
  Types tb = reordered(kChiralTypes, order, 1);
  const double bound = 0.05;
  double direct = match(nullptr, kChiral, B, kChiralTypes, tb, 0, bound);
  EXPECT_GT(direct, bound);
  std::vector<int32_t> perm(7);
  EXPECT_NEAR(match(perm.data(), kChiral, B, kChiralTypes, tb, 1, bound), 0.0, 1e-12);
  for (int32_t l = 0; l < 7; ++l) EXPECT_EQ(order[perm[l]], l);
  // Even without screening the direct comparison cannot reach zero.
  EXPECT_GT(match(nullptr, kChiral, B, kChiralTypes, tb, 0, 1e6), 0.1);
}

TEST(MatchStructures, TypesAreNeverPaired) {
  ensure_pool_match();
  // Same points, two atoms of different type exchanged: every correspondence
  // pairs only equal types, so the misfit stays large and perm respects types.
  Types tb = kChiralTypes;
  std::swap(tb[2], tb[3]);  // N and O swap places
  std::vector<int32_t> perm(7);
  double d = match(perm.data(), kChiral, kChiral, kChiralTypes, tb, 0, 1e6);
  EXPECT_GT(d, 0.1);
  for (int32_t l = 0; l < 7; ++l) EXPECT_EQ(kChiralTypes[l], tb[perm[l]]) << l;
  std::vector<int32_t> mperm(7);
  EXPECT_GT(match(mperm.data(), kChiral, kChiral, kChiralTypes, tb, 1, 1e6), 0.1);
  for (int32_t l = 0; l < 7; ++l) EXPECT_EQ(kChiralTypes[l], tb[mperm[l]]) << l;
}

TEST(MatchStructures, DifferentCompositionGivesMinusOne) {
  ensure_pool_match();
  Types tb = kChiralTypes;
  tb[6] = 9;  // one hydrogen of B becomes fluorine
  for (int32_t mirror = 0; mirror < 2; ++mirror)
    EXPECT_EQ(match(nullptr, kChiral, kChiral, kChiralTypes, tb, mirror, 0.01), -1.0);
}

TEST(MatchStructures, EveryFrameScreenedOutGivesSmallestMismatch) {
  ensure_pool_match();
  // B is A enlarged by 50 %: no atom of B lies within the bound of A's
  // largest centroid distance r1, so the result is min_i | |b_i| - r1 |.
  Coords A = kChiral, B = kChiral;
  double c[3] = {0, 0, 0};
  for (int i = 0; i < 7; ++i)
    for (int a = 0; a < 3; ++a) c[a] += A[3 * i + a] / 7;
  double r1 = 0, radii[7];
  for (int i = 0; i < 7; ++i) {
    double s = 0;
    for (int a = 0; a < 3; ++a) {
      double x = A[3 * i + a] - c[a];
      s += x * x;
      B[3 * i + a] = 1.5 * x;
    }
    radii[i] = 1.5 * std::sqrt(s);
    r1 = std::max(r1, std::sqrt(s));
  }
  double expect = 1e300;
  for (double r : radii) expect = std::min(expect, std::fabs(r - r1));
  std::vector<int32_t> perm(7, -1);
  double bound = 0.5 * expect;
  EXPECT_NEAR(match(perm.data(), A, B, kChiralTypes, kChiralTypes, 0, bound), expect, 1e-12);
  for (int32_t l = 0; l < 7; ++l) EXPECT_EQ(perm[l], l);  // nothing scored: identity
}

TEST(MatchStructures, BoundDecidesOnlyWhetherAMatchIsReported) {
  ensure_pool_match();
  // A turned copy with small displacements: a loose bound finds the true
  // correspondence and reports its misfit; a bound below that misfit gives a
  // result above the bound.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-0.02, 0.02);
  const double q[4] = {0.6, 0.1, -0.3, 0.7}, shift[3] = {-1.0, 0.0, 2.0};
  Coords B = turned(kChiral, q, shift);
  for (double& y : B) y += u(rng);
  Coords X = kChiral;
  double exact;
  rig_superpose_closed_form(&exact, nullptr, nullptr, X.data(), B.data(), nullptr, 7, 0);
  exact = std::sqrt(exact);
  ASSERT_GT(exact, 1e-3);
  std::vector<int32_t> perm(7);
  for (double bound : {0.2, 1.0, 1e3}) {
    EXPECT_NEAR(match(perm.data(), kChiral, B, kChiralTypes, kChiralTypes, 0, bound), exact,
                1e-12)
        << bound;
    for (int32_t l = 0; l < 7; ++l) EXPECT_EQ(perm[l], l);
  }
  for (double bound : {0.0, 1e-4, 0.5 * exact})
    EXPECT_GT(match(nullptr, kChiral, B, kChiralTypes, kChiralTypes, 0, bound), bound) << bound;
}

TEST(MatchStructures, LinearAndCentredStructures) {
  ensure_pool_match();
  struct Case {
    Coords A;
    Types types;
    std::vector<int32_t> order;
    bool turn;
    bool linear;
  };
  // Distorted methane with dyadic coordinates: the carbon is exactly at the
  // centroid, also in an untouched reordered copy.
  const Coords methane = {0, 0, 0, 1, 1.25, 1, -1, -1.25, 1.5, -1.25, 1, -1.25, 1.25, -1, -1.25};
  const Case cases[] = {
      // Collinear atoms: the second axes come from the fallback vectors.
      {{0, 0, -2.1, 0, 0, 0.3, 0, 0, 1.5, 0, 0, 2.9}, {1, 6, 6, 8}, {2, 0, 3, 1}, true, true},
      {{1, 1, 1, 2, 2, 2, -1.5, -1.5, -1.5, 3.2, 3.2, 3.2}, {1, 1, 6, 6}, {3, 1, 0, 2}, true,
       true},
      {methane, {6, 1, 1, 1, 1}, {3, 0, 4, 1, 2}, false, false},
      {methane, {6, 1, 1, 1, 1}, {3, 0, 4, 1, 2}, true, false},
  };
  const double q[4] = {0.1, 0.7, -0.6, 0.2}, shift[3] = {0.5, 0.5, -1.5};
  for (size_t c = 0; c < std::size(cases); ++c) {
    const Case& k = cases[c];
    const size_t n = k.types.size();
    Coords B = reordered(k.turn ? turned(k.A, q, shift) : k.A, k.order, 3);
    Types tb = reordered(k.types, k.order, 1);
    // A line equals its own inversion image (a half turn about a normal).
    for (int32_t mirror = 0; mirror < (k.linear ? 2 : 1); ++mirror) {
      std::vector<int32_t> perm(n, -1);
      EXPECT_NEAR(match(perm.data(), k.A, B, k.types, tb, mirror, 0.01), 0.0, 1e-10)
          << c << " " << mirror;
      for (size_t l = 0; l < n; ++l)
        EXPECT_EQ(k.order[perm[l]], static_cast<int32_t>(l)) << c << " " << mirror;
    }
  }
}

TEST(MatchStructures, CoincidentAtomsStillMatch) {
  ensure_pool_match();
  // Every atom at the same point: no first or second axis exists.
  const Coords A = {1, 2, 3, 1, 2, 3, 1, 2, 3}, B = {-4, 0, 1, -4, 0, 1, -4, 0, 1};
  const Types t = {1, 1, 1};
  EXPECT_EQ(match(nullptr, A, B, t, t, 0, 0.01), 0.0);
}

}  // namespace
}  // namespace kelvane
