// The three atomic partitions: weights summing to 1, points on nuclei, first
// and second derivatives against central differences, the far-out guard of
// the distance-decay partition, and the printed self-checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "grid/grid_partition.h"
#include "grid/grid_point_nuclear.h"
#include "grid/tests/grid_test_support.h"

namespace kelvane {
namespace {

using namespace grid_test;

// Four atoms without symmetry.
const std::vector<double> kAtoms = {0.0, 0.0, 0.0, 1.9, 0.3, -0.2, -0.7, 1.6, 0.4, 0.5, -0.9, 1.3};
const double kPoint[3] = {0.45, 0.35, 0.25};

// Central difference (step h) of a vector function of the coordinates.
std::vector<double> numeric_gradient(std::vector<double> x, const std::function<double(const double*)>& f,
                                     double h = 1e-5) {
  // The argument x is this function's own copy, so stepping it never changes the caller's
  // coordinates. With h = 1e-5 the truncation error is of order h^2 = 1e-10 and rounding adds
  // about 1e-16 / 1e-5 = 1e-11 for values near 1, which leaves room below the 1e-7 tolerances used
  // with it.
  std::vector<double> g(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double x0 = x[i];
    x[i] = x0 + h;
    const double p = f(x.data());
    x[i] = x0 - h;
    const double m = f(x.data());
    // The saved value is put back rather than stepping by h again, so no rounding is left in x[i]
    // while the next coordinate is differenced.
    x[i] = x0;
    g[i] = (p - m) / (2 * h);
  }
  return g;
}

TEST(FuzzyCells, WeightsSumToOneAndPointsOnNucleiBelongToTheirAtom) {
  basis_test::ensure_runtime();
  // All four settings of k must share the point fully among the atoms. The call for a single atom
  // is held to the same weights as the call that returns them all, within rounding and not bit for
  // bit.
  for (int32_t k : {0, 3, 4, -1}) {
    double w[4], sum = 0;
    grid_fuzzy_cell_weights(w, kPoint, kAtoms.data(), k, 4);
    for (int a = 0; a < 4; ++a) {
      sum += w[a];
      double one;
      grid_fuzzy_cell_weight(&one, kPoint, kAtoms.data(), k, a, 4);
      EXPECT_NEAR(one, w[a], 1e-15) << k;
    }
    EXPECT_NEAR(sum, 1.0, 1e-15) << k;
    double on[4];
    // The point passed is the address of atom 1's own coordinates, so its distance to that nucleus
    // is exactly zero. That is why the weight is compared with 1.0 exactly.
    grid_fuzzy_cell_weights(on, &kAtoms[3], kAtoms.data(), k, 4);
    EXPECT_EQ(on[1], 1.0) << k;
  }
  // One atom: w = 1, zero derivatives; n <= 0 writes nothing.
  double w = 0, g[3] = {1, 1, 1}, pg[3], H[6];
  // g starts at 1, so the zeros found below must have been written by the call. With one atom
  // there is no pair to divide the point between, and the weight has nothing to depend on.
  grid_fuzzy_cell_weight_gradient(&w, pg, g, kPoint, kAtoms.data(), 4, 0, 1);
  EXPECT_EQ(w, 1.0);
  for (double v : g) EXPECT_EQ(v, 0.0);
  grid_fuzzy_cell_weight_hessian(&w, g, H, kPoint, kAtoms.data(), 4, 0, 1);
  EXPECT_EQ(w, 1.0);
  for (double v : H) EXPECT_EQ(v, 0.0);
  double untouched = 7;
  grid_fuzzy_cell_weights(&untouched, kPoint, kAtoms.data(), 4, 0);
  EXPECT_EQ(untouched, 7);
  // k = 0 is the plain linear step.
  double s;
  grid_cell_function(&s, kPoint, &kAtoms[0], &kAtoms[3], 0);
  // Reference value from the two distances: r_A = 0.6225, r_B = 1.5191 and R_AB = 1.9339 give mu =
  // (r_A - r_B) / R_AB = -0.4636, hence s = 0.5 - 0.5 mu = 0.7318. It is above one half because
  // the point lies closer to A.
  const double mu = (std::hypot(kPoint[0], kPoint[1], kPoint[2]) -
                     std::hypot(kPoint[0] - 1.9, kPoint[1] - 0.3, kPoint[2] + 0.2)) /
                    std::hypot(1.9, 0.3, -0.2);
  EXPECT_NEAR(s, 0.5 - 0.5 * mu, 1e-15);
}

TEST(FuzzyCells, DerivativesAgreeWithCentralDifferences) {
  basis_test::ensure_runtime();
  // Each k is tried with two own atoms: atom 0, which is nearest to kPoint, and atom 2, which is
  // the farthest, so both a large and a small weight are differentiated.
  for (int32_t k : {4, -1})
    for (int32_t own : {0, 2}) {
      const int n = 4;
      double w, pg[3];
      // The gradient has 3 x 4 = 12 entries, and H holds the lower triangle of a 12 x 12 matrix
      // packed by rows, 12 * 13 / 2 = 78 entries.
      std::vector<double> g(12), gh(12), H(78);
      grid_fuzzy_cell_weight_gradient(&w, pg, g.data(), kPoint, kAtoms.data(), k, own, n);
      // Only the atoms move here and kPoint stays where it is, even when the own atom is
      // displaced. The entries of g for the own atom are therefore derivatives with the point held
      // fixed.
      const auto weight = [&](const double* x) {
        double v;
        grid_fuzzy_cell_weight(&v, kPoint, x, k, own, n);
        return v;
      };
      const std::vector<double> num = numeric_gradient(kAtoms, weight);
      for (int i = 0; i < 12; ++i) EXPECT_NEAR(g[i], num[i], 1e-7) << k << " " << i;
      // Moving the point and all atoms together cannot change a weight, so the derivative by the
      // point is minus the sum of the derivatives by the four atoms, component by component.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(pg[c], -(g[c] + g[3 + c] + g[6 + c] + g[9 + c]), 1e-15);
      double wh;
      grid_fuzzy_cell_weight_hessian(&wh, gh.data(), H.data(), kPoint, kAtoms.data(), k, own, n);
      EXPECT_NEAR(wh, w, 1e-15);
      for (int i = 0; i < 12; ++i) EXPECT_NEAR(gh[i], g[i], 1e-12);
      // One pass checks one line of the Hessian: gradient component j is differenced by all 12
      // coordinates. Since both triangles are visited, each off-diagonal packed entry is compared
      // twice, once from each of its two gradient components.
      for (int j = 0; j < 12; ++j) {
        const auto column = [&](const double* x) {
          double v;
          std::vector<double> gg(12);
          grid_fuzzy_cell_weight_gradient_plain(&v, gg.data(), kPoint, x, k, own, n);
          return gg[j];
        };
        const std::vector<double> row = numeric_gradient(kAtoms, column);
        for (int i = 0; i < 12; ++i) {
          // The larger index selects the packed row, so (i, j) and (j, i) read the same entry: i =
          // 2, j = 5 gives 5 * 6 / 2 + 2 = 17.
          const double h = i >= j ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i];
          EXPECT_NEAR(h, row[i], 1e-7) << k << " " << i << " " << j;
        }
      }
    }
}

TEST(FuzzyCells, CellFunctionDerivativesAndSelfChecks) {
  basis_test::ensure_runtime();
  const double* A = &kAtoms[3];
  const double* B = &kAtoms[6];
  double s, dA[3], dB[3], AA[6], AB[9], BB[6], s1, a1[3], b1[3];
  grid_cell_function_d2(&s, dA, dB, AA, AB, BB, kPoint, A, B, 3);
  grid_cell_function_d1(&s1, a1, b1, kPoint, A, B, 3);
  // Asking for second derivatives must leave the value itself identical to the bit, while the
  // first derivatives may differ by rounding.
  EXPECT_EQ(s, s1);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(dA[c], a1[c], 1e-15);
  // Second derivatives against differences of the first.
  std::vector<double> ab(A, A + 3);
  // A and B become one vector of six coordinates, 0 to 2 for A and 3 to 5 for B, so that
  // numeric_gradient can step both atoms. The lambda below splits them again with x and x + 3.
  ab.insert(ab.end(), B, B + 3);
  for (int j = 0; j < 6; ++j) {
    const auto first = [&](const double* x) {
      double v, ga[3], gb[3];
      grid_cell_function_d1(&v, ga, gb, kPoint, x, x + 3, 3);
      return j < 3 ? ga[j] : gb[j - 3];
    };
    const std::vector<double> num = numeric_gradient(ab, first);
    for (int i = 0; i < 6; ++i) {
      double h;
      // The 6 x 6 matrix is spread over three arrays. AA and BB are packed lower triangles of 3 x
      // 3 blocks: i = 5, j = 4 reads BB[2 * 3 / 2 + 1] = BB[4]. AB is a full block with the
      // component of B as row and that of A as column: i = 5, j = 1 reads AB[3 * 2 + 1] = AB[7],
      // and so does i = 1, j = 5.
      if (i < 3 && j < 3) h = AA[i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i];
      else if (i >= 3 && j >= 3) h = BB[i >= j ? (i - 3) * (i - 2) / 2 + j - 3 : (j - 3) * (j - 2) / 2 + i - 3];
      else if (i >= 3) h = AB[3 * (i - 3) + j];
      else h = AB[3 * (j - 3) + i];
      EXPECT_NEAR(h, num[i], 1e-7) << i << " " << j;
    }
  }
  // The printed checks: their documented lines with small differences.
  testing::internal::CaptureStdout();
  grid_check_fuzzy_cell_gradient(kPoint, kAtoms.data(), 4, 1, 4);
  std::string out = testing::internal::GetCapturedStdout();
  double largest = -1, worst = -1;
  // Both numbers must be read before they can be judged. The start values of -1 are no valid
  // result, since the largest gradient entry has to be positive.
  ASSERT_EQ(std::sscanf(out.c_str(), "g=%lf (%lf)", &largest, &worst), 2) << out;
  EXPECT_GT(largest, 0.0);
  EXPECT_LT(worst, 1e-5);
  testing::internal::CaptureStdout();
  grid_check_fuzzy_cell_hessian(kPoint, kAtoms.data(), 4, 1, 4);
  out = testing::internal::GetCapturedStdout();
  // rfind with start position 0 can match only at the beginning, so this tests that the output
  // starts with the given text.
  EXPECT_EQ(out.rfind("f=", 0), 0u) << out;
  EXPECT_NE(out.find("\ng:"), std::string::npos);
  EXPECT_NE(out.find("\nH:"), std::string::npos);
  // Coordinates are numbered from 1 in the printout, so for four atoms entry 12 is the last one
  // and its presence shows that the listing reached the end.
  EXPECT_NE(out.find("g(12)="), std::string::npos);
  testing::internal::CaptureStdout();
  grid_check_cell_function_d1(kPoint, A, B, 4);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("g:", 0), 0u);
  EXPECT_NE(out.find("\nd:"), std::string::npos);
  testing::internal::CaptureStdout();
  grid_check_cell_function_d2(kPoint, A, B, 4);
  out = testing::internal::GetCapturedStdout();
  const size_t at = out.find("dg: max=");
  ASSERT_NE(at, std::string::npos) << out;
  // The label "dg: max=" is 8 characters long, so the number starts at at + 8. The assertion
  // before it is needed because npos + 8 would not be a position in the text.
  EXPECT_LT(std::atof(out.c_str() + at + 8), 1e-6);
  const size_t hat = out.find("dh: max=");
  ASSERT_NE(hat, std::string::npos);
  EXPECT_LT(std::atof(out.c_str() + hat + 8), 1e-6);
}

