// The list evaluator and the products with the derivative blocks, against
// explicit dense B matrices and Hessians of the coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/internal.h"
#include "geometry/tests/block_layout.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using test::atom_of;
using test::curvature;

// The comma expression drops the result of mem_hook and stores true. As the initialiser of a
// function-local static it runs once per process, so each test may call this without repeating the
// 16777216 (1 << 24) request.
void ensure_pool_internal() {
  static bool created = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
  (void)created;
}

// A structure of 6 atoms with one coordinate of every type, a linear-bend
// pair with an axis reference (i == j) and an entry of an unknown type in
// the middle.
struct Fixture {
  std::vector<double> x;
  std::vector<InternalCoordinate> list;
  // n3 is three Cartesians for each of the 6 atoms; n is set in the constructor and leaves out the
  // terminating entry of type 0.
  int n3 = 18, n = 0;
  // Per coordinate: one value, 12 first derivatives (4 slots of 3) and 78 second derivatives.
  std::vector<double> values, B, C;

  explicit Fixture(unsigned seed) {
    ensure_pool_internal();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(-0.4, 0.4);
    // Atoms 2-3-4 nearly straight, the others around them.
    const double base[18] = {0, 1.5, 0.3, 1.4, 0.2, -0.5, -1.8, 0.1, 0.2,
                             0, 0, 0,    2.1, 0.1, 0.05, -0.5, -1.6, 1.0};
    // Atoms 2, 3 and 4 keep their base positions whatever the seed, so the linear bends over them
    // stay close to straight; only atoms 0, 1 and 5 are displaced.
    x.assign(base, base + 18);
    for (int a = 0; a < 18; ++a)
      if (a / 3 != 2 && a / 3 != 3 && a / 3 != 4) x[a] += d(rng);
    // Entry 1 names atoms 777 and 999 in slots a stretch does not use; reading them would index
    // far past the 18 values of x. Entry 4 is the unknown type, and entries 7 and 8 have i == j.
    // Tests refer to these positions by number, so new entries belong at the end, before the
    // terminator.
    list = {{1, 0, 1, -1, -1}, {1, 3, 2, 777, 999}, {2, 0, 3, 1, -1}, {3, 0, 3, 1, 5},
            {9, 0, 1, 2, 3},   {4, 0, 2, 3, 4},     {5, 0, 2, 3, 4},  {4, 2, 2, 3, 4},
            {5, 2, 2, 3, 4},   {2, 5, 3, 4, -1},    {0, 0, 0, 0, 0}};
    n = static_cast<int>(list.size()) - 1;
    // -5.0 is a marker: it still stands wherever the evaluator writes no value.
    values.assign(n, -5.0);
    B.assign(12 * n, 0.0);
    C.assign(78 * n, 0.0);
    icoord_evaluate(values.data(), B.data(), C.data(), x.data(), list.data());
  }

  // Dense B (n x 3N) from the blocks.
  std::vector<double> dense_b(const std::vector<double>& blocks) const {
    std::vector<double> D(n * n3, 0.0);
    // The += matters for entries 7 and 8, where slots 0 and 1 both name atom 2 and their
    // derivatives must be added in the same columns.
    for (int c = 0; c < n; ++c)
      for (int s = 0; s < icoord_slot_count(list[c].type); ++s)
        for (int a = 0; a < 3; ++a) D[c * n3 + 3 * atom_of(list[c], s) + a] += blocks[12 * c + 3 * s + a];
    return D;
  }

  // Dense Hessian (3N x 3N) of coordinate c from its curvature block.
  std::vector<double> dense_hessian(int c) const {
    std::vector<double> H(n3 * n3, 0.0);
    int slots = icoord_slot_count(list[c].type);
    // Both orders of a slot pair are visited, so H is filled as a full matrix and not as one
    // triangle.
    for (int s = 0; s < slots; ++s)
      for (int t = 0; t < slots; ++t)
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b)
            H[(3 * atom_of(list[c], s) + a) * n3 + 3 * atom_of(list[c], t) + b] +=
                curvature(&C[78 * c], s, a, t, b);
    return H;
  }
};

