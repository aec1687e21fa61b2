// Axial and azimuthal two-centre blocks and the parameter lists of shell-pair
// matrices: closed forms, inverses, turning about the axis, derivatives
// against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "integrals/angular/coupling.h"
#include "nddo/axial_blocks.h"
#include "nddo/tests/angular_test_util.h"

namespace kelvane {
namespace {

using namespace angular_test;

// Index 0 holds m = 0; for m > 0 the "+" component sits at 2m - 1 and the "-" component at 2m.
// Shell 2 thus has the indices 0 to 4, with m = 2 at 3 and 4.
int32_t nc(int32_t l) { return 2 * l + 1; }

// The generator is taken by reference and moves on, so successive calls give different values
// while a fixed seed keeps a run repeatable.
std::vector<double> random_values(int32_t n, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& x : v) x = u(rng);
  return v;
}

// Turns the components of shell l by the angle a (block layout, l1 fastest).
std::vector<double> turn_matrix(int32_t l, double a) {
  const int32_t n = nc(l);
  std::vector<double> R(static_cast<size_t>(n) * n, 0.0);  // R[new * n + old]
  // The m = 0 component does not change when turned about the axis.
  R[0] = 1.0;
  for (int32_t m = 1; m <= l; ++m) {
    // The two components of |m| mix by the angle m a: a quarter turn takes the m = 1 pair (1, 0)
    // to (0, 1), while the m = 2 pair (1, 0) goes to (-1, 0).
    const double c = std::cos(m * a), s = std::sin(m * a);
    const int32_t p = 2 * m - 1, q = 2 * m;
    R[p * n + p] = c;
    R[p * n + q] = -s;
    R[q * n + p] = s;
    R[q * n + q] = c;
  }
  return R;
}

TEST(NddoAxialBlocks, PerMagnitudeValuesAndTheirInverse) {
  ensure_pool();
  // l1 = 1, l2 = 2, values (a, b): (0,0) = -a, (1,1) = (2,2) = b.
  const double vals[2] = {0.75, -1.25};
  // The filler 9 shows up if the function fails to write one of the zeros of the 5 x 3 block.
  std::vector<double> B(15, 9.0);
  EXPECT_EQ(nddo_axial_coupling_matrix(B.data(), vals, 1, 2), 2);
  for (int32_t r = 0; r < 5; ++r)
    for (int32_t c = 0; c < 3; ++c) {
      // Rows belong to l2 and columns to l1. Rows 3 and 4 (m = 2) have no partner in shell 1 and
      // must be zero throughout.
      const double want = (r == 0 && c == 0) ? -0.75 : ((r == c && r > 0) ? -1.25 : 0.0);
      EXPECT_EQ(B[r * 3 + c], want) << r << " " << c;
    }
  double back[2];
  EXPECT_EQ(nddo_axial_coupling_values(back, B.data(), 1, 2), 2);
  EXPECT_EQ(back[0], 0.75);
  EXPECT_EQ(back[1], -1.25);
  // Partners that differ: the sign-corrected mean.
  B[1 * 3 + 1] = 1.0;
  // Here the two m = 1 elements disagree, and (1 + 3) / 2 = 2 with a plus sign for m = 1. For m =
  // 0 the sign would be minus, as in the block above.
  B[2 * 3 + 2] = 3.0;
  nddo_axial_coupling_values(back, B.data(), 1, 2);
  EXPECT_EQ(back[1], 2.0);
  EXPECT_EQ(nddo_axial_coupling_values(back, B.data(), -1, 2), 0);
  // Interaction form: f[m] values[m]; its inverse returns the values.
  std::mt19937 rng(1);
  for (int32_t l1 = 0; l1 <= 4; ++l1)
    for (int32_t l2 = 0; l2 <= 4; ++l2) {
      // Five values cover the largest case, l1 = l2 = 4 with |m| = 0 to 4; smaller pairs use the
      // first min(l1, l2) + 1 of them.
      const std::vector<double> v = random_values(5, rng);
      std::vector<double> M(static_cast<size_t>(nc(l1)) * nc(l2)), w(5);
      double f[7];
      ang_axial_coupling_row(f, l1, l2);
      EXPECT_EQ(nddo_axial_interaction_matrix(M.data(), v.data(), l1, l2), std::min(l1, l2) + 1);
      // Exact equality is possible because this element is one product of the same two factors.
      EXPECT_EQ(M[0], f[0] * v[0]);
      EXPECT_EQ(nddo_axial_interaction_values(w.data(), M.data(), l1, l2), std::min(l1, l2) + 1);
      // Multiplying by f[m] and undoing it may round, hence a relative tolerance; the small
      // constant serves values near zero.
      for (int32_t m = 0; m <= std::min(l1, l2); ++m) EXPECT_NEAR(w[m], v[m], 1e-14 * std::fabs(v[m]) + 1e-15);
    }
}

TEST(NddoAxialBlocks, MultipoleWeightsRoundTrip) {
  ensure_pool();
  std::mt19937 rng(2);
  // 49 x 49 is far more than the 7 x 7 elements of the largest block, l1 = l2 = 3. Blocks are
  // written from the start of B, so a smaller one leaves old data behind it.
  std::vector<double> B(49 * 49), w(8);
  // lmax below |l1 - l2|: nothing, zero block.
  const double one = 1.0;
  // For l1 = 1, l2 = 3 the lowest L is 2, so lmax = 1 admits none. The 3 x 7 = 21 elements must
  // still be cleared from 5 to 0.
  B.assign(B.size(), 5.0);
  EXPECT_EQ(nddo_axial_multipole_matrix(B.data(), &one, 1, 3, 1), 0);
  EXPECT_EQ(max_abs(std::vector<double>(B.begin(), B.begin() + 21)), 0.0);
  for (int32_t l1 = 0; l1 <= 3; ++l1)
    for (int32_t l2 = 0; l2 <= 3; ++l2)
      for (int32_t lmax = 0; lmax <= l1 + l2; ++lmax) {
        const std::vector<double> v = random_values(8, rng);
        const int32_t n = nddo_axial_multipole_matrix(B.data(), v.data(), l1, l2, lmax);
        // L runs from |l1 - l2| to l1 + l2 in steps of 2, cut at lmax. For l1 = 2, l2 = 3, lmax =
        // 4 this gives L = 1 and 3: (4 - 1) / 2 + 1 = 2 weights.
        const int32_t expect = lmax < std::abs(l1 - l2) ? 0 : (std::min(lmax, l1 + l2) - std::abs(l1 - l2)) / 2 + 1;
        // A wrong count ends the test here, since n bounds the loops over the weights below.
        ASSERT_EQ(n, expect);
        // Without a cut there are as many weights as |m| values, so both forms have the same
        // number of free parameters.
        if (lmax == l1 + l2) {
          EXPECT_EQ(n, std::min(l1, l2) + 1);
        }
        EXPECT_EQ(nddo_axial_multipole_weights(w.data(), B.data(), l1, l2, lmax), n);
        for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(w[k], v[k], 1e-13);
        // A multipole block is axial: the per-|m| form holds it.
        if (n > 0) {
          std::vector<double> a(8), C(B.size());
          // Going to per-|m| values and back loses nothing only if B has zeros off the |m|
          // diagonal and equal "+" and "-" elements; any other content would make C differ.
          nddo_axial_coupling_values(a.data(), B.data(), l1, l2);
          nddo_axial_coupling_matrix(C.data(), a.data(), l1, l2);
          for (int32_t i = 0; i < nc(l1) * nc(l2); ++i) EXPECT_NEAR(C[i], B[i], 1e-13);
        }
      }
}

TEST(NddoAzimuthalBlocks, CountsZerosAndTheAxis) {
  ensure_pool();
  std::mt19937 rng(3);
  // The largest pair, l1 = l2 = 3, takes 7 + 2 * 9 = 25 values, so 64 are enough.
  const std::vector<double> v = random_values(64, rng);
  std::vector<double> B(64);
  // A pair (j, k) of |m| values takes one parameter if j or k is 0 and two otherwise. For shells 2
  // and 2 that is 5 pairs with a zero and 4 without: 5 + 2 * 4 = 13.
  EXPECT_EQ(nddo_azimuthal_block(B.data(), v.data(), 0.3, 0.4, 0, 0), 1);
  EXPECT_EQ(nddo_azimuthal_block(B.data(), v.data(), 0.3, 0.4, 1, 1), 5);
  EXPECT_EQ(nddo_azimuthal_block(B.data(), v.data(), 0.3, 0.4, 2, 2), 13);
  EXPECT_EQ(nddo_azimuthal_block(B.data(), v.data(), 0.3, 0.4, 3, 1), 1 + 3 + 1 + 6);
  auto is_minus = [](int32_t c) { return c > 0 && c % 2 == 0; };
  for (int32_t l1 = 0; l1 <= 3; ++l1)
    for (int32_t l2 = 0; l2 <= 3; ++l2) {
      // y = 0: a "-" component against a "+" or m = 0 one gives 0.
      nddo_azimuthal_block(B.data(), v.data(), 0.7, 0.0, l1, l2);
      // Mirroring y reverses the sign of exactly the elements picked here, so on the x axis they
      // have to equal their own negative.
      for (int32_t c2 = 0; c2 < nc(l2); ++c2)
        for (int32_t c1 = 0; c1 < nc(l1); ++c1)
          if (is_minus(c1) != is_minus(c2)) {
            EXPECT_EQ(B[c2 * nc(l1) + c1], 0.0);
          }
      // (0, 0): only (0,0) and (+-k, +-k) with k = j, (-1)^(l1-k) times the
      // first value of the pair.
      nddo_azimuthal_block(B.data(), v.data(), 0.0, 0.0, l1, l2);
      // idx follows the order of the parameters: j of shell l2 outside, k of shell l1 inside. For
      // l1 = l2 = 1 the pairs (0,0), (0,1), (1,0) start at 0, 1, 2 and (1,1) takes 3 and 4; at the
      // origin both its diagonal elements use value 3.
      int32_t idx = 0;
      for (int32_t j = 0; j <= l2; ++j)
        for (int32_t k = 0; k <= l1; ++k) {
          const double s = (l1 - k) % 2 ? -1.0 : 1.0;
          if (j == k) {
            const int32_t p = k == 0 ? 0 : 2 * k - 1;
            EXPECT_NEAR(B[p * nc(l1) + p], s * v[idx], 1e-15);
            if (k > 0) {
              EXPECT_NEAR(B[(p + 1) * nc(l1) + p + 1], s * v[idx], 1e-15);
            }
          }
          idx += (j > 0 && k > 0) ? 2 : 1;
        }
      int32_t nonzero = 0;
      for (int32_t i = 0; i < nc(l1) * nc(l2); ++i) nonzero += B[i] != 0.0;
      // The loop above accounts for one element with k = 0 and two for each k > 0. With those set,
      // this bound leaves no room for another nonzero element: for l1 = 1, l2 = 3 it is 3.
      EXPECT_LE(nonzero, 2 * std::min(l1, l2) + 1);
    }
}

TEST(NddoAzimuthalBlocks, TurningThePointTurnsTheBlock) {
  ensure_pool();
  std::mt19937 rng(4);
  const std::vector<double> v = random_values(64, rng);
  const double x = 0.8, y = -0.35, a = 0.9;
  // The same turn as in turn_matrix, applied to the point; a different sense of rotation in one of
  // the two would break the comparison.
  const double xt = std::cos(a) * x - std::sin(a) * y, yt = std::sin(a) * x + std::cos(a) * y;
  for (int32_t l1 = 0; l1 <= 3; ++l1)
    for (int32_t l2 = 0; l2 <= 3; ++l2) {
      const int32_t n1 = nc(l1), n2 = nc(l2);
      std::vector<double> B(n1 * n2), Bt(n1 * n2), M(n1 * n2, 0.0);
      // The step of 7 gives exactly the two values -1 and 6. Since l1 + l2 is at most 6, the
      // multipole block is not cut.
      for (int32_t lmax = -1; lmax <= 6; lmax += 7) {
        // lmax -1: the plain azimuthal block; 6: the multipole block.
        if (lmax < 0) {
          nddo_azimuthal_block(B.data(), v.data(), x, y, l1, l2);
          nddo_azimuthal_block(Bt.data(), v.data(), xt, yt, l1, l2);
        } else {
          nddo_azimuthal_multipole_block(B.data(), v.data(), x, y, l1, l2, lmax);
          nddo_azimuthal_multipole_block(Bt.data(), v.data(), xt, yt, l1, l2, lmax);
        }
        // Both shells turn by the same angle, so the block is multiplied from the left for l2 and
        // from the right for l1.
        const std::vector<double> R1 = turn_matrix(l1, a), R2 = turn_matrix(l2, a);
        // (R2 B R1^T)(c2, c1) with B(c2, c1) at c2 n1 + c1.
        for (int32_t c2 = 0; c2 < n2; ++c2)
          for (int32_t c1 = 0; c1 < n1; ++c1) {
            double s = 0.0;
            for (int32_t d2 = 0; d2 < n2; ++d2)
              for (int32_t d1 = 0; d1 < n1; ++d1) s += R2[c2 * n2 + d2] * B[d2 * n1 + d1] * R1[c1 * n1 + d1];
            M[c2 * n1 + c1] = s;
          }
        EXPECT_LT(max_diff(M, Bt), 1e-13) << l1 << " " << l2 << " " << lmax;
        // Guards against a pass in which both blocks are merely zero.
        EXPECT_GT(max_abs(B), 1e-3);
      }
    }
}

TEST(NddoAzimuthalBlocks, DerivativesAgreeWithDifferences) {
  ensure_pool();
  std::mt19937 rng(5);
  const std::vector<double> v = random_values(64, rng);
  // The error of a central difference goes as h^2 = 1e-8 and rounding adds about 1e-16 / h =
  // 1e-12, so the tolerance of 1e-7 leaves room for the higher derivatives.
  const double x = 0.6, y = 0.45, h = 1e-4;
  for (int32_t l1 = 0; l1 <= 3; ++l1)
    for (int32_t l2 = 0; l2 <= 3; ++l2)
      for (int32_t multipole = 0; multipole < 2; ++multipole) {
        const size_t n = static_cast<size_t>(nc(l1)) * nc(l2);
        std::vector<double> gx(n), gy(n), hxx(n), hxy(n), hyy(n), p(n), m(n), px(n), py(n), mx(n), my(n);
        // lmax = 5 cuts just the pair l1 = l2 = 3, where L = 6 drops out; the other pairs keep
        // their full set.
        auto value = [&](double* out, double X, double Y) {
          return multipole ? nddo_azimuthal_multipole_block(out, v.data(), X, Y, l1, l2, 5)
                           : nddo_azimuthal_block(out, v.data(), X, Y, l1, l2);
        };
        auto grad = [&](double* dx, double* dy, double X, double Y) {
          return multipole ? nddo_azimuthal_multipole_gradient(dx, dy, v.data(), X, Y, l1, l2, 5)
                           : nddo_azimuthal_block_gradient(dx, dy, v.data(), X, Y, l1, l2);
        };
        const int32_t used = value(p.data(), x, y);
        // Value, gradient and Hessian must consume the same number of parameters, or they would
        // read v differently.
        EXPECT_EQ(grad(gx.data(), gy.data(), x, y), used);
        const int32_t hused = multipole
                                  ? nddo_azimuthal_multipole_hessian(hxx.data(), hxy.data(), hyy.data(), v.data(), x,
                                                                     y, l1, l2, 5)
                                  : nddo_azimuthal_block_hessian(hxx.data(), hxy.data(), hyy.data(), v.data(), x, y,
                                                                 l1, l2);
        EXPECT_EQ(hused, used);
        // From here on p and m are scratch for the displaced blocks; the undisplaced block was
        // needed for its count alone.
        value(p.data(), x + h, y);
        value(m.data(), x - h, y);
        for (size_t i = 0; i < n; ++i) EXPECT_NEAR((p[i] - m[i]) / (2 * h), gx[i], 1e-7);
        value(p.data(), x, y + h);
        value(m.data(), x, y - h);
        for (size_t i = 0; i < n; ++i) EXPECT_NEAR((p[i] - m[i]) / (2 * h), gy[i], 1e-7);
        // The x differences of the gradient give hxx and hxy. Second derivatives can be larger, so
        // the tolerance grows with them.
        grad(px.data(), py.data(), x + h, y);
        grad(mx.data(), my.data(), x - h, y);
        for (size_t i = 0; i < n; ++i) {
          EXPECT_NEAR((px[i] - mx[i]) / (2 * h), hxx[i], 1e-7 * (1 + std::fabs(hxx[i])));
          EXPECT_NEAR((py[i] - my[i]) / (2 * h), hxy[i], 1e-7 * (1 + std::fabs(hxy[i])));
        }
        // The y differences give hyy and hxy once more, which also tests that the mixed derivative
        // does not depend on the order.
        grad(px.data(), py.data(), x, y + h);
        grad(mx.data(), my.data(), x, y - h);
        for (size_t i = 0; i < n; ++i) {
          EXPECT_NEAR((px[i] - mx[i]) / (2 * h), hxy[i], 1e-7 * (1 + std::fabs(hxy[i])));
          EXPECT_NEAR((py[i] - my[i]) / (2 * h), hyy[i], 1e-7 * (1 + std::fabs(hyy[i])));
        }
      }
  // The printed self-check runs (output checked by eye only).
  testing::internal::CaptureStdout();
  nddo_check_azimuthal_derivatives(v.data(), x, y, 1, 2);
  const std::string out = testing::internal::GetCapturedStdout();
  // Finding this label shows that the check ran through to its yy part; the printed numbers are
  // not tested.
  EXPECT_NE(out.find("vyy: max="), std::string::npos);
}

TEST(NddoAzimuthalBlocks, MultipoleCountsAndAxisValues) {
  ensure_pool();
  std::mt19937 rng(6);
  const std::vector<double> v = random_values(64, rng);
  std::vector<double> B(49, 3.0);
  // (1, 2): L = 1, 3 -> 2 + 4 values; lmax 0 -> empty and zero.
  EXPECT_EQ(nddo_azimuthal_multipole_block(B.data(), v.data(), 0.2, 0.1, 1, 2, 6), 6);
  // An order L contributes L + 1 values, so shells 1 and 2 have 6 here against 8 for the plain
  // block. With lmax = 0 below |1 - 2| = 1, the 3 x 5 elements must be set to zero.
  EXPECT_EQ(nddo_azimuthal_multipole_block(B.data(), v.data(), 0.2, 0.1, 1, 2, 0), 0);
  EXPECT_EQ(max_abs(std::vector<double>(B.begin(), B.begin() + 15)), 0.0);
  // The inverse of the block at (x, 0).
  for (int32_t l1 = 0; l1 <= 3; ++l1)
    for (int32_t l2 = 0; l2 <= 3; ++l2) {
      std::vector<double> back(64);
      // The inverse takes x alone and assumes y = 0. x must not be 0 here, because at the origin
      // most elements vanish and their parameters could not be recovered.
      const int32_t n = nddo_azimuthal_block(B.data(), v.data(), 1.3, 0.0, l1, l2);
      EXPECT_EQ(nddo_azimuthal_block_values(back.data(), B.data(), 1.3, l1, l2), n);
      for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(back[i], v[i], 1e-13);
    }
}

TEST(NddoParameterLists, PackUnpackAndLabels) {
  ensure_pool();
  std::mt19937 rng(7);
  // lmax 1, 1, per-|m|, full: 1 + 1 + 1 + 2 parameters, labels 0, 1, 2, 3, 3.
  std::vector<double> V(16), W(16), params(64);
  std::vector<int32_t> labels(64, -1);
  const std::vector<double> v = random_values(128, rng);
  // The last two arguments choose the form: -1 takes per-|m| values instead of weights up to a
  // largest L, and 1 takes the full rectangle of shell pairs.
  EXPECT_EQ(nddo_unpack_two_centre_parameters(V.data(), v.data(), 1, 1, -1, 1), 5);
  EXPECT_EQ(nddo_pack_two_centre_parameters(params.data(), V.data(), labels.data(), 1, 1, -1, 1), 5);
  // A label is the number of the shell pair, repeated for each of its parameters; the pair (1,1)
  // has two, for |m| = 0 and 1.
  const int32_t want[5] = {0, 1, 2, 3, 3};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(labels[i], want[i]);
    EXPECT_NEAR(params[i], v[i], 1e-15);
  }
  // Triangular: (0,0), (0,1), (1,1); the (1,0) block is the mirror of (0,1).
  std::vector<double> S(16, 7.0);
  EXPECT_EQ(nddo_unpack_two_centre_parameters(S.data(), v.data(), 1, 1, -1, 0), 4);
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) EXPECT_EQ(S[r * 4 + c], S[c * 4 + r]);
  EXPECT_EQ(S[0 * 4 + 1], S[1 * 4 + 0]);
  // A zero matrix would pass the symmetry test, so one mirrored element must differ from zero.
  EXPECT_NE(S[1 * 4 + 0], 0.0);
  // Round trips over larger sets, both kinds, and packing in place.
  for (int32_t lmaxL = -1; lmaxL <= 4; ++lmaxL)
    for (int32_t full = 0; full < 2; ++full) {
      // The triangular form needs the same shells on both sides, so unequal limits, 3 and 2, are
      // used for the full form alone: 16 x 9 elements.
      const int32_t l1 = full ? 3 : 2, l2 = 2, n1 = (l1 + 1) * (l1 + 1), n2 = (l2 + 1) * (l2 + 1);
      std::vector<double> A(n1 * n2), B(n1 * n2), P(n1 * n2);
      const int32_t n = nddo_unpack_two_centre_parameters(A.data(), v.data(), l1, l2, lmaxL, full);
      EXPECT_EQ(nddo_pack_two_centre_parameters(P.data(), A.data(), nullptr, l1, l2, lmaxL, full), n);
      for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(P[i], v[i], 1e-13);
      nddo_unpack_two_centre_parameters(B.data(), P.data(), l1, l2, lmaxL, full);
      EXPECT_LT(max_diff(A, B), 1e-13);
      // With the same array for input and output, an element overwritten before it is read would
      // change a later parameter; exact equality with P rules that out.
      std::vector<double> in_place = A;
      EXPECT_EQ(nddo_pack_two_centre_parameters(in_place.data(), in_place.data(), nullptr, l1, l2, lmaxL, full), n);
      for (int32_t i = 0; i < n; ++i) EXPECT_EQ(in_place[i], P[i]);
    }
  // lmaxL = 0: the L = 0 weight of the pairs with l1 = l2 only.
  std::vector<int32_t> lab(64);
  std::vector<double> Z(16);
  nddo_unpack_two_centre_parameters(Z.data(), v.data(), 1, 1, 0, 1);
  // The pairs (0,1) and (1,0) have no L = 0 term and yield nothing, yet they keep their numbers,
  // so the labels are 0 and 3 rather than 0 and 1.
  EXPECT_EQ(nddo_pack_two_centre_parameters(params.data(), Z.data(), lab.data(), 1, 1, 0, 1), 2);
  EXPECT_EQ(lab[0], 0);
  EXPECT_EQ(lab[1], 3);
  // Diagonal form.
  const double d[3] = {1.5, -2.0, 0.25};
  std::vector<double> D(81);
  EXPECT_EQ(nddo_shell_diagonal_matrix(D.data(), d, 2, 2), 3);
  double back[3];
  // With limits 2 and 5 the count follows the smaller one. Averaging 2l + 1 equal elements is
  // exact for these values, so equality can be demanded.
  EXPECT_EQ(nddo_shell_diagonal_averages(back, D.data(), 2, 5), 3);
  for (int32_t l = 0; l < 3; ++l) EXPECT_EQ(back[l], d[l]);
  // Azimuthal packing at (x, 0) over the full rectangle.
  std::vector<double> Az(16 * 9), Az2(16 * 9, 0.0), ap(256);
  // The counts 1 + l1 + l2 + 2 l1 l2 of the azimuthal blocks sum to 78 over these shell pairs,
  // within the 128 values of v.
  const int32_t na = nddo_unpack_azimuthal_parameters(Az.data(), v.data(), 0.8, 3, 2);
  EXPECT_EQ(nddo_pack_azimuthal_parameters(ap.data(), Az.data(), nullptr, 0.8, 3, 2), na);
  nddo_unpack_azimuthal_parameters(Az2.data(), ap.data(), 0.8, 3, 2);
  EXPECT_LT(max_diff(Az, Az2), 1e-13);
  // The printed checks: rmax at rounding level for matrices of the form.
  testing::internal::CaptureStdout();
  nddo_check_two_centre_packing(V.data(), 1, 1, -1, 1);
  nddo_check_azimuthal_packing(Az.data(), 0.8, 3, 2);
  const std::string out = testing::internal::GetCapturedStdout();
  // Fifteen decimals print as zero for deviations below 5e-16. The comparison also fixes the
  // wording, the spacing and the order of the two calls.
  EXPECT_EQ(out, "L=1,1 nu=5 rmax=0.000000000000000\nL=3,2 nu=" + std::to_string(na) +
                     " rmax=0.000000000000000\n");
}

}  // namespace
}  // namespace kelvane