// Distance decay over a list of three of the four atoms.
const int32_t kList[3] = {0, 1, 3};
// Four values against three list entries; the largest, 9.0, sits at index 2, the one atom that
// kList leaves out.
const double kScales[4] = {0.05, 0.3, 9.0, 0.12};

TEST(DecayPartition, WeightsSumToOneAndNuclei) {
  basis_test::ensure_runtime();
  double sum = 0;
  for (int32_t own = 0; own < 3; ++own) {
    // The weight argument is both input and output: the partition weight is multiplied into what
    // is already there. Starting from 1 yields the bare weight, and leaving w unset would spoil
    // the result.
    double w = 1.0;
    grid_decay_partition_weight(&w, nullptr, nullptr, kScales, kPoint, kAtoms.data(), kList, own, 3, 0);
    sum += w;
  }
  EXPECT_NEAR(sum, 1.0, 1e-15);
  // On the own nucleus: unchanged, zero derivatives; on another listed one: 0.
  std::vector<double> g(9, 5.0), H(81, 5.0);
  double w = 0.7;
  const double near[3] = {1.9, 0.3, -0.2 + std::ldexp(1.0, -20)};  // exactly 2^-20 away counts as on it
  // own is a position in the list, not an atom number, although here position 1 happens to be atom
  // 1. The incoming 0.7 has to survive exactly, and the arrays filled with 5 have to be
  // overwritten with zeros.
  grid_decay_partition_weight(&w, g.data(), H.data(), kScales, near, kAtoms.data(), kList, 1, 3, 2);
  EXPECT_EQ(w, 0.7);
  for (double v : g) EXPECT_EQ(v, 0.0);
  for (double v : H) EXPECT_EQ(v, 0.0);
  // The same nucleus seen from list position 0: the point now belongs entirely to another listed
  // atom, so the factor is exactly zero. Order 1 asks for no second derivatives, and H is passed
  // as null.
  grid_decay_partition_weight(&w, g.data(), nullptr, kScales, &kAtoms[3], kAtoms.data(), kList, 0, 3, 1);
  EXPECT_EQ(w, 0.0);
  // One listed atom: weight unchanged.
  w = 0.3;
  grid_decay_partition_weight(&w, nullptr, nullptr, kScales, kPoint, kAtoms.data(), kList, 0, 1, 0);
  EXPECT_EQ(w, 0.3);
  // Scales.
  double t[2] = {0.5, 2.0};
  // Output and input are the same array, so the scales are converted in place. For 0.5 the divisor
  // is 6.2 + 0.1327 * 18.4207 = 8.6449, which gives 0.05784.
  grid_decay_partition_scales(t, t, 1e-8, 2);
  EXPECT_NEAR(t[0], 0.5 / (6.2 - 0.13272794376178462 * std::log(1e-8)), 1e-16);
}

