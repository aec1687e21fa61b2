/*
 * Checks the routines that multiply per-axis Hermite coefficient rows into three-dimensional
 * expansion blocks: plain products, gradients, Hessians, gradient products and magnetic operators.
 * Pair3 and MagneticPair fill the coefficient tables of one primitive pair, then the derivative
 * tables made from them, and hand rows to the assemblers. Entries within a block are found through
 * slot(), and consecutive blocks lie one block length apart. Results are compared as coefficients,
 * or summed into a function value by expansion_value and set against central differences or
 * against the operator applied directly to the two Gaussians.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/primitives/hermite_derivatives.h"
#include "integrals/primitives/product_assembly.h"

namespace kelvane {
namespace {

// Being nonzero, it tells an entry that was never written from one that was cleared to 0; several
// tests below depend on that difference.
constexpr double kSentinelProductAssembly = -777.25;

// Asks for just one of the three tables and passes null for the others. The returned pointer is
// borrowed, and nothing here frees it.
const int32_t* component_map() {
  const int32_t* map = nullptr;
  eri_cartesian_tables(nullptr, &map, nullptr);
  return map;
}

// Position of the triple (t, u, v) inside one block. The map is a cube with 23 entries per axis,
// so u steps by 23 and v by 23 * 23 = 529.
inline int slot(int t, int u, int v) { return component_map()[t + 23 * u + 529 * v]; }

// Value at r of an expansion block of the pair (alpha at A, beta at B):
// the Gaussian prefactor times sum over (t,u,v) of block[map] Lambda_t(x)
// Lambda_u(y) Lambda_v(z).
double expansion_value(const double* block, int Lmax, const double* r, double alpha, double beta, const double* A,
                       const double* B) {
  const double p = alpha + beta;
  // The loops below fill orders 0 to 28, so Lmax must not exceed 28. The largest request in these
  // tests is L + 4 = 10.
  double lam[3][30], pref = 1;
  for (int k = 0; k < 3; ++k) {
    const double P = (alpha * A[k] + beta * B[k]) / p, s = std::sqrt(p) * (r[k] - P);
    double H[30];
    H[0] = 1;
    H[1] = 2 * s;
    for (int t = 1; t < 28; ++t) H[t + 1] = 2 * s * H[t] - 2 * t * H[t - 1];
    // Lambda_t is the t-th derivative of exp(-p (x - P)^2) with respect to P. Each derivative
    // brings out a factor sqrt(p), hence p^(t/2) next to the Hermite polynomial.
    for (int t = 0; t < 29; ++t) lam[k][t] = std::pow(p, 0.5 * t) * H[t] * std::exp(-p * (r[k] - P) * (r[k] - P));
    // The coefficient rows do not contain this factor. It depends on A - B, so it has to be part
    // of the value when centres are moved for a difference.
    pref *= std::exp(-alpha * beta / p * (A[k] - B[k]) * (A[k] - B[k]));
  }
  double sum = 0;
  for (int t = 0; t <= Lmax; ++t)
    for (int u = 0; t + u <= Lmax; ++u)
      for (int v = 0; t + u + v <= Lmax; ++v) sum += block[slot(t, u, v)] * lam[0][t] * lam[1][u] * lam[2][v];
  return pref * sum;
}

// Coefficient and derivative tables of one axis of a primitive pair.
struct Axis {
  // Each vector is a full table over (t, i, j); i and j below pick the one row that belongs to
  // this axis's components. Tables that were not requested stay empty.
  std::vector<double> E, a1, b1, a2, b2, a1b1, a2b1, a1b2, a3b1, a2b2, a1b3;
  int i, j;
};

// Primitive pair of Cartesian components a = (ax, ay, az) on A and b on B.
struct Pair3 {
  double alpha, beta, A[3], B[3];
  int a[3], b[3];
  Axis ax[3];
  // third: also the third-order tables; fourth: and the fourth-order ones
  Pair3(double al, double be, const double* A_, const double* B_, const int* a_, const int* b_, bool third = false,
        bool fourth = false)
      : alpha(al), beta(be) {
    const double p = al + be;
    for (int k = 0; k < 3; ++k) {
      A[k] = A_[k];
      B[k] = B_[k];
      a[k] = a_[k];
      b[k] = b_[k];
      const double P = (al * A[k] + be * B[k]) / p;
      Axis& x = ax[k];
      // These indices must be set before row() is used, since it locates the row from them.
      x.i = a[k];
      x.j = b[k];
      x.E.assign(kHermiteCoeffTableSize, 0.0);
      // Zero filling matters because the assemblers and tests may read a row past its last nonzero
      // order; such entries have to count as 0.
      for (auto* t : {&x.a1, &x.b1, &x.a2, &x.b2, &x.a1b1}) t->assign(kHermiteCoeffTableSize, 0.0);
      // The derivative tables read rows above (a, b): two more for a2 and b2, three more for a3b1
      // and a1b3. The flag fourth adds that third row as 0 or 1. E must be complete before the
      // derivative calls that follow.
      prim_hermite_coeffs(x.E.data(), a[k] + 2 + fourth, b[k] + 2 + fourth, A[k] - P, B[k] - P, p);
      prim_gauss_deriv_a1(x.a1.data(), x.E.data(), a[k], b[k], al);
      prim_gauss_deriv_b1(x.b1.data(), x.E.data(), a[k], b[k], be);
      prim_gauss_deriv_a2(x.a2.data(), x.E.data(), a[k], b[k], al);
      prim_gauss_deriv_b2(x.b2.data(), x.E.data(), a[k], b[k], be);
      prim_gauss_deriv_a1b1(x.a1b1.data(), x.E.data(), a[k], b[k], al, be);
      // Asking for fourth implies the third-order tables as well, so fourth = true works whatever
      // third is.
      if (!third && !fourth) continue;
      for (auto* t : {&x.a2b1, &x.a1b2}) t->assign(kHermiteCoeffTableSize, 0.0);
      prim_gauss_deriv_a2b1(x.a2b1.data(), x.E.data(), a[k], b[k], al, be);
      prim_gauss_deriv_a1b2(x.a1b2.data(), x.E.data(), a[k], b[k], al, be);
      if (!fourth) continue;
      for (auto* t : {&x.a3b1, &x.a2b2, &x.a1b3}) t->assign(kHermiteCoeffTableSize, 0.0);
      prim_gauss_deriv_a3b1(x.a3b1.data(), x.E.data(), a[k], b[k], al, be);
      prim_gauss_deriv_a2b2(x.a2b2.data(), x.E.data(), a[k], b[k], al, be);
      prim_gauss_deriv_a1b3(x.a1b3.data(), x.E.data(), a[k], b[k], al, be);
    }
  }
  // The pointer-to-member chooses the table and k the axis. The result points at t = 0 of row (i,
  // j) inside a vector owned by this pair, so it is valid only while the pair lives. Calling it
  // for a table the constructor did not fill would offset an empty vector's data.
  const double* row(const std::vector<double> Axis::*t, int k) const {
    return (ax[k].*t).data() + 46 * ax[k].i + 1058 * ax[k].j;
  }
  int L() const { return a[0] + b[0] + a[1] + b[1] + a[2] + b[2]; }
  // Highest order of the undifferentiated row on axis k. The assemblers take these plain extents
  // and widen them themselves for derivatives.
  int ext(int k) const { return a[k] + b[k]; }

  std::vector<double> plain(int& size) const {
    // The block length is handed back through size because callers need it to step from block to
    // block; it also fixes the last argument of the assembler.
    size = prim_hermite_length(L());
    std::vector<double> out(size, kSentinelProductAssembly);
    prim_assemble_products(out.data(), row(&Axis::E, 0), row(&Axis::E, 1), row(&Axis::E, 2), component_map(), ext(0),
                           ext(1), ext(2), size);
    return out;
  }
  std::vector<double> grad(int& size) const {
    // One derivative raises the total order by one. The six blocks are the derivatives along A_x,
    // A_y, A_z, B_x, B_y, B_z in that order.
    size = prim_hermite_length(L() + 1);
    std::vector<double> out(6 * size, kSentinelProductAssembly);
    prim_assemble_products_grad(out.data(), row(&Axis::E, 0), row(&Axis::E, 1), row(&Axis::E, 2),
                                row(&Axis::a1, 0), row(&Axis::a1, 1), row(&Axis::a1, 2), row(&Axis::b1, 0),
                                row(&Axis::b1, 1), row(&Axis::b1, 2), component_map(), ext(0), ext(1), ext(2), size);
    return out;
  }
  std::vector<double> hess(int& size) const {
    size = prim_hermite_length(L() + 2);
    // There are 21 blocks because the six centre coordinates form 6 * 7 / 2 unordered pairs. The
    // row sets go in as E, a1, b1, a2, b2, a1b1, which differs from the a2, a1b1, b2 order of
    // angmom_grad.
    std::vector<double> out(21 * size, kSentinelProductAssembly);
    prim_assemble_products_hess(out.data(), row(&Axis::E, 0), row(&Axis::E, 1), row(&Axis::E, 2),
                                row(&Axis::a1, 0), row(&Axis::a1, 1), row(&Axis::a1, 2), row(&Axis::b1, 0),
                                row(&Axis::b1, 1), row(&Axis::b1, 2), row(&Axis::a2, 0), row(&Axis::a2, 1),
                                row(&Axis::a2, 2), row(&Axis::b2, 0), row(&Axis::b2, 1), row(&Axis::b2, 2),
                                row(&Axis::a1b1, 0), row(&Axis::a1b1, 1), row(&Axis::a1b1, 2), component_map(),
                                ext(0), ext(1), ext(2), size);
    return out;
  }
// Expands to the x, y and z rows of one table, matching the three consecutive pointers the
// assemblers expect for a set.
#define SET3(t) row(&Axis::t, 0), row(&Axis::t, 1), row(&Axis::t, 2)
  std::vector<double> angmom(int& size) const {
    size = prim_hermite_length(L() + 2);
    // Five blocks, Q0 to Q4. Q1 to Q4 are made of one A and one B derivative, which is why the
    // length is taken at L + 2.
    std::vector<double> out(5 * size, kSentinelProductAssembly);
    prim_assemble_products_angmom(out.data(), SET3(E), SET3(a1), SET3(b1), SET3(a1b1), ext(0), ext(1), ext(2),
                                  component_map(), size);
    return out;
  }
  // Q0 and Q1 alone (no A or B sets): the rest of the buffer stays untouched
  std::vector<double> angmom_scalar(int& size) const {
    size = prim_hermite_length(L() + 2);
    std::vector<double> out(5 * size, kSentinelProductAssembly);
    // Q1 adds d2/dA_k dB_k over the axes, so both derivatives fall on the same axis and a1b1
    // suffices. Q2 to Q4 mix two axes and would need the separate a1 and b1 rows.
    prim_assemble_products_angmom(out.data(), SET3(E), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  SET3(a1b1), ext(0), ext(1), ext(2), component_map(), size);
    return out;
  }
  // Thirty blocks, six centre derivatives for each of the five products. The pair must have been
  // built with third or fourth set. The sets a2 and b2 matter only from Q2 on: d/dA_x of A_x B_y
  // puts two A derivatives on x, whereas Q1's terms need a2b1 or a1b1 with a1. Without them, only
  // the first 12 blocks are formed.
  std::vector<double> angmom_grad(int& size, bool second_sets) const {
    size = prim_hermite_length(L() + 3);
    std::vector<double> out(30 * size, kSentinelProductAssembly);
    if (second_sets)
      prim_assemble_products_angmom_grad(out.data(), SET3(E), SET3(a1), SET3(b1), SET3(a2), SET3(a1b1), SET3(b2),
                                         SET3(a2b1), SET3(a1b2), ext(0), ext(1), ext(2), component_map(), size);
    else
      prim_assemble_products_angmom_grad(out.data(), SET3(E), SET3(a1), SET3(b1), nullptr, nullptr, nullptr,
                                         SET3(a1b1), nullptr, nullptr, nullptr, SET3(a2b1), SET3(a1b2), ext(0),
                                         ext(1), ext(2), component_map(), size);
    return out;
  }
  // Covers Q0 and Q1 only, with 21 second derivatives each, giving 42 blocks. The pair must have
  // been built with fourth = true, since the rows a3b1, a2b2 and a1b3 are read.
  std::vector<double> angmom_hess(int& size) const {
    size = prim_hermite_length(L() + 4);
    std::vector<double> out(42 * size, kSentinelProductAssembly);
    prim_assemble_products_angmom_hess(out.data(), SET3(E), SET3(a1), SET3(b1), SET3(a2), SET3(a1b1), SET3(b2),
                                       SET3(a2b1), SET3(a1b2), SET3(a3b1), SET3(a2b2), SET3(a1b3), ext(0), ext(1),
                                       ext(2), component_map(), size);
    return out;
  }
#undef SET3
  // Value at r of the expansion held in one block: prefactor times
  // sum over (t,u,v) of block[map] Lambda_t(x) Lambda_u(y) Lambda_v(z).
  double value(const double* block, int Lmax, const double* r) const {
    return expansion_value(block, Lmax, r, alpha, beta, A, B);
  }
};

// The plain member is the direct product of the three rows, every slot of
// the box once; the derivative members hold the direct products named by
// their block order, and nothing beyond the visited triples.
TEST(ProductAssembly, DirectProductsOfRows) {
  const double A[3] = {0.3, -0.2, 0.5}, B[3] = {-0.4, 0.6, 0.1};
  const int a[3] = {2, 0, 1}, b[3] = {1, 2, 0};
  const Pair3 q(1.2, 0.8, A, B, a, b);
  int size;
  const std::vector<double> plain = q.plain(size);
  // The loops run over the box given by the extents a + b = (3, 2, 1). Equality is exact, so the
  // reference has to multiply in the same order, x times y and then z.
  for (int t = 0; t <= 3; ++t)
    for (int u = 0; u <= 2; ++u)
      for (int v = 0; v <= 1; ++v)
        EXPECT_EQ(plain[slot(t, u, v)], q.row(&Axis::E, 0)[t] * q.row(&Axis::E, 1)[u] * q.row(&Axis::E, 2)[v]);
  // At most 4 * 3 * 2 = 24 slots may be nonzero; the rest of the block must be 0.
  int filled = 0;
  for (double x : plain) filled += x != 0.0;
  EXPECT_LE(filled, 4 * 3 * 2);
  // No sentinel survives, so the assembler writes the whole block and a caller need not clear it
  // first.
  for (double x : plain) EXPECT_NE(x, kSentinelProductAssembly);

  const std::vector<double> g = q.grad(size);
  const double* E[3] = {q.row(&Axis::E, 0), q.row(&Axis::E, 1), q.row(&Axis::E, 2)};
  const double* DA[3] = {q.row(&Axis::a1, 0), q.row(&Axis::a1, 1), q.row(&Axis::a1, 2)};
  const double* DB[3] = {q.row(&Axis::b1, 0), q.row(&Axis::b1, 1), q.row(&Axis::b1, 2)};
  const int L = q.L();
  for (int t = 0; t <= 4; ++t)
    for (int u = 0; u <= 3; ++u)
      for (int v = 0; v <= 2; ++v) {
        // The box is widened by one on all three axes, but a gradient term raises only one of
        // them. No product therefore exceeds order 3 + 2 + 1 + 1 = 7 = L + 1, and the corners of
        // the box have no slot in the block.
        if (t + u + v > L + 1) continue;  // beyond the block
        const int c = slot(t, u, v);
        for (int d = 0; d < 6; ++d) {
          // d < 3 differentiates A, otherwise B, and d % 3 names the axis. For d = 4 the y factor
          // comes from the B derivative row, while x and z stay plain.
          const double* const* S = d < 3 ? DA : DB;
          const double x = d % 3 == 0 ? S[0][t] : E[0][t];
          const double y = d % 3 == 1 ? S[1][u] : E[1][u];
          const double z = d % 3 == 2 ? S[2][v] : E[2][v];
          EXPECT_EQ(g[d * size + c], x * y * z) << d << " " << t << u << v;
        }
      }
  // triples of the block's orders outside the visited box keep the cleared 0
  for (int t = 0; t <= L + 1; ++t)
    for (int u = 0; t + u <= L + 1; ++u)
      for (int v = 0; t + u + v <= L + 1; ++v)
        if (t > 4 || u > 3 || v > 2) {
          // These slots exist in the block but no product reaches them, so they show that clearing
          // covers more than the visited box.
          for (int d = 0; d < 6; ++d) EXPECT_EQ(g[d * size + slot(t, u, v)], 0.0);
        }
}

TEST(ProductAssembly, SmallestExtents) {
  const int32_t* map = component_map();
  // Long enough for the shifted views below (x + 4 read up to order 2).
  const double x[8] = {2.0, 3.0, 5.0, 7.0, 0, 0, 0, 0}, y[8] = {1.5, -1.0, 0.5, 0.25, 0, 0, 0, 0},
               z[8] = {-0.5, 4.0, 1.0, 2.0, 0, 0, 0, 0};
  std::vector<double> out(10, kSentinelProductAssembly);
  // The length 10 holds all triples up to order 2, although extents of 0 produce just (0, 0, 0),
  // with value 2 * 1.5 * -0.5 = -1.5.
  prim_assemble_products(out.data(), x, y, z, map, 0, 0, 0, 10);
  EXPECT_EQ(out[0], 2.0 * 1.5 * -0.5);
  for (int k = 1; k < 10; ++k) EXPECT_EQ(out[k], 0.0);
  // raise 1 with extents 0: exactly (0,0,0), (1,0,0), (0,1,0), (0,0,1)
  std::vector<double> g(6 * 4, kSentinelProductAssembly);
  // Shifted views of the same arrays stand in for derivative rows: x + 1 is the A row and x + 2
  // the B row. At (1, 0, 0) the A_x block therefore reads x[2] = 5.
  prim_assemble_products_grad(g.data(), x, y, z, x + 1, y + 1, z + 1, x + 2, y + 2, z + 2, map, 0, 0, 0, 4);
  EXPECT_EQ(g[slot(0, 0, 0)], 3.0 * 1.5 * -0.5);              // A_x b_y b_z
  EXPECT_EQ(g[slot(1, 0, 0)], 5.0 * 1.5 * -0.5);
  EXPECT_EQ(g[4 * 1 + slot(0, 1, 0)], 2.0 * 0.5 * -0.5);      // b_x A_y b_z at (0,1,0)
  EXPECT_EQ(g[4 * 5 + slot(0, 0, 1)], 2.0 * 1.5 * 2.0);       // b_x b_y B_z at (0,0,1)
  for (double v : g) EXPECT_NE(v, kSentinelProductAssembly);
  // raise 2: the 10 triples of total order <= 2, and block 13 = B_x A_y b_z
  std::vector<double> h(21 * 10, kSentinelProductAssembly);
  // The sets are x + 3 for the second A derivative, x + 4 for the second B derivative and x + 2
  // again for the mixed one. Order 2 reads up to x[6], which the padded arrays cover.
  prim_assemble_products_hess(h.data(), x, y, z, x + 1, y + 1, z + 1, x + 2, y + 2, z + 2, x + 3, y + 3, z + 3,
                              x + 4, y + 4, z + 4, x + 2, y + 2, z + 2, map, 0, 0, 0, 10);
  // B_x at order 1 is x[3] = 7 and A_y at order 1 is y[2] = 0.5, so the entry is 7 * 0.5 * -0.5 =
  // -1.75.
  EXPECT_EQ(h[13 * 10 + slot(1, 1, 0)], x[3] * y[2] * z[0]);
  EXPECT_EQ(h[0 * 10 + slot(2, 0, 0)], x[5] * y[0] * z[0]);
  for (double v : h) EXPECT_NE(v, kSentinelProductAssembly);
}

// Gradient blocks against central differences of the plain product moved
// along each centre coordinate, and Hessian blocks against differences of the
// gradient blocks, evaluated as functions in space (h = 1e-4).
TEST(ProductAssembly, DerivativeBlocksAgainstDifferences) {
  const double A[3] = {0.25, -0.3, 0.45}, B[3] = {-0.35, 0.5, 0.05};
  const int a[3] = {1, 2, 0}, b[3] = {1, 0, 2};
  const double h = 1e-4;
  const double points[3][3] = {{0.1, 0.2, 0.3}, {-0.5, 0.4, -0.2}, {0.6, -0.7, 0.5}};
  // (first, second) coordinates of each Hessian block, 0..2 = A_x..A_z, 3..5 = B_x..B_z
  const int hess_pairs[21][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 3}, {3, 4}, {4, 4}, {3, 5}, {4, 5},
                                 {5, 5}, {0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}, {0, 5}, {1, 5}, {2, 5}};
  const Pair3 q(0.9, 1.4, A, B, a, b);
  const int L = q.L();
  int sg, sh, s0;
  const std::vector<double> g = q.grad(sg), hs = q.hess(sh);
  // Builds a whole new pair, because moving one centre also changes P, every coefficient row and
  // the prefactor. Coordinates 0 to 2 shift A, and 3 to 5 shift B.
  auto moved = [&](int coord, double d) {
    double A2[3] = {A[0], A[1], A[2]}, B2[3] = {B[0], B[1], B[2]};
    (coord < 3 ? A2[coord] : B2[coord - 3]) += d;
    return Pair3(q.alpha, q.beta, A2, B2, a, b);
  };
  for (const auto& r : points) {
    for (int d = 0; d < 6; ++d) {
      const Pair3 p = moved(d, h), m = moved(d, -h);
      // Function values are compared, not coefficients: the moved pairs expand about a different
      // P, so their coefficients cannot be subtracted directly.
      const double fd = (p.value(p.plain(s0).data(), L, r) - m.value(m.plain(s0).data(), L, r)) / (2 * h);
      const double an = q.value(g.data() + d * sg, L + 1, r);
      EXPECT_NEAR(an, fd, 1e-7 * (1 + std::fabs(an))) << d;
    }
    for (int k = 0; k < 21; ++k) {
      const int c1 = hess_pairs[k][0], c2 = hess_pairs[k][1];
      // Block k is the gradient block of its first coordinate differentiated along its second. For
      // k = 13 that is the A_y block moved along B_x.
      const Pair3 p = moved(c2, h), m = moved(c2, -h);
      const double fd =
          (p.value(p.grad(s0).data() + c1 * s0, L + 1, r) - m.value(m.grad(s0).data() + c1 * s0, L + 1, r)) / (2 * h);
      const double an = q.value(hs.data() + k * sh, L + 2, r);
      EXPECT_NEAR(an, fd, 1e-7 * (1 + std::fabs(an))) << k;
    }
  }
}

// The gradient products are mixed second derivatives of the product:
// Q1 = sum over axes of d2/dA_k dB_k, Q2 = d2/dA_x dB_y - d2/dA_y dB_x and so
// on; their derivative members against central differences, and the
// gradient member without the AA and BB sets.
TEST(ProductAssembly, GradientProductsAndTheirDerivatives) {
  const double A[3] = {0.25, -0.3, 0.45}, B[3] = {-0.35, 0.5, 0.05};
  const int a[3] = {1, 2, 0}, b[3] = {1, 0, 2};
  // Both flags are set because this pair also supplies angmom_grad and angmom_hess.
  const Pair3 q(0.9, 1.4, A, B, a, b, true, true);
  const int L = q.L();
  int s5, sh, sg, s42, s0;
  const std::vector<double> Q = q.angmom(s5), hs = q.hess(sh);
  // The comparison below uses one index c for both buffers, which requires equal block lengths.
  ASSERT_EQ(s5, sh);
  // hess blocks: 12 AxBx, 13 AyBx, 14 AzBx, 15 AxBy, 16 AyBy, 17 AzBy, 18 AxBz, 19 AyBz, 20 AzBz
  const int plus[4][3] = {{12, 16, 20}, {15, -1, -1}, {19, -1, -1}, {14, -1, -1}};
  // An entry of -1 means no term. For qn = 2 the tables give block 15 minus block 13, that is A_x
  // B_y - A_y B_x; qn = 1 has three added terms and nothing subtracted.
  const int minus[4] = {-1, 13, 17, 18};
  for (int c = 0; c < s5; ++c) {
    for (int qn = 1; qn < 5; ++qn) {
      double expect = 0;
      for (int k : plus[qn - 1])
        if (k >= 0) expect += hs[k * sh + c];
      if (minus[qn - 1] >= 0) expect -= hs[minus[qn - 1] * sh + c];
      EXPECT_NEAR(Q[qn * s5 + c], expect, 1e-13) << qn << " " << c;
    }
  }
  const std::vector<double> g = q.angmom_grad(sg, true), g12 = q.angmom_grad(sg, false), h42 = q.angmom_hess(s42);
  // Dropping the a2, a1b1 and b2 arguments for the mixed products must not disturb the 12 blocks
  // of Q0 and Q1, not even in the last bit.
  for (int c = 0; c < 12 * sg; ++c) ASSERT_EQ(g12[c], g[c]);
  // The other 18 blocks are cleared to 0. The scalar form checked next behaves differently and
  // leaves its unformed blocks untouched.
  for (int c = 12 * sg; c < 30 * sg; ++c) ASSERT_EQ(g12[c], 0.0);
  int s2 = 0;
  const std::vector<double> q2 = q.angmom_scalar(s2);
  for (int c = 0; c < 2 * s2; ++c) ASSERT_EQ(q2[c], Q[c]);
  for (int c = 2 * s2; c < 5 * s2; ++c) ASSERT_EQ(q2[c], kSentinelProductAssembly);
  const int hess_pairs[21][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 3}, {3, 4}, {4, 4}, {3, 5}, {4, 5},
                                 {5, 5}, {0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}, {0, 5}, {1, 5}, {2, 5}};
  const double h = 1e-4;
  auto moved = [&](int coord, double d) {
    double A2[3] = {A[0], A[1], A[2]}, B2[3] = {B[0], B[1], B[2]};
    (coord < 3 ? A2[coord] : B2[coord - 3]) += d;
    // Third-order tables are enough here: the moved pairs only call angmom and angmom_grad.
    return Pair3(q.alpha, q.beta, A2, B2, a, b, true);
  };
  const double r[3] = {0.1, -0.4, 0.3};
  // one pair of moved primitive pairs per coordinate serves both checks
  for (int d = 0; d < 6; ++d) {
    const Pair3 p = moved(d, h), m = moved(d, -h);
    const std::vector<double> Qp = p.angmom(s0), Qm = m.angmom(s0);
    for (int qn = 0; qn < 5; ++qn) {
      const double fd = (p.value(Qp.data() + qn * s0, L + 2, r) - m.value(Qm.data() + qn * s0, L + 2, r)) / (2 * h);
      // The gradient blocks are grouped by product, six coordinates each, so Q2 along B_x (d = 3)
      // is block 15.
      const double an = q.value(g.data() + (6 * qn + d) * sg, L + 3, r);
      EXPECT_NEAR(an, fd, 1e-7 * (1 + std::fabs(an))) << qn << " " << d;
    }
    const std::vector<double> gp = p.angmom_grad(s0, false), gm = m.angmom_grad(s0, false);
    for (int k = 0; k < 21; ++k) {
      // Handles a Hessian block only on the pass that moves its second coordinate. Each of the 21
      // blocks is thus checked once per product without building further moved pairs.
      if (hess_pairs[k][1] != d) continue;
      for (int qn = 0; qn < 2; ++qn) {
        // For qn = 1 and k = 14, the pair (A_z, B_x), the difference uses gradient block 6 + 2 = 8
        // and checks Hessian block 21 + 14 = 35.
        const int blk = 6 * qn + hess_pairs[k][0];
        const double fd = (p.value(gp.data() + blk * s0, L + 3, r) - m.value(gm.data() + blk * s0, L + 3, r)) / (2 * h);
        const double an = q.value(h42.data() + (21 * qn + k) * s42, L + 4, r);
        EXPECT_NEAR(an, fd, 1e-7 * (1 + std::fabs(an))) << qn << " " << k;
      }
    }
  }
}

// The magnetic members against the functions they expand, evaluated at
// points: rho = g_a(r - A) g_b(r - B) with g(x) = x^n exp(-zeta x^2) per
// axis, C = A and D = B.
struct MagneticPair {
  double alpha, beta, A[3], B[3];
  int a[3], b[3];
  // One table per axis, all rows kept, because the magnetic members also read rows raised by one
  // in i or j.
  std::vector<double> E[3], dA[3], dB[3];
  MagneticPair(double al, double be, const double* A_, const double* B_, const int* a_, const int* b_)
      : alpha(al), beta(be) {
    const double p = al + be;
    for (int k = 0; k < 3; ++k) {
      A[k] = A_[k];
      B[k] = B_[k];
      a[k] = a_[k];
      b[k] = b_[k];
      const double P = (al * A[k] + be * B[k]) / p;
      E[k].assign(kHermiteCoeffTableSize, 0.0);
      dA[k].assign(kHermiteCoeffTableSize, 0.0);
      dB[k].assign(kHermiteCoeffTableSize, 0.0);
      prim_hermite_coeffs(E[k].data(), a[k] + 3, b[k] + 3, A[k] - P, B[k] - P, p);
      // Derivative rows are formed up to a + 1 and b + 1, since the tensor member takes dA and dB
      // at raised indices. Those rows in turn read E above that bound, so E is filled further, to
      // a + 3 and b + 3.
      prim_gauss_deriv_a1(dA[k].data(), E[k].data(), a[k] + 1, b[k] + 1, al);
      prim_gauss_deriv_b1(dB[k].data(), E[k].data(), a[k] + 1, b[k] + 1, be);
    }
  }
  // row (i + di, j + dj) of a table on axis k
  const double* row(const std::vector<double>* t, int k, int di = 0, int dj = 0) const {
    // Raising di by one multiplies the A function by another power of x - A; dj does the same for
    // B.
    return t[k].data() + 46 * (a[k] + di) + 1058 * (b[k] + dj);
  }
  int L() const { return a[0] + b[0] + a[1] + b[1] + a[2] + b[2]; }
  // g, g' of both functions on axis k at r
  void axis(int k, const double* r, double* ga, double* gad, double* gb, double* gbd) const {
    // The derivatives are taken with respect to r. The test on a zero power avoids pow(x, -1),
    // which would turn into 0 * infinity when r lies on the centre.
    const double x = r[k] - A[k], y = r[k] - B[k];
    const double ea = std::exp(-alpha * x * x), eb = std::exp(-beta * y * y);
    *ga = std::pow(x, a[k]) * ea;
    *gad = (a[k] ? a[k] * std::pow(x, a[k] - 1) : 0.0) * ea - 2 * alpha * std::pow(x, a[k] + 1) * ea;
    *gb = std::pow(y, b[k]) * eb;
    *gbd = (b[k] ? b[k] * std::pow(y, b[k] - 1) : 0.0) * eb - 2 * beta * std::pow(y, b[k] + 1) * eb;
  }
  // value at r of an expansion block (the plain pair's Hermite functions)
  double value(const double* block, int Lmax, const double* r) const {
    return expansion_value(block, Lmax, r, alpha, beta, A, B);
  }
};

// The optional arguments are the row offsets di, dj. The ## before __VA_ARGS__ removes the comma
// when they are left out, so MSET3(q, q.E) gives the three unraised rows.
#define MSET3(p, t, ...) p.row(t, 0, ##__VA_ARGS__), p.row(t, 1, ##__VA_ARGS__), p.row(t, 2, ##__VA_ARGS__)

TEST(ProductAssembly, MagneticMembersExpandTheirOperators) {
  const double A[3] = {0.3, -0.2, 0.5}, B[3] = {-0.4, 0.6, 0.1};
  const int ca[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {2, 0, 1}};
  const int cb[][3] = {{0, 0, 0}, {0, 0, 1}, {1, 1, 0}, {0, 2, 0}};
  const double points[3][3] = {{0.1, -0.4, 0.3}, {-0.6, 0.2, 0.45}, {0.35, 0.5, -0.25}};
  const int32_t* map = component_map();
  for (int pc = 0; pc < 4; ++pc) {
    const MagneticPair q(0.9, 1.4, A, B, ca[pc], cb[pc]);
    const int L = q.L();
    // The moment member adds one order to the plain product, the cross member two derivatives, and
    // the tensor both together, hence L + 1, L + 2 and L + 3.
    const int s1 = prim_hermite_length(L + 1), s2 = prim_hermite_length(L + 2), s3 = prim_hermite_length(L + 3);
    std::vector<double> M(3 * s1, kSentinelProductAssembly), X(3 * s2, kSentinelProductAssembly), T(9 * s3, kSentinelProductAssembly);
    const int ex = q.a[0] + q.b[0], ey = q.a[1] + q.b[1], ez = q.a[2] + q.b[2];
    prim_assemble_products_cross_moment(M.data(), MSET3(q, q.E), MSET3(q, q.E, 1, 0), map, q.A, q.B, ex, ey, ez, s1);
    prim_assemble_products_cross(X.data(), MSET3(q, q.E), MSET3(q, q.dA), MSET3(q, q.dB), map, ex, ey, ez, s2);
    prim_assemble_products_tensor(T.data(), MSET3(q, q.E), MSET3(q, q.dA), MSET3(q, q.dB), MSET3(q, q.E, 1, 0),
                                  MSET3(q, q.E, 0, 1), MSET3(q, q.dA, 1, 0), MSET3(q, q.dA, 0, 1), MSET3(q, q.dB, 1, 0),
                                  MSET3(q, q.dB, 0, 1), map, q.A, q.B, ex, ey, ez, s3);
    const double R[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    for (const auto& r : points) {
      double ga[3], gad[3], gb[3], gbd[3];
      for (int k = 0; k < 3; ++k) q.axis(k, r, &ga[k], &gad[k], &gb[k], &gbd[k]);
      // per axis: the product, its A- and B-derivatives, its r-derivative
      double f[3], fA[3], fB[3];
      for (int k = 0; k < 3; ++k) {
        f[k] = ga[k] * gb[k];
        // Moving a centre by +d acts on its Gaussian like moving r by -d, which gives the minus
        // signs here and in fB.
        fA[k] = -gad[k] * gb[k];
        fB[k] = -ga[k] * gbd[k];
      }
      // The lambdas below divide by single factors of rho, so the sample points must avoid zeros
      // of every f[k], for example r[k] = A[k] where a[k] > 0.
      const double rho = f[0] * f[1] * f[2];
      // product with axis k replaced by v (and axis l by w)
      auto with = [&](int k, double v) { return rho / f[k] * v; };
      auto with2 = [&](int k, double v, int l, double w) { return rho / (f[k] * f[l]) * v * w; };
      // The cross product R x r with R = B - A; multiplied by rho it is the function the moment
      // blocks expand.
      const double cross_r[3] = {R[1] * r[2] - R[2] * r[1], R[2] * r[0] - R[0] * r[2], R[0] * r[1] - R[1] * r[0]};
      double P[3], Dm[3], grad[3];
      for (int n = 0; n < 3; ++n) {
        const int k = (n + 1) % 3, l = (n + 2) % 3;
        // Component n of grad_A x grad_B acting on the product. With k and l cyclic after n, n = 0
        // gives A_y B_z - A_z B_y.
        P[n] = with2(k, fA[k], l, fB[l]) - with2(k, fB[k], l, fA[l]);
        Dm[n] = with(n, fA[n] - fB[n]);
        grad[n] = with(n, -(fA[n] + fB[n]));
      }
      const double scale = 1 + std::fabs(rho);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(q.value(M.data() + k * s1, L + 1, r), cross_r[k] * rho, 1e-12 * scale) << pc << " " << k;
        EXPECT_NEAR(q.value(X.data() + k * s2, L + 2, r), P[k], 1e-11 * scale) << pc << " " << k;
      }
      double trace = 0, dtrace = 0;
      for (int k = 0; k < 3; ++k) {
        // Two traces are collected over all axes first, because each diagonal element of the
        // tensor needs the full sum.
        trace += 2 * rho + (2 * r[k] - A[k] - B[k]) * grad[k];
        dtrace += R[k] * Dm[k];
      }
      for (int m = 0; m < 3; ++m)
        for (int n = 0; n < 3; ++n) {
          // The first part is d/dr_m of (2 r_n - A_n - B_n) rho, the delta term coming from
          // differentiating r_n itself.
          double t = (m == n ? 2 * rho : 0.0) + (2 * r[n] - A[n] - B[n]) * grad[m];
          t += 2 * cross_r[m] * P[n] + R[n] * Dm[m];
          // Only the first and the R D parts lose their trace; the cross-product term 2 (R x r)_m
          // P_n stays on the diagonal.
          if (m == n) t -= trace + dtrace;
          EXPECT_NEAR(q.value(T.data() + (3 * m + n) * s3, L + 3, r), 0.25 * t, 1e-11 * scale)
              << pc << " " << m << n;
        }
    }
  }
}

// With the A set equal to the B set the cross products vanish; with C = D
// the moment blocks vanish and the tensor keeps its first part only, whose
// diagonal holds no term of its own axis.
TEST(ProductAssembly, MagneticMembersEdgeCases) {
  const double A[3] = {0.3, -0.2, 0.5}, B[3] = {-0.4, 0.6, 0.1};
  const int a[3] = {1, 0, 2}, b[3] = {0, 1, 1};
  const MagneticPair q(0.9, 1.4, A, B, a, b);
  const int32_t* map = component_map();
  const int L = q.L(), ex = 1, ey = 1, ez = 3;
  const int s1 = prim_hermite_length(L + 1), s2 = prim_hermite_length(L + 2), s3 = prim_hermite_length(L + 3);
  std::vector<double> M(3 * s1), X(3 * s2), T(9 * s3);
  // With dA passed for both sets, each component is a difference of two identical products, so the
  // result is exactly 0 for any rows.
  prim_assemble_products_cross(X.data(), MSET3(q, q.E), MSET3(q, q.dA), MSET3(q, q.dA), map, ex, ey, ez, s2);
  for (double v : X) EXPECT_EQ(v, 0.0);
  // Passing A for both centres makes R zero, although the rows still belong to a pair with
  // separate centres.
  prim_assemble_products_cross_moment(M.data(), MSET3(q, q.E), MSET3(q, q.E, 1, 0), map, A, A, ex, ey, ez, s1);
  for (double v : M) EXPECT_EQ(v, 0.0);
  // A-raised-a on x alone: the diagonal element (x, x) holds q_y b_z + q_z b_y
  const std::vector<double> zero(kHermiteCoeffTableSize, 0.0);
  // A single zero row can serve for any unused argument because the assembler only reads through
  // it.
  const double* z = zero.data();
  prim_assemble_products_tensor(T.data(), MSET3(q, q.E), z, z, z, z, z, z, z, z, z, z, z, z, q.row(q.dA, 0, 1, 0), z,
                                z, z, z, z, z, z, z, z, z, z, map, A, A, ex, ey, ez, s3);
  // Block 0 is the (x, x) element. Subtracting the trace cancels its own x term and leaves just
  // the y and z terms, whose rows are zero here.
  for (int k = 0; k < s3; ++k) EXPECT_EQ(T[k], 0.0);
  // This call passes the complete row sets and replaces the contents of T left by the previous
  // one.
  prim_assemble_products_tensor(T.data(), MSET3(q, q.E), MSET3(q, q.dA), MSET3(q, q.dB), MSET3(q, q.E, 1, 0),
                                MSET3(q, q.E, 0, 1), MSET3(q, q.dA, 1, 0), MSET3(q, q.dA, 0, 1), MSET3(q, q.dB, 1, 0),
                                MSET3(q, q.dB, 0, 1), map, A, A, ex, ey, ez, s3);
  // the same first part from the tensor's own formula with C = D
  const double r[3] = {0.2, -0.1, 0.4};
  double ga[3], gad[3], gb[3], gbd[3], f[3], fA[3], fB[3];
  for (int k = 0; k < 3; ++k) {
    q.axis(k, r, &ga[k], &gad[k], &gb[k], &gbd[k]);
    f[k] = ga[k] * gb[k];
    fA[k] = -gad[k] * gb[k];
    fB[k] = -ga[k] * gbd[k];
  }
  const double rho = f[0] * f[1] * f[2];
  double grad[3], trace = 0;
  for (int k = 0; k < 3; ++k) grad[k] = rho / f[k] * -(fA[k] + fB[k]);
  for (int k = 0; k < 3; ++k) trace += 2 * rho + (2 * r[k] - A[k] - B[k]) * grad[k];
  for (int m = 0; m < 3; ++m)
    for (int n = 0; n < 3; ++n) {
      // With C = D both parts containing R vanish. B still appears because the first part gets its
      // powers from the raised rows, not from the centres passed in.
      double t = (m == n ? 2 * rho : 0.0) + (2 * r[n] - A[n] - B[n]) * grad[m];
      if (m == n) t -= trace;
      EXPECT_NEAR(q.value(T.data() + (3 * m + n) * s3, L + 3, r), 0.25 * t, 1e-11 * (1 + std::fabs(rho)));
    }
}

#undef MSET3

}  // namespace
}  // namespace kelvane
