/*
 * Checks the transforms between Cartesian monomials and spherical components of one degree, first
 * for a single index and then for a pair. The inverse and pair checks draw on u_column, which
 * reads the matrix U_l out of the backward transform, so they mean something only while the
 * backward mode holds. Spherical components are stored in the order 0, +1, -1, +2, -2 and so on,
 * while Cartesian positions come from the shared exponent table through cart_index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/angular/cart_sph.h"
#include "integrals/angular/solid_harmonics.h"
#include "integrals/primitives/cartesian_tables.h"

namespace kelvane {
namespace {

int nc(int l) { return (l + 1) * (l + 2) / 2; }

// Column m of U_l: the backward transform of the unit spherical vector m.
std::vector<double> u_column(int l, int m) {
  std::vector<double> sph(2 * l + 1, 0.0), cart(nc(l), 0.0);
  sph[m] = 1.0;
  ang_cart_sph_block(cart.data(), sph.data(), l, kSphBackward);
  return cart;
}

// Searches the exponent triples of degree l for x^a y^b z^c. Callers subscript with the result
// directly, so a + b + c must equal l; any other triple gives -1.
int cart_index(int l, int a, int b, int c) {
  const int32_t* const* starts = nullptr;
  eri_cartesian_tables(&starts, nullptr, nullptr);
  for (int k = 0; k < nc(l); ++k)
    if (starts[l][3 * k] == a && starts[l][3 * k + 1] == b && starts[l][3 * k + 2] == c) return k;
  return -1;
}

TEST(CartSph, SmallDegreesAndTellingCoefficients) {
  // Degree 0 is a plain copy whose direction depends on the mode: backward (1) puts s into c,
  // giving -1.25, and the other two put c into s, giving 2.5.
  for (int mode : {0, 1, -2}) {
    double c = 2.5, s = -1.25;
    ang_cart_sph_block(&c, &s, 0, mode);
    EXPECT_EQ(mode == 1 ? c : s, mode == 1 ? -1.25 : 2.5);
  }
  double cart[3] = {1, 2, 3}, sph[3];
  ang_cart_sph_block(cart, sph, 1, kSphForward);
  const double s3 = std::sqrt(3.0);
  // The input (x, y, z) = (1, 2, 3) comes out as sqrt3 (3, 1, 2), which pins the degree-1 order to
  // z, x, y.
  EXPECT_NEAR(sph[0], 3 * s3, 1e-15);
  EXPECT_NEAR(sph[1], s3, 1e-15);
  EXPECT_NEAR(sph[2], 2 * s3, 1e-15);

  // Component +m sits in slot 2m - 1 and -m in slot 2m, so slot 3 is sqrt15/2 (xx - yy), whose xx
  // coefficient is 1.93649.
  EXPECT_NEAR(u_column(2, 3)[0], 1.936491673103709, 1e-15);
  EXPECT_NEAR(u_column(3, 1)[0], -1.620185174601965, 1e-15);
  EXPECT_NEAR(u_column(3, 0)[cart_index(3, 2, 0, 1)], -3.968626966596886, 1e-15);
  EXPECT_NEAR(u_column(3, 5)[0], 2.091650066335189, 1e-15);
  EXPECT_NEAR(u_column(4, 4)[cart_index(4, 1, 1, 2)], 20.12461179749811, 1e-13);
  EXPECT_NEAR(u_column(9, 12)[cart_index(9, 3, 3, 3)], -1249.060584499407, 1e-11);

  // dual rows of l = 3, +3: (sqrt70/154) xxx - (13 sqrt70/770) xyy - (sqrt70/385) xzz
  std::vector<double> c3(10, 0.0), d(7);
  const double s70 = std::sqrt(70.0);
  // A unit Cartesian vector reads one column of the dual matrix, and d[5] is its +3 row. The
  // vector is cleared before each new monomial, or the coefficients would add up.
  c3[0] = 1.0;
  ang_cart_sph_block(c3.data(), d.data(), 3, kSphDual);
  EXPECT_NEAR(d[5], s70 / 154, 1e-16);
  c3.assign(10, 0.0);
  c3[cart_index(3, 1, 2, 0)] = 1.0;
  ang_cart_sph_block(c3.data(), d.data(), 3, kSphDual);
  EXPECT_NEAR(d[5], -13 * s70 / 770, 1e-16);
  c3.assign(10, 0.0);
  c3[cart_index(3, 1, 0, 2)] = 1.0;
  ang_cart_sph_block(c3.data(), d.data(), 3, kSphDual);
  EXPECT_NEAR(d[5], -s70 / 385, 1e-16);
}

// Dual after backward is the identity for every l; forward after backward is
// U^T U (3 I for l = 1, diagonal for l = 2).
TEST(CartSph, DualInvertsBackward) {
  for (int l = 0; l <= 9; ++l) {
    for (int m = 0; m <= 2 * l; ++m) {
      std::vector<double> cart = u_column(l, m), back(2 * l + 1);
      ang_cart_sph_block(cart.data(), back.data(), l, kSphDual);
      for (int q = 0; q <= 2 * l; ++q) EXPECT_NEAR(back[q], q == m ? 1.0 : 0.0, 1e-12) << l << " " << m << " " << q;
    }
  }
  // Squared column norms of U_2. Component 0 is sqrt5 (zz - xx/2 - yy/2), giving 5 (1 + 1/4 + 1/4)
  // = 7.5, and xz is sqrt15 xz, giving 15.
  const double diag2[5] = {7.5, 15, 15, 7.5, 15};
  for (int l = 1; l <= 2; ++l)
    for (int m = 0; m <= 2 * l; ++m) {
      std::vector<double> cart = u_column(l, m), fw(2 * l + 1);
      ang_cart_sph_block(cart.data(), fw.data(), l, kSphForward);
      for (int q = 0; q <= 2 * l; ++q) EXPECT_NEAR(fw[q], q == m ? (l == 1 ? 3.0 : diag2[m]) : 0.0, 1e-13);
    }
}

TEST(CartSph, InvalidArgumentsAndRadialVector) {
  // The vector stands for xx + yy + zz, which has no degree-2 part: component 0 gives sqrt5 (1 -
  // 1/2 - 1/2) = 0.
  double cart[6] = {1, 1, 1, 0, 0, 0}, sph[5];
  for (int mode : {0, -2}) {
    ang_cart_sph_block(cart, sph, 2, mode);
    for (double v : sph) EXPECT_NEAR(v, 0.0, 1e-15);
  }
  // The sentinel shows that an unknown mode or a degree outside 0..9 returns without writing the
  // output.
  for (double& v : sph) v = 7.0;
  ang_cart_sph_block(cart, sph, 2, 2);
  ang_cart_sph_block(cart, sph, 2, -1);
  ang_cart_sph_block(cart, sph, 10, 0);
  ang_cart_sph_block(cart, sph, -1, 0);
  for (double v : sph) EXPECT_EQ(v, 7.0);
  ang_cart_sph_block(cart, sph, 2, 1);  // backward writes cart only
  for (double v : sph) EXPECT_EQ(v, 7.0);
}

// The forward transform of the monomials at a point gives the solid harmonics
// at that point.
TEST(CartSph, ForwardOfMonomialsIsSolidHarmonics) {
  const double x = 0.7, y = -1.1, z = 0.4;
  double p[kPointMonomialsSize];
  p[1] = x, p[2] = y, p[3] = z;
  // Degrees 0 to 9 take 1 + 3 + ... + 19 = 100 values, with degree l starting at l * l.
  double ref[100];
  ang_solid_harmonics(ref, p, 9);
  const int32_t* const* starts = nullptr;
  eri_cartesian_tables(&starts, nullptr, nullptr);
  for (int l = 0; l <= 9; ++l) {
    std::vector<double> mono(nc(l)), sph(2 * l + 1);
    for (int k = 0; k < nc(l); ++k)
      mono[k] = std::pow(x, starts[l][3 * k]) * std::pow(y, starts[l][3 * k + 1]) * std::pow(z, starts[l][3 * k + 2]);
    ang_cart_sph_block(mono.data(), sph.data(), l, kSphForward);
    for (int m = 0; m <= 2 * l; ++m) EXPECT_NEAR(sph[m], ref[l * l + m], 1e-12 * std::pow(2.0, l)) << l << " " << m;
  }
}

TEST(CartSph, PairTransform) {
  // forward pair = both indices forward, first index fastest
  for (int la : {0, 1, 3}) {
    for (int lb : {0, 2, 4}) {
      const int na = nc(la), nb = nc(lb), sa = 2 * la + 1, sb = 2 * lb + 1;
      std::vector<double> cart(na * nb), sph(sa * sb), dual(sa * sb);
      for (int i = 0; i < na * nb; ++i) cart[i] = std::sin(1.0 + 0.7 * i);
      ang_cart_sph_pair(cart.data(), sph.data(), la, lb, kSphForward);
      ang_cart_sph_pair(cart.data(), dual.data(), la, lb, kSphDual);
      for (int mu = 0; mu < sa; ++mu)
        for (int nu = 0; nu < sb; ++nu) {
          const std::vector<double> ua = u_column(la, mu), ub = u_column(lb, nu);
          double ref = 0;
          for (int i = 0; i < na; ++i)
            for (int j = 0; j < nb; ++j) ref += ua[i] * ub[j] * cart[j * na + i];
          EXPECT_NEAR(sph[nu * sa + mu], ref, 1e-12);
          // dual on the first index: sum_i D[mu][i] (sum_j U[j][nu] cart(i, j))
          std::vector<double> col(na), dcol(sa);
          for (int i = 0; i < na; ++i) {
            col[i] = 0;
            for (int j = 0; j < nb; ++j) col[i] += ub[j] * cart[j * na + i];
          }
          // The dual pair mode is mixed: only the first index goes through the dual matrix, while
          // the second is transformed forward. That is why the second index is contracted with ub
          // beforehand.
          ang_cart_sph_block(col.data(), dcol.data(), la, kSphDual);
          EXPECT_NEAR(dual[nu * sa + mu], dcol[mu], 1e-12);
        }
    }
  }
  // backward of sph(0, 0) = 1 with la = lb = 2: cart(i, j) = U_2[i][0] U_2[j][0]
  std::vector<double> sph(25, 0.0), cart(36, 9.0);
  // The prefill of 9 must vanish from all 36 entries. The zz, zz entry, for example, becomes sqrt5
  // * sqrt5 = 5.
  sph[0] = 1;
  ang_cart_sph_pair(cart.data(), sph.data(), 2, 2, kSphBackward);
  const std::vector<double> u0 = u_column(2, 0);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(cart[j * 6 + i], u0[i] * u0[j], 1e-14);
}

}  // namespace
}  // namespace kelvane