TEST(DecayPartition, FarOutEveryTermStillCounts) {
  basis_test::ensure_runtime();
  // t r^2 far above 1024 for every atom: exp(1024^2 - x^2) underflows for
  // all, yet the weights are finite, sum to 1 and follow the ratio of the
  // unscaled terms.
  const double far[3] = {60.0, -20.0, 35.0};
  const double t[4] = {1.0, 1.0, 1.0, 1.0};
  double sum = 0, w[3];
  for (int32_t own = 0; own < 3; ++own) {
    w[own] = 1.0;
    // Order 2 is requested although only the weights are compared with a reference, so that the
    // derivatives are also shown to stay finite this far out.
    std::vector<double> g(9), H(81);
    grid_decay_partition_weight(&w[own], g.data(), H.data(), t, far, kAtoms.data(), kList, own, 3, 2);
    ASSERT_TRUE(std::isfinite(w[own]));
    for (double v : g) ASSERT_TRUE(std::isfinite(v));
    for (double v : H) ASSERT_TRUE(std::isfinite(v));
    sum += w[own];
  }
  EXPECT_NEAR(sum, 1.0, 1e-15);
  // log B_A = -x_A^2 - 4 ln(r_A^2): the nearest atom takes (nearly) all.
  double logB[3], top = -HUGE_VAL;
  // The reference works with logarithms and never forms the tiny terms themselves. The squared
  // distances are 5225, 5026.74 and 5040.75, so atom 1 is nearest; the exponent of the next atom
  // lies about 141045 lower, and the expected weights come out as 0, 1 and 0.
  for (int i = 0; i < 3; ++i) {
    const double* R = &kAtoms[3 * kList[i]];
    const double q = std::pow(far[0] - R[0], 2) + std::pow(far[1] - R[1], 2) + std::pow(far[2] - R[2], 2);
    logB[i] = -q * q - 4 * std::log(q);
    top = std::max(top, logB[i]);
  }
  double Z = 0;
  // With the largest logarithm subtracted, the exponents are at most zero and one of them is
  // exactly zero. Nothing overflows, and Z is at least 1, so the division below is well defined.
  for (double l : logB) Z += std::exp(l - top);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[i], std::exp(logB[i] - top) / Z, 1e-12);
}

