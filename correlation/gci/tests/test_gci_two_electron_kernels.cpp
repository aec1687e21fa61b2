// Two-electron coupling kernels: each block, probed with unit vectors, against
// the element tables and matrix forms of the kernels, and the internal ones
// against whole Slater-Condon elements.
#include <gtest/gtest.h>

#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_kernels.h"
#include "correlation/gci/gci_two_electron_kernels.h"
#include "correlation/gci/tests/gci_probe.h"

namespace kelvane {
namespace {

using gci_probe::probe_couple;
using gci_probe::tri;
using gci_probe::Vec;
using gci_probe::worst;
using KernelGciTwoElectronKernels = std::function<void(double*, double*, const double*, const double*)>;

// The vector gets n + 1 values, so data() points at real storage even for n = 0. Different seeds
// keep blocks used side by side distinct, so a kernel that reads the wrong one gives different
// numbers.
Vec random_block(int64_t n, uint64_t seed) {
  ci_oracle::Random g(seed);
  Vec v(n + 1);
  for (double& x : v) x = g.next();
  return v;
}

// Lists the pairs u > v in the order that numbers the elements of a packed strict triangle: (u, v)
// sits at u(u-1)/2 + v. For m = 3 this gives (1,0), (2,0), (2,1); for m = 1 the list is empty.
std::vector<std::pair<int64_t, int64_t>> pairs_of(int m) {
  std::vector<std::pair<int64_t, int64_t>> p;
  for (int64_t u = 1; u < m; ++u)
    for (int64_t v = 0; v < u; ++v) p.push_back({u, v});
  return p;
}

TEST(GciTwoElectronKernels, InternalDoubleReplacements) {
  ci_test::ensure_runtime();
  // Read once the runtime is up, so that its startup does not count. The comparison at the end of
  // the test then fails if a kernel keeps pool memory.
  const int64_t free_before = ci_test::pool_free();
  const int n = 5;
  for (int m : {1, 3}) {
    SCOPED_TRACE(m);
    const Vec R = random_block(int64_t{n} * n * n * n, 3);
    const Vec Rv = random_block(int64_t{n} * n * n * m, 4);
    // Row-major over four internal orbitals, last index fastest.
    auto r4 = [&](int i, int j, int o, int k) { return R[((i * n + j) * n + o) * n + k]; };
    // The external index t comes last and runs fastest, so the m values for one internal triple
    // are contiguous.
    auto r3 = [&](int i, int j, int o, int64_t t) { return Rv[((i * n + j) * n + o) * m + t]; };
    // The four orbitals differ from each other, so exchanging two of them in a kernel addresses
    // another element of R.
    const int A = 0, B = 3, C = 1, D = 4, sign = -1;
    // With these values r4(D,B,C,A) is R[580] and r4(D,A,C,B) is R[508], so same = R[508] - R[580]
    // and opp = -R[580]. Opposite spins have no exchange term.
    const double same = sign * (r4(D, B, C, A) - r4(D, A, C, B)), opp = sign * r4(D, B, C, A);
    // Lengths of the scalar, vector, square and triangle blocks, indexed by s. For m = 1 the
    // triangle length is 0, so that form is run on an empty block.
    const int64_t sizes[] = {1, m, int64_t{m} * m, int64_t{m} * (m - 1) / 2};
    using Fn = void (*)(double*, double*, const double*, const double*, const double*, int32_t, int32_t, int32_t,
                        int32_t, int32_t, int32_t, int32_t);
    const Fn same_fn[] = {gci_couple_oooo_same_vector, gci_couple_oooo_same_square, gci_couple_oooo_same_triangle};
    const Fn opp_fn[] = {gci_couple_oooo_opposite_vector, gci_couple_oooo_opposite_square,
                         gci_couple_oooo_opposite_triangle};
    for (int s = 0; s < 4; ++s)
      for (int form = 0; form < 2; ++form) {
        auto H = probe_couple(
            [&](double* y1, double* y2, const double* x1, const double* x2) {
              // The scalar kernels take no m, so they cannot share the function tables; the tables
              // therefore start at the vector form and are indexed by s - 1.
              if (s == 0)
                (form ? gci_couple_oooo_opposite_scalar : gci_couple_oooo_same_scalar)(y1, y2, x1, x2, R.data(), A, B,
                                                                                       C, D, sign, n);
              else
                (form ? opp_fn : same_fn)[s - 1](y1, y2, x1, x2, R.data(), A, B, C, D, sign, n, m);
            },
            sizes[s], sizes[s]);
        const double h = form ? opp : same;
        // No external orbital changes in a purely internal replacement, so the whole block is one
        // number times the unit matrix, whatever its shape.
        EXPECT_LT(worst(H, [&](int64_t i, int64_t j) { return i == j ? h : 0.0; }), 1e-15);
      }
    // One new external: w(t) of the three forms and the four update shapes.
    auto v_same = [&](int64_t t) { return sign * (r3(C, A, B, t) - r3(C, B, A, t)); };
    // The two opposite-spin vectors are the separate terms of v_same, which equals v_opp1 -
    // v_opp2. Which one applies depends on the kernel: among the rows below, only the plain
    // vector-square form takes v_opp1.
    auto v_opp1 = [&](int64_t t) { return sign * r3(C, A, B, t); };
    auto v_opp2 = [&](int64_t t) { return sign * r3(C, B, A, t); };
    using W = std::function<double(int64_t)>;
    const auto ps = pairs_of(m);
    struct Row {
      void (*fn)(double*, double*, const double*, const double*, const double*, int32_t, int32_t, int32_t, int32_t,
                 int32_t, int32_t);
      W w;
      // The shape fixes both the block lengths passed to the probe and the pattern of nonzero
      // elements expected from it.
      int shape;  // 0 scalar-vector, 1 vector-square slow, 2 fast, 3 vector-triangle
    };
    const Row rows[] = {{gci_couple_ooov_same_scalar_vector, v_same, 0},
                        {gci_couple_ooov_opposite_scalar_vector, v_opp2, 0},
                        {gci_couple_ooov_same_vector_square, v_same, 1},
                        {gci_couple_ooov_opposite_vector_square, v_opp1, 1},
                        {gci_couple_ooov_same_vector_square_t, v_same, 2},
                        {gci_couple_ooov_opposite_vector_square_t, v_opp2, 2},
                        {gci_couple_ooov_same_vector_triangle, v_same, 3},
                        {gci_couple_ooov_opposite_vector_triangle, v_opp2, 3}};
    for (const Row& row : rows) {
      const int64_t n1 = row.shape == 0 ? 1 : m, n2 = row.shape == 0 ? m : row.shape == 3 ? int64_t(ps.size()) : m * m;
      auto H = probe_couple(
          [&](double* y1, double* y2, const double* x1, const double* x2) {
            row.fn(y1, y2, x1, x2, Rv.data(), A, B, C, sign, n, m);
          },
          n1, n2);
      EXPECT_LT(worst(H,
                      [&](int64_t i, int64_t e) {
                        switch (row.shape) {
                          case 0: return row.w(e);
                          // A square element is e = slow * m + fast. For m = 3, e = 5 means slow
                          // 1, fast 2: shape 1 expects w(1) in row 2, shape 2 expects w(2) in row
                          // 1.
                          case 1: return e % m == i ? row.w(e / m) : 0.0;
                          case 2: return e / m == i ? row.w(e % m) : 0.0;
                          default: {
                            const auto [u, v] = ps[e];
                            // A triangle element stands for an antisymmetric pair, so it couples
                            // to both of its orbitals with opposite signs. For m = 3, e = 2 is the
                            // pair (2, 1): row 1 holds w(2) and row 2 holds -w(1).
                            return i == v ? row.w(u) : i == u ? -row.w(v) : 0.0;
                          }
                        }
                      }),
                1e-15)
          << "shape " << row.shape;
    }
  }
  // With the gathered (oo|oo) block the same-spin scalar kernel is the whole
  // element of the double replacement (0, 1) -> (2, 4) in alpha.
  const int c = 5;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(c, 8);
  Vec oo(c * c * c * c);
  // The block spans all five orbitals from 0, so the orbital numbers 0, 1, 2, 4 also serve as
  // positions in it.
  gci_gather_integral_block(oo.data(), x.v.data(), 0, 0, 0, 0, c, c, c, c, 0);
  // Three alpha orbitals followed by one beta orbital. Alpha 3 and beta 2 are common to both
  // determinants, which leaves exactly two replacements.
  const std::vector<int32_t> first = {0, 1, 3, 2}, second = {2, 3, 4, 2};
  int32_t oa[2], ob[2], phase = 0;
  // Asserted rather than expected, because the phase found here is the sign handed to the kernel.
  // The sign matters: putting 2 for 0 and 4 for 1 in (0, 1, 3) gives (2, 4, 3), one swap away from
  // ascending order.
  ASSERT_EQ(gci_find_excitation(second.data(), first.data(), oa, ob, &phase, 3), 2);
  // With x1 = 0, x2 = 1 and both results starting at zero, y1 ends up as the bare matrix element.
  double y1 = 0.0, y2 = 0.0, x1 = 0.0, x2 = 1.0;
  gci_couple_oooo_same_scalar(&y1, &y2, &x1, &x2, oo.data(), 0, 1, 2, 4, phase, c);
  EXPECT_NEAR(y1, gci_determinant_element(x.h.data(), x.v.data(), second.data(), first.data(), 3, 1), 1e-14);
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

TEST(GciTwoElectronKernels, ExternalReplacements) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  const int nr = 4, A = 1, B = 3, sign = -1;
  // 32 external orbitals take the square products through the blocked
  // multiply.
  for (int m : {1, 2, 4, 32}) {
    SCOPED_TRACE(m);
    const int64_t mm = int64_t{m} * m;
    // The seeds 10 + m, 20 + m and 30 + m never coincide for the sizes used, so the Coulomb-type
    // block, the exchange block and the three-external block hold different numbers.
    const Vec Rc = random_block(nr * nr * mm, 10 + m), Rx = random_block(nr * nr * mm, 20 + m);
    const Vec Rv = random_block(nr * mm * m, 30 + m);
    auto at = [&](const Vec& R, int i, int j, int64_t a, int64_t b) { return R[((i * nr + j) * m + a) * m + b]; };
    // A is fixed as the only internal index; the three external ones follow, k fastest.
    auto ov = [&](int64_t i, int64_t j, int64_t k) { return Rv[((A * m + i) * m + j) * m + k]; };
    const auto ps = pairs_of(m);
    const int64_t nt = static_cast<int64_t>(ps.size());
    const double *rc = Rc.data(), *rx = Rx.data();
    struct Row {
      const char* name;
      KernelGciTwoElectronKernels k;
      int64_t n1, n2;
      std::function<double(int64_t, int64_t)> expect;
    };
    // Coefficient matrices of the square and triangle forms.
    auto wc = [&](int64_t a, int64_t b) { return sign * at(Rc, B, A, a, b); };
    // Same-spin coefficients subtract the exchange block rx from wc. Kernels that are passed only
    // rc are checked against wc or against elements of Rc directly.
    auto wd = [&](int64_t a, int64_t b) { return sign * (at(Rc, B, A, a, b) - at(Rx, B, A, a, b)); };
    // Y1 = X2 Wf + Ws^T X2 on squares [slow][fast]: H[(s,l)][(s2,k)].
    auto square = [&](auto wf, auto ws) {
      // Captures by value: wf and ws are parameters of the outer lambda and are gone by the time
      // the table calls this one.
      return [=](int64_t r, int64_t e) {
        const int64_t s = r / m, l = r % m, s2 = e / m, k = e % m;
        // One index is replaced while the other stays. For m = 2, r = 1 is (0, 1): against e = 0,
        // (0, 0), the slow index stays and the element is wf(0, 1); against e = 3, (1, 1), the
        // fast one stays and it is ws(1, 0). When both indices agree, the two terms add.
        return (s == s2 ? wf(k, l) : 0.0) + (l == k ? ws(s2, s) : 0.0);
      };
    };
    // Y1 = X2 W + W^T X2 on antisymmetric matrices, element (u, v) of unit X2(u2, v2).
    auto triangle = [&](auto w) {
      return [=](int64_t r, int64_t e) {
        const auto [u, v] = ps[r];
        const auto [u2, v2] = ps[e];
        // The unit vector of a packed triangle unfolds to +1 at (u2, v2) and -1 at (v2, u2).
        auto X = [&](int64_t a, int64_t b) { return a == u2 && b == v2 ? 1.0 : a == v2 && b == u2 ? -1.0 : 0.0; };
        double y = 0.0;
        // The sum runs over the full matrix, since w itself has no symmetry. For m = 2 the single
        // pair (1, 0) with itself gives w(0, 0) + w(1, 1).
        for (int64_t k = 0; k < m; ++k) y += X(u, k) * w(k, v) + w(k, u) * X(k, v);
        return y;
      };
    };
    auto square_triangle = [&](bool fast) {
      return [=](int64_t r, int64_t e) {
        const auto [u, v] = ps[r];
        const int64_t slow = e / m, f = e % m;
        // rr is the square's index that gets replaced and kept the one that must reappear in the
        // pair; fast selects which is which.
        const int64_t rr = fast ? f : slow, kept = fast ? slow : f;
        // For m = 2, pair (1, 0) and fast = false, e = 2 (slow 1, fast 0) keeps v and gives +sign
        // Rc(B,A,1,1), while e = 1 (slow 0, fast 1) keeps u and gives -sign Rc(B,A,0,0).
        return (kept == v ? sign * at(Rc, B, A, rr, u) : 0.0) - (kept == u ? sign * at(Rc, B, A, rr, v) : 0.0);
      };
    };
    const Row rows[] = {
        {"opposite_scalar_square",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_oovv_opposite_scalar_square(y1, y2, x1, x2, rc, A, B, sign, nr, m);
         },
         1, mm, [&](int64_t, int64_t e) { return sign * at(Rc, A, B, e / m, e % m); }},
        {"same_scalar_triangle",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_oovv_same_scalar_triangle(y1, y2, x1, x2, rc, A, B, sign, nr, m);
         },
         1, nt,
         [&](int64_t, int64_t e) {
           const auto [u, v] = ps[e];
           // Exchange is the same block with u and v swapped, so this form needs no rx.
           return sign * (at(Rc, A, B, u, v) - at(Rc, A, B, v, u));
         }},
        {"same_vector",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           // The expected element in row t, column s is wd(s, t), with the indices transposed; the
           // two vector forms after it follow the same convention with wc.
           gci_couple_oovv_same_vector(y1, y2, x1, x2, rc, rx, A, B, sign, nr, m);
         },
         m, m, [&](int64_t t, int64_t s) { return wd(s, t); }},
        {"opposite_vector",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_oovv_opposite_vector(y1, y2, x1, x2, rc, A, B, sign, nr, m);
         },
         m, m, [&](int64_t t, int64_t s) { return wc(s, t); }},
        {"cross_vector",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_oovv_cross_vector(y1, y2, x1, x2, rc, A, B, sign, nr, m);
         },
         m, m, [&](int64_t t, int64_t s) { return wc(s, t); }},
        {"square_a",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_oovv_square_a(y1, y2, x1, x2, rc, rx, A, B, sign, nr, m);
         },
         mm, mm, square(wd, wc)},
        {"square_b",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           // Mirror image of square_a: here the slow index carries the exchange-corrected matrix
           // and the fast index the plain one.
           gci_couple_oovv_square_b(y1, y2, x1, x2, rc, rx, A, B, sign, nr, m);
         },
         mm, mm, square(wc, wd)},
        {"same_triangle",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_oovv_same_triangle(y1, y2, x1, x2, rc, rx, A, B, sign, nr, m);
         },
         nt, nt, triangle(wd)},
        {"opposite_triangle",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_oovv_opposite_triangle(y1, y2, x1, x2, rc, A, B, sign, nr, m);
         },
         nt, nt, triangle(wc)},
        {"square_triangle",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_oovv_square_triangle(y1, y2, x1, x2, rc, A, B, sign, nr, m);
         },
         nt, mm, square_triangle(false)},
        {"square_triangle_t",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_oovv_square_triangle_t(y1, y2, x1, x2, rc, A, B, sign, nr, m);
         },
         nt, mm, square_triangle(true)},
        {"ovvv_vector_square",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_ovvv_vector_square(y1, y2, x1, x2, Rv.data(), A, sign, nr, m);
         },
         m, mm, [&](int64_t k, int64_t e) { return sign * ov(e / m, e % m, k); }},
        {"ovvv_vector_square_t",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           // Same integrals as the form above, with the slow and fast indices of the square
           // exchanged.
           gci_couple_ovvv_vector_square_t(y1, y2, x1, x2, Rv.data(), A, sign, nr, m);
         },
         m, mm, [&](int64_t k, int64_t e) { return sign * ov(e % m, e / m, k); }},
        {"ovvv_vector_triangle",
         [&](double* y1, double* y2, const double* x1, const double* x2) {
           gci_couple_ovvv_vector_triangle(y1, y2, x1, x2, Rv.data(), A, sign, nr, m);
         },
         m, nt,
         [&](int64_t k, int64_t e) {
           const auto [u, v] = ps[e];
           return sign * (ov(u, v, k) - ov(v, u, k));
         }},
    };
    for (const Row& row : rows) {
      auto H = probe_couple(row.k, row.n1, row.n2);
      // Looser than the 1e-15 of the internal test, because an element here can be a sum of
      // several terms whose rounding depends on the order of addition.
      EXPECT_LT(worst(H, row.expect), 1e-14) << row.name;
    }
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

}  // namespace
}  // namespace kelvane