TEST(InternalCoordinates, EvaluatorBlocksMatchFiniteDifferences) {
  for (unsigned seed : {1u, 2u, 3u}) {
    Fixture f(seed);
    EXPECT_EQ(f.values[4], -5.0);  // unknown type: value unwritten
    for (int k = 0; k < 12; ++k) EXPECT_EQ(f.B[12 * 4 + k], 0.0);
    std::vector<double> Bd = f.dense_b(f.B);
    const double h = 1e-5;
    for (int r = 0; r < f.n3; ++r) {
      std::vector<double> xp = f.x, xm = f.x, vp(f.n), vm(f.n), bp(12 * f.n), bm(12 * f.n);
      xp[r] += h;
      xm[r] -= h;
      // First derivatives are enough here: their differences give the numerical Hessian, so no
      // curvature output is requested.
      icoord_evaluate(vp.data(), bp.data(), nullptr, xp.data(), f.list.data());
      icoord_evaluate(vm.data(), bm.data(), nullptr, xm.data(), f.list.data());
      std::vector<double> Bp = f.dense_b(bp), Bm = f.dense_b(bm);
      for (int c = 0; c < f.n; ++c) {
        // The unknown type has no value to difference.
        if (c == 4) continue;
        double num = (vp[c] - vm[c]) / (2 * h);
        EXPECT_NEAR(Bd[c * f.n3 + r], num, 1e-6 * (1 + std::fabs(num))) << c << " " << r;
        std::vector<double> H = f.dense_hessian(c);
        for (int s = 0; s < f.n3; ++s) {
          // Row r of the Hessian is the change of the gradient row when Cartesian r moves.
          double hn = (Bp[c * f.n3 + s] - Bm[c * f.n3 + s]) / (2 * h);
          EXPECT_NEAR(H[r * f.n3 + s], hn, 1e-5 * (1 + std::fabs(hn))) << c << " " << r << " " << s;
        }
      }
    }
  }
}

TEST(InternalCoordinates, SlotsOfAtomReferencesSumToZeroAndUnusedSlotsStayZero) {
  Fixture f(4);
  for (int c = 0; c < f.n; ++c) {
    const InternalCoordinate& e = f.list[c];
    int slots = icoord_slot_count(e.type);
    for (int k = 3 * slots; k < 12; ++k) EXPECT_EQ(f.B[12 * c + k], 0.0) << c;
    // Moving the atoms together leaves a coordinate unchanged, so its slot gradients cancel in x,
    // y and z. The check is confined to entries with slots and with distinct i and j.
    if (slots == 0 || e.i == e.j) continue;
    for (int a = 0; a < 3; ++a) {
      double sum = 0;
      for (int s = 0; s < slots; ++s) sum += f.B[12 * c + 3 * s + a];
      EXPECT_NEAR(sum, 0.0, 1e-13) << c;
    }
  }
  // A stretch has zero blocks for slots 3 and 4, a bend for slot 4.
  for (int k = 21; k < 78; ++k) EXPECT_EQ(f.C[k], 0.0);
  // Blocks are stored slot by slot: slots 1 and 2 take 6 + 9 + 6 = 21 numbers, slot 3 adds 9 + 9 +
  // 6 to reach 45, slot 4 adds 27 + 6 to reach 78. Entry 2 is a bend, so its tail starts at 45.
  for (int k = 45; k < 78; ++k) EXPECT_EQ(f.C[78 * 2 + k], 0.0);
}

TEST(InternalCoordinates, SecondDerivativesOnlyWithFirstDerivatives) {
  Fixture f(5);
  std::vector<double> v(f.n), C(78 * f.n, 3.0);
  // Without a first-derivative array the curvature output is expected to be cleared, not left at
  // 3.0, and the values must equal those of the full evaluation exactly.
  icoord_evaluate(v.data(), nullptr, C.data(), f.x.data(), f.list.data());
  for (double c : C) EXPECT_EQ(c, 0.0);
  for (int c = 0; c < f.n; ++c) {
    if (c == 4) continue;
    EXPECT_EQ(v[c], f.values[c]);
  }
}