TEST(DecayPartition, WeightAloneAgreesWithTheWeightOfTheGradientOverManyAtoms) {
  basis_test::ensure_runtime();
  // 70 atoms (more than one batch of exponentials) on a bent chain with
  // mixed scales; the weight alone (batched exponentials in the default
  // arithmetic) against the weight the gradient call returns, and the
  // partition of unity, at points near an atom, between atoms and far out.
  constexpr int32_t n = 70;
  std::vector<double> xyz(3 * n), t(n);
  std::vector<int32_t> list(n);
  for (int32_t a = 0; a < n; ++a) {
    xyz[3 * a] = 1.4 * a;
    xyz[3 * a + 1] = 0.8 * std::sin(0.7 * a);
    xyz[3 * a + 2] = 0.3 * (a % 3);
    t[a] = a % 2 ? 0.08 : 0.5;
    list[a] = a;
  }
  const double points[4][3] = {{7.05, 0.2, 0.1}, {48.3, -0.6, 0.4}, {97.0, 3.0, -2.0}, {20.0, 9.0, 4.0}};
  for (const auto& P : points) {
    double sum = 0.0;
    for (int32_t own = 0; own < n; ++own) {
      // Starting from 0.75 instead of 1 also checks that both calls carry the incoming factor
      // along. The 70 weights must then add up to 0.75.
      double w0 = 0.75, w1 = 0.75;
      std::vector<double> g(3 * n);
      grid_decay_partition_weight(&w0, nullptr, nullptr, t.data(), P, xyz.data(), list.data(), own, n, 0);
      grid_decay_partition_weight(&w1, g.data(), nullptr, t.data(), P, xyz.data(), list.data(), own, n, 1);
      // The tolerance is relative, 4e-16 of the weight, because weights along the chain span many
      // orders of magnitude and a fixed bound would hide errors in the small ones. The added
      // 1e-300 admits differences among values that are practically zero.
      ASSERT_NEAR(w0, w1, 4e-16 * w1 + 1e-300) << "own " << own << " point " << P[0];
      sum += w0;
    }
    EXPECT_NEAR(sum, 0.75, 1e-15) << "point " << P[0];
  }
}

TEST(DecayPartition, DerivativesAgreeWithCentralDifferencesAndSelfCheck) {
  basis_test::ensure_runtime();
  const int32_t own = 1;
  std::vector<double> g(9), H(81, 0.0);
  double w = 1.0;
  grid_decay_partition_weight(&w, g.data(), H.data(), kScales, kPoint, kAtoms.data(), kList, own, 3, 2);
  double wg = 1.0;
  std::vector<double> g1(9);
  grid_decay_partition_gradient(&wg, g1.data(), kScales, kPoint, kAtoms.data(), kList, own, 3);
  // The call for the gradient must return the same weight, bit for bit, as the call of order 2.
  EXPECT_EQ(w, wg);
  const auto weight = [&](const double* x) {
    double v = 1.0;
    grid_decay_partition_weight(&v, nullptr, nullptr, kScales, kPoint, x, kList, own, 3, 0);
    return v;
  };
  const std::vector<double> num = numeric_gradient(kAtoms, weight);
  for (int k = 0; k < 3; ++k) {
    // The entries of the own atom are left out here and compared further down, after
    // grid_set_own_atom_gradient has filled them. For the others, g is indexed by list position
    // and num by atom: position 2 is atom 3, so its x entry is num[9].
    if (k == own) continue;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(g[3 * k + c], num[3 * kList[k] + c], 1e-7);
  }
  // Hessian rows of the non-own atoms against differences of the gradient.
  for (int j = 0; j < 9; ++j) {
    if (j / 3 == own) continue;
    const auto entry = [&](const double* x) {
      double v = 1.0;
      std::vector<double> gg(9);
      grid_decay_partition_gradient(&v, gg.data(), kScales, kPoint, x, kList, own, 3);
      return gg[j];
    };
    const std::vector<double> row = numeric_gradient(kAtoms, entry);
    for (int i = 0; i < 9; ++i) {
      if (i / 3 == own) continue;
      // Unlike the packed Hessian of the fuzzy cells, H is a 9 x 9 array with rows of 9, of which
      // only the lower triangle is read at this stage.
      const int hi = std::max(i, j), lo = std::min(i, j);
      EXPECT_NEAR(H[hi * 9 + lo], row[3 * kList[i / 3] + i % 3], 1e-7) << i << " " << j;
    }
  }
  // Own-atom completion: the point moves with its atom, so the own entries
  // become the derivative with the point carried along, and every row of the
  // completed Hessian sums to zero.
  std::vector<double> gc(g), Hc(H);
  grid_set_own_atom_gradient(gc.data(), 1, own, 3);
  grid_set_own_atom_hessian(Hc.data(), 1, own, 3);
  for (int c = 0; c < 3; ++c) {
    const double h = 1e-5;
    std::vector<double> xp(kAtoms), xm(kAtoms);
    double pp[3] = {kPoint[0], kPoint[1], kPoint[2]}, pm[3] = {kPoint[0], kPoint[1], kPoint[2]};
    // The own atom and the point are shifted by the same amount. This total derivative differs
    // from that of the loops above, which keep the point fixed.
    xp[3 * kList[own] + c] += h;
    xm[3 * kList[own] + c] -= h;
    pp[c] += h;
    pm[c] -= h;
    double wp = 1.0, wm = 1.0;
    grid_decay_partition_weight(&wp, nullptr, nullptr, kScales, pp, xp.data(), kList, own, 3, 0);
    grid_decay_partition_weight(&wm, nullptr, nullptr, kScales, pm, xm.data(), kList, own, 3, 0);
    EXPECT_NEAR(gc[3 * own + c], (wp - wm) / (2 * h), 1e-7);
  }
  // A common shift of all three atoms, with the point carried along, leaves the weight unchanged.
  // Whole rows are summed, so the completion must have filled the upper triangle as well as the
  // own atom's rows.
  for (int i = 0; i < 9; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(Hc[i * 9 + c] + Hc[i * 9 + 3 + c] + Hc[i * 9 + 6 + c], 0.0, 1e-12);
  testing::internal::CaptureStdout();
  grid_check_decay_partition(kScales, kPoint, kAtoms.data(), kList, own, 3);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("w=", 0), 0u) << out;
  EXPECT_EQ(out.find("g( 4)="), std::string::npos);  // the own atom's coordinates are skipped
  // Numbering starts at 1, so 7 is the x coordinate of list position 2, which is g[6] in the
  // array.
  const size_t at = out.find("g( 7)=");
  ASSERT_NE(at, std::string::npos) << out;
  double analytic, difference;
  ASSERT_EQ(std::sscanf(out.c_str() + at, "g( 7)=%lf (%lf)", &analytic, &difference), 2);
  EXPECT_NEAR(analytic, g[6], 1e-9);
  EXPECT_LT(std::fabs(difference), 1e-7);
}