TEST(InternalCoordinates, BMatrixProductsMatchDenseAndAreAdjoint) {
  Fixture f(6);
  std::vector<double> Bd = f.dense_b(f.B);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> d(-1, 1);
  std::vector<double> x(f.n3), q(f.n);
  for (double& v : x) v = d(rng);
  for (double& v : q) v = d(rng);
  std::vector<double> Bx(f.n, 0.5), Btq(f.n3, -0.25);  // the products add
  // The argument positions stay the same in both calls; the last flag picks the direction. With 0
  // the Cartesian vector is read and Bx is added to, with 1 q is read and Btq is added to.
  icoord_bmatrix_product(f.B.data(), x.data(), Bx.data(), f.list.data(), 0);
  icoord_bmatrix_product(f.B.data(), Btq.data(), q.data(), f.list.data(), 1);
  double lhs = 0, rhs = 0;
  for (int c = 0; c < f.n; ++c) {
    double e = 0.5;
    for (int r = 0; r < f.n3; ++r) e += Bd[c * f.n3 + r] * x[r];
    EXPECT_NEAR(Bx[c], e, 1e-13);
    // The starting offsets 0.5 and -0.25 are taken off again, so that lhs is q.(Bx) and rhs is
    // x.(Btq), which must agree.
    lhs += q[c] * (Bx[c] - 0.5);
  }
  for (int r = 0; r < f.n3; ++r) {
    double e = -0.25;
    for (int c = 0; c < f.n; ++c) e += Bd[c * f.n3 + r] * q[c];
    EXPECT_NEAR(Btq[r], e, 1e-13);
    rhs += x[r] * (Btq[r] + 0.25);
  }
  EXPECT_NEAR(lhs, rhs, 1e-12);
}

TEST(InternalCoordinates, CurvatureProductMatchesDenseHessians) {
  Fixture f(7);
  std::mt19937 rng(12);
  std::uniform_real_distribution<double> d(-1, 1);
  // The output has the 12-per-coordinate layout of B, which is why dense_b can fold it onto atoms.
  std::vector<double> v(f.n3), out(12 * f.n, 0.0);
  for (double& e : v) e = d(rng);
  icoord_curvature_product(f.C.data(), v.data(), out.data(), f.list.data());
  // Per coordinate, the slot form of H_c v equals the dense product on the
  // atoms (slots of one atom added).
  std::vector<double> dense = f.dense_b(out);
  for (int c = 0; c < f.n; ++c) {
    std::vector<double> H = f.dense_hessian(c);
    for (int r = 0; r < f.n3; ++r) {
      double e = 0;
      for (int s = 0; s < f.n3; ++s) e += H[r * f.n3 + s] * v[s];
      EXPECT_NEAR(dense[c * f.n3 + r], e, 1e-10 * (1 + std::fabs(e))) << c << " " << r;
    }
  }
}

TEST(InternalCoordinates, CartesianMetricFullAndPacked) {
  Fixture f(8);
  std::vector<double> B2 = f.B;
  // Factors from 1.00 to 1.06 make the two B arrays differ, so the product is not symmetric and
  // swapped arguments or a transposed result would show.
  for (size_t k = 0; k < B2.size(); ++k) B2[k] *= 1.0 + 0.01 * static_cast<double>(k % 7);
  std::vector<double> w(f.n);
  for (int c = 0; c < f.n; ++c) w[c] = 0.5 + 0.1 * c;
  std::vector<double> D1 = f.dense_b(f.B), D2 = f.dense_b(B2);
  std::vector<double> M(f.n3 * f.n3, 0.0), P(f.n3 * (f.n3 + 1) / 2, 0.0);
  icoord_cartesian_metric(M.data(), f.B.data(), B2.data(), w.data(), f.list.data(), f.n3, f.n, 1);
  icoord_cartesian_metric(P.data(), f.B.data(), B2.data(), w.data(), f.list.data(), f.n3, f.n, 0);
  icoord_cartesian_metric(P.data(), f.B.data(), B2.data(), w.data(), f.list.data(), f.n3, f.n, 0);
  for (int r = 0; r < f.n3; ++r) {
    for (int s = 0; s < f.n3; ++s) {
      double e = 0;
      // Rows come from the second B array, columns from the first.
      for (int c = 0; c < f.n; ++c) e += D2[c * f.n3 + r] * w[c] * D1[c * f.n3 + s];
      EXPECT_NEAR(M[r * f.n3 + s], e, 1e-12);
      if (s <= r) {
        EXPECT_NEAR(P[r * (r + 1) / 2 + s], 2 * e, 1e-12);  // called twice: adds
      }
    }
  }
}

TEST(InternalCoordinates, StretchMetricIsProjectorOnBond) {
  ensure_pool_internal();
  double x[6] = {0.1, 0.2, 0.3, 1.0, -0.7, 1.5};
  InternalCoordinate list[2] = {{1, 0, 1, -1, -1}, {0, 0, 0, 0, 0}};
  double v, B[12], C[78], w = 1.0, M[36] = {};
  icoord_evaluate(&v, B, C, x, list);
  icoord_cartesian_metric(M, B, B, &w, list, 6, 1, 1);
  double u[3] = {(0.1 - 1.0) / v, (0.2 + 0.7) / v, (0.3 - 1.5) / v};
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) {
      // The stretch gradient is +u on atom 0 and -u on atom 1, with u the unit vector from atom 1
      // to atom 0. Products within one atom are therefore positive multiples of u u^T, and those
      // across atoms negative.
      double sign = (a < 3) == (b < 3) ? 1.0 : -1.0;
      EXPECT_NEAR(M[a * 6 + b], sign * u[a % 3] * u[b % 3], 1e-15);
    }
}

TEST(InternalCoordinates, GradientCurvatureMatchesDenseSum) {
  Fixture f(9);
  std::vector<double> g(f.n);
  // The weights run from 0.3 down to -0.33, so both signs occur.
  for (int c = 0; c < f.n; ++c) g[c] = 0.3 - 0.07 * c;
  std::vector<double> M(f.n3 * f.n3, 1.0), P(f.n3 * (f.n3 + 1) / 2, 1.0);
  icoord_gradient_curvature(M.data(), f.C.data(), g.data(), f.list.data(), f.n3, f.n, 1);
  icoord_gradient_curvature(P.data(), f.C.data(), g.data(), f.list.data(), f.n3, f.n, 0);
  // S starts at 1.0 like M and P, because the routine adds to what is there.
  std::vector<double> S(f.n3 * f.n3, 1.0);
  for (int c = 0; c < f.n; ++c) {
    std::vector<double> H = f.dense_hessian(c);
    for (int k = 0; k < f.n3 * f.n3; ++k) S[k] += g[c] * H[k];
  }
  for (int r = 0; r < f.n3; ++r)
    for (int s = 0; s < f.n3; ++s) {
      EXPECT_NEAR(M[r * f.n3 + s], S[r * f.n3 + s], 1e-10 * (1 + std::fabs(S[r * f.n3 + s])));
      if (s <= r) {
        EXPECT_NEAR(P[r * (r + 1) / 2 + s], S[r * f.n3 + s], 1e-10 * (1 + std::fabs(S[r * f.n3 + s])));
      }
    }
}

TEST(InternalCoordinates, EmptyListLeavesOutputsAndFillByType) {
  ensure_pool_internal();
  // The terminator comes first, so the arrays of 1 to 6 numbers suffice although one coordinate
  // would need a block of 12.
  InternalCoordinate empty[1] = {{0, 0, 0, 0, 0}};
  double x[3] = {1, 2, 3}, q[1] = {4}, M[6] = {1, 2, 3, 4, 5, 6}, w[1] = {1};
  icoord_bmatrix_product(x, x, q, empty, 0);
  icoord_bmatrix_product(x, x, q, empty, 1);
  icoord_cartesian_metric(M, x, x, w, empty, 3, 0, 0);
  icoord_gradient_curvature(M, x, w, empty, 3, 0, 0);
  EXPECT_EQ(q[0], 4);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(x[k], k + 1);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(M[k], k + 1);

  InternalCoordinate list[] = {{1, 0, 1, -1, -1}, {2, 0, 1, 2, -1}, {3, 0, 1, 2, 3}, {7, 0, 0, 0, 0},
                               {4, 0, 1, 2, 3},   {5, 0, 1, 2, 3},  {0, 0, 0, 0, 0}};
  double out[6] = {-1, -1, -1, -1, -1, -1};
  // The three constants go to stretches, bends, and torsions together with both linear-bend types.
  // Type 7 keeps its -1 but still holds its place, so later results do not shift.
  icoord_fill_by_type(list, out, 1.0, 0.25, 0.125);
  const double expect[6] = {1.0, 0.25, 0.125, -1, 0.125, 0.125};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(out[c], expect[c]);
  // Type 7 is counted too; only the type 0 entry ends the list.
  EXPECT_EQ(icoord_count(list), 6);
}

}  // namespace
}  // namespace kelvane