// Atomic-density partition over a basis with made-up atomic solutions.
class DensityPartition : public GeneralBasisTest {
 protected:
  void SetUp() override {
    GeneralBasisTest::SetUp();
    for (int32_t a = 0; a < sys.N; ++a) {
      AtomBasis* b = sys.bas->blocks[a];
      // Each atom gets its own seed, so that no two atoms share coefficients. The vector set below
      // is 2.0, 1.5, 1.0 and then zero: only the first three entries contribute. gtest runs this
      // before every test of the fixture, so a test may alter the blocks.
      const std::vector<double> c = random_numbers(static_cast<size_t>(b->nfunc) * b->nfunc, 11 + a);
      for (int32_t k = 0; k < b->nfunc * b->nfunc; ++k) b->atomic_matrix[k] = c[k];
      for (int32_t k = 0; k < b->nfunc; ++k) b->atomic_vector2[k] = k < 3 ? 2.0 - 0.5 * k : 0.0;
    }
  }
  // Weight of the own atom (list position) with derivatives, basis values
  // at the point with the current coordinates.
  double weight(int32_t own, std::vector<double>* g, std::vector<double>* H, int order) {
    // The basis values are computed anew on every call. The difference quotients move the atoms
    // between calls, and values kept from an earlier geometry would make the numerical derivatives
    // wrong.
    const PointValues v = values_at(sys.bas, kPoint, list, 2);
    double w = 1.0;
    if (order == 0)
      grid_density_partition_weight(&w, sys.bas->blocks, v.v.data(), list.data(), v.offsets.data(), v.index.data(),
                                    sys.bas->atom_function_offset, 10, own, sys.N);
    else if (order == 1)
      grid_density_partition_gradient(&w, g->data(), sys.bas->blocks, v.v.data(), list.data(), v.offsets.data(),
                                      v.index.data(), sys.bas->atom_function_offset, 10, own, sys.N);
    else
      grid_density_partition_hessian(&w, g->data(), H->data(), sys.bas->blocks, v.v.data(), list.data(),
                                     v.offsets.data(), v.index.data(), sys.bas->atom_function_offset, 10, own, sys.N);
    return w;
  }
};

TEST_F(DensityPartition, SumsToOneAndDerivativesAgree) {
  double sum = 0;
  for (int32_t own = 0; own < sys.N; ++own) sum += weight(own, nullptr, nullptr, 0);
  EXPECT_NEAR(sum, 1.0, 1e-15);
  const int32_t own = 1;
  std::vector<double> g(9), H(81), g1(9);
  const double w2 = weight(own, &g, &H, 2), w1 = weight(own, &g1, nullptr, 1), w0 = weight(own, nullptr, nullptr, 0);
  // The three entry points for orders 0, 1 and 2 must agree on the weight to the bit, so a caller
  // can change the order without changing the energy weights.
  EXPECT_EQ(w1, w0);
  EXPECT_EQ(w2, w0);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(g[i], g1[i], 1e-15);
  const std::vector<double> x0(sys.bas->xyz, sys.bas->xyz + 9);
  // The step goes through the coordinates of the basis itself, because weight takes none as
  // argument; at_coordinates turns the parameterless lambda into the function of coordinates that
  // numeric_gradient expects.
  const std::vector<double> num = numeric_gradient(x0, at_coordinates([&] { return weight(own, nullptr, nullptr, 0); }));
  for (int i = 0; i < 9; ++i) {
    if (i / 3 != own) {
      EXPECT_NEAR(g[i], num[i], 1e-7) << i;
    }
  }
  for (int j = 0; j < 9; ++j) {
    if (j / 3 == own) continue;
    const std::vector<double> row = numeric_gradient(x0, at_coordinates([&] {
      std::vector<double> gg(9);
      weight(own, &gg, nullptr, 1);
      return gg[j];
    }));
    for (int i = 0; i < 9; ++i) {
      if (i / 3 == own) continue;
      EXPECT_NEAR(H[std::max(i, j) * 9 + std::min(i, j)], row[i], 1e-7) << i << " " << j;
    }
  }
  // An atom without occupied orbitals still counts with (1e-12)^(4/3).
  for (int32_t k = 0; k < sys.bas->blocks[2]->nfunc; ++k) sys.bas->blocks[2]->atomic_vector2[k] = 0.0;
  // The floor density raised to 4/3 is 1e-16, small against the other atoms but not zero, hence
  // the two bounds. This comes last because the change to the block stays in force for the rest of
  // the test.
  const double w_empty = weight(2, nullptr, nullptr, 0);
  EXPECT_GT(w_empty, 0.0);
  EXPECT_LT(w_empty, 1e-10);
}

TEST_F(DensityPartition, FittedSumsToOneAndDerivativesAgree) {
  // Fitted atomic densities: positive s coefficients, small others.
  std::vector<double> fit = random_numbers(sys.bas->nfunc, 21);
  for (int32_t a = 0; a < sys.N; ++a) {
    const AtomBasis* b = sys.bas->blocks[a];
    for (int32_t s = 0; s < b->nshell; ++s)
      for (int32_t m = 0; m <= 2 * b->shell_l[s]; ++m) {
        // The coefficient of component m sits at the offset of the atom, plus that of the shell
        // within the atom, plus m. A reference is taken so that the next line changes fit itself.
        double& c = fit[sys.bas->atom_function_offset[a] + b->shell_offset[s] + m];
        c = b->shell_l[s] == 0 ? 0.6 + c : 0.1 * c;
      }
  }
  // Null pointers for g and H are passed on as null when the order does not need them. fit is
  // captured by reference, so changing its contents later changes what this lambda evaluates.
  const auto fitted = [&](int32_t own, std::vector<double>* g, std::vector<double>* H, int order) {
    const PointValues v = values_at(sys.bas, kPoint, list, 2);
    double w = 1.0;
    grid_density_partition_fitted(&w, g ? g->data() : nullptr, H ? H->data() : nullptr, fit.data(), v.v.data(),
                                  v.index.data(), v.offsets.data(), own, 10, sys.N, order);
    return w;
  };
  double sum = 0;
  for (int32_t own = 0; own < sys.N; ++own) sum += fitted(own, nullptr, nullptr, 0);
  EXPECT_NEAR(sum, 1.0, 1e-15);
  const int32_t own = 0;
  std::vector<double> g(9), H(81);
  const double w = fitted(own, &g, &H, 2);
  EXPECT_EQ(w, fitted(own, nullptr, nullptr, 0));
  const std::vector<double> x0(sys.bas->xyz, sys.bas->xyz + 9);
  const std::vector<double> num = numeric_gradient(x0, at_coordinates([&] { return fitted(own, nullptr, nullptr, 0); }));
  // The own atom is 0, so its coordinates 0 to 2 are skipped and the comparison starts at 3, as do
  // both loops over the Hessian.
  for (int i = 3; i < 9; ++i) EXPECT_NEAR(g[i], num[i], 1e-7) << i;
  for (int j = 3; j < 9; ++j) {
    const std::vector<double> row = numeric_gradient(x0, at_coordinates([&] {
      std::vector<double> gg(9);
      fitted(own, &gg, nullptr, 1);
      return gg[j];
    }));
    for (int i = 3; i < 9; ++i) EXPECT_NEAR(H[std::max(i, j) * 9 + std::min(i, j)], row[i], 1e-7) << i << " " << j;
  }
  // No fitted density anywhere: every atom counts with the floor and zero
  // derivatives, so Z stays positive and the atoms share the point equally.
  fit.assign(fit.size(), 0.0);
  std::vector<double> gz(9, 3.0);
  // With equal floors the three atoms get one third each. gz starts at 3, so the zeros show that
  // the derivatives are written even where there is no density at all.
  const double wz = fitted(1, &gz, nullptr, 1);
  EXPECT_NEAR(wz, 1.0 / 3.0, 1e-15);
  for (double v : gz) EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace kelvane
