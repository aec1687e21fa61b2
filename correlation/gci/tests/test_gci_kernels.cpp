// Integral gathers and the diagonal and one-electron block kernels: each
// kernel's block, probed with unit vectors, against Slater-Condon elements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_kernels.h"
#include "correlation/gci/tests/gci_probe.h"

namespace kelvane {
namespace {

using gci_probe::probe_apply;
using gci_probe::probe_couple;
using gci_probe::tri;
using gci_probe::Vec;
using gci_probe::worst;

// Random integrals of c internal and m external orbitals, together with the blocks that the
// kernels read. In the block names o marks an internal and v an external dimension; f is the
// one-electron part, j Coulomb and k exchange. The tests pass the blocks to a kernel and take the
// expected value from the full integrals in x, so a wrong gather and a wrong kernel both show.
struct Blocks {
  int c, m;
  ci_oracle::Integrals x;
  Vec foo, fov, fvv, joo, koo, jov, kov, jvv, kvv;
  // x is declared before the blocks and so is ready when the body cuts them out of it.
  Blocks(int c_, int m_, uint64_t seed) : c(c_), m(m_), x(ci_oracle::random_integrals(c_ + m_, seed)) {
    // Each array has one element more than its block needs, so none is empty even when a dimension
    // is 0.
    foo.resize(c * c + 1);
    fov.resize(c * m + 1);
    fvv.resize(m * m + 1);
    gci_cut_one_electron_block(foo.data(), x.h.data(), 0, 0, c, c);
    gci_cut_one_electron_block(fov.data(), x.h.data(), 0, c, c, m);
    gci_cut_one_electron_block(fvv.data(), x.h.data(), c, c, m, m);
    for (Vec* v : {&joo, &koo}) v->resize(c * c * c + 1);
    for (Vec* v : {&jov, &kov}) v->resize(c * c * m + 1);
    for (Vec* v : {&jvv, &kvv}) v->resize(c * m * m + 1);
    gci_gather_coulomb_exchange(joo.data(), koo.data(), x.v.data(), 0, 0, c, c, c);
    // The external orbital is named first and runs fastest in the result: the element for summed
    // orbital k, internal i and external a is at (k * c + i) * m + a.
    gci_gather_coulomb_exchange(jov.data(), kov.data(), x.v.data(), c, 0, m, c, c);
    gci_gather_coulomb_exchange(jvv.data(), kvv.data(), x.v.data(), c, c, m, m, c);
  }
  // Element of the replacement p -> q (absolute orbitals) with internal
  // spectators only.
  double single(const std::vector<int32_t>& ls, const std::vector<int32_t>& lo, int p, int q) const {
    // The first list holds the electrons with the spin of the replaced one, which contribute
    // Coulomb and exchange; the second list contributes Coulomb alone. The result carries no
    // phase, so the tests multiply by their sign themselves.
    return gci_single_element(x.h.data(), x.v.data(), ls.data(), lo.data(), p, q, int(ls.size()), int(lo.size()));
  }
};

// Checks the layout of the gathered blocks element by element. The index i is slowest, then j, o
// and k, while the arguments name the dimensions in the reverse order.
TEST(GciKernels, GathersFollowTheCatalogue) {
  const int c = 3, m = 4;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(c + m, 2);
  struct Gather {
    int k0, o0, j0, i0, nk, no, nj, ni, exchange;
  };
  // The rows vary which dimensions are external and cover both integral orders. The last one has
  // nk = 0, an empty block for which nothing may be written.
  const Gather table[] = {{0, 0, 0, 0, c, c, c, c, 0}, {c, 0, 0, 0, m, c, c, c, 0}, {c, c, 0, 0, m, m, c, c, 0},
                          {c, c, 0, 0, m, m, c, c, 1}, {c, c, c, 0, m, m, m, c, 0}, {c, c, 0, 0, 0, m, c, c, 1}};
  for (const Gather& g : table) {
    // One element past the block is set to -9 and must still hold that value afterwards. For the
    // empty block it is the whole array.
    Vec b(int64_t{g.ni} * g.nj * g.no * g.nk + 1, -9.0);
    gci_gather_integral_block(b.data(), x.v.data(), g.k0, g.o0, g.j0, g.i0, g.nk, g.no, g.nj, g.ni, g.exchange);
    double w = 0.0;
    for (int i = 0; i < g.ni; ++i)
      for (int j = 0; j < g.nj; ++j)
        for (int o = 0; o < g.no; ++o)
          for (int k = 0; k < g.nk; ++k) {
            // For c = 3, m = 4 and the third row of the table, i = 1, j = 2, o = 3, k = 0 is found
            // at ((1 * 3 + 2) * 4 + 3) * 4 + 0 = 92. The absolute orbitals are 1, 2, 6 and 3, so
            // the value is (12|63); the exchange row below it has (13|26) there.
            const int I = g.i0 + i, J = g.j0 + j, O = g.o0 + o, K = g.k0 + k;
            const double e = g.exchange ? x.two(I, K, J, O) : x.two(I, J, O, K);
            w = std::max(w, std::fabs(b[((int64_t{i} * g.nj + j) * g.no + o) * g.nk + k] - e));
          }
    // Gathering copies numbers without arithmetic, so the agreement must be exact.
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(b.back(), -9.0);
  }
  Vec J(c * c * m), K(c * c * m);
  gci_gather_coulomb_exchange(J.data(), K.data(), x.v.data(), c, 0, m, c, c);
  for (int k = 0; k < c; ++k)
    for (int i = 0; i < c; ++i)
      for (int a = 0; a < m; ++a) {
        // Coulomb elements are (ia|kk) and exchange elements (ik|ak), with the summed orbital k as
        // the outermost index in both.
        EXPECT_EQ(J[(k * c + i) * m + a], x.two(i, c + a, k, k));
        EXPECT_EQ(K[(k * c + i) * m + a], x.two(i, k, c + a, k));
      }
}

// The external electrons are only spectators in these kernels, so each block must be a single
// number times the unit matrix. The same internal data are run through the four shapes of external
// part.
TEST(GciKernels, DiagonalAndInternalReplacementBlocks) {
  ci_test::ensure_runtime();
  const Blocks b(5, 4, 7);
  const int c = b.c, m = b.m;
  // Orbital 2 is occupied in L1 but not in L2, and orbital 4 in neither, so 2 -> 4 is a proper
  // replacement for L1.
  const std::vector<int32_t> L1 = {0, 2, 3}, L2 = {1, 3};
  // Taking 2 out of 0 2 3 and putting in 4 gives 0 3 4; the positions 1 and 2 add up to 3, so the
  // phase is -1.
  const int p = 2, q = 4, sign = -1;
  const double e = gci_diagonal_element(b.x.h.data(), b.x.v.data(), L1.data(), L2.data(), 3, 2);
  // Sizes of the scalar, vector, square and triangle shapes; for m = 4 they are 1, 4, 16 and 6.
  const int64_t sizes[] = {1, m, int64_t{m} * m, int64_t{m} * (m - 1) / 2};
  using DiagFn = void (*)(double*, const double*, const double*, const double*, const double*, const int32_t*,
                          const int32_t*, int32_t, int32_t, int32_t, int32_t);
  // The scalar kernels take no m and so do not fit these function types. They are called
  // separately, and the tables are indexed with s - 1.
  const DiagFn diag[] = {gci_apply_diagonal_vector, gci_apply_diagonal_square, gci_apply_diagonal_triangle};
  using CoupleFn = void (*)(double*, double*, const double*, const double*, const double*, const double*,
                            const double*, const int32_t*, const int32_t*, int32_t, int32_t, int32_t, int32_t,
                            int32_t, int32_t, int32_t);
  const CoupleFn couple_a[] = {gci_couple_fock_vector_a, gci_couple_fock_square_a, gci_couple_fock_triangle_a};
  const CoupleFn couple_b[] = {gci_couple_fock_vector_b, gci_couple_fock_square_b, gci_couple_fock_triangle_b};
  // Form a replaces an electron with the spin of L1, form b one with the spin of L2. Swapping the
  // two lists moves the exchange sum to the other string, so the two numbers differ and a mix-up
  // would be noticed.
  const double ha = sign * b.single(L1, L2, p, q), hb = sign * b.single(L2, L1, p, q);
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    const int64_t n = sizes[s];
    const auto identity = [](double h) { return [h](int64_t i, int64_t j) { return i == j ? h : 0.0; }; };
    auto D = probe_apply(
        [&](double* y, const double* x) {
          if (s == 0) gci_apply_diagonal_scalar(y, x, b.foo.data(), b.joo.data(), b.koo.data(), L1.data(), L2.data(), 3, 2, c);
          else diag[s - 1](y, x, b.foo.data(), b.joo.data(), b.koo.data(), L1.data(), L2.data(), 3, 2, c, m);
        },
        n);
    EXPECT_LT(worst(D, identity(e)), 1e-13);
    for (int form = 0; form < 2; ++form) {
      // A coupling kernel serves both directions in one call, with y1 and y2 as results and x1 and
      // x2 as inputs. Both sides have the same dimension here because the external part is
      // unchanged.
      auto H = probe_couple(
          [&](double* y1, double* y2, const double* x1, const double* x2) {
            // The kernels take the new orbital q before the old one p, the opposite of the order
            // used by single.
            if (s == 0)
              (form ? gci_couple_fock_scalar_b : gci_couple_fock_scalar_a)(y1, y2, x1, x2, b.foo.data(), b.joo.data(),
                                                                           b.koo.data(), L1.data(), L2.data(), q, p,
                                                                           sign, 3, 2, c);
            else
              (form ? couple_b : couple_a)[s - 1](y1, y2, x1, x2, b.foo.data(), b.joo.data(), b.koo.data(), L1.data(),
                                                  L2.data(), q, p, sign, 3, 2, c, m);
          },
          n, n);
      EXPECT_LT(worst(H, identity(form ? hb : ha)), 1e-13);
    }
  }
  // Without external electrons the scalar kernels give the whole element
  // (the replacement 2 -> 4 has the phase -1 passed as sign).
  const std::vector<int32_t> from = {0, 2, 3, 1, 3}, to = {0, 3, 4, 1, 3};
  // Ties the kernel value to a complete determinant element: alpha 0 2 3 against 0 3 4 with beta 1
  // 3 on both sides. The phase is already contained in ha.
  EXPECT_NEAR(ha, gci_determinant_element(b.x.h.data(), b.x.v.data(), to.data(), from.data(), 3, 2), 1e-13);
  // The same energy from the gathered internal blocks instead of the full integral arrays.
  EXPECT_NEAR(e, gci_eval_diagonal_energy(b.foo.data(), b.joo.data(), b.koo.data(), L1.data(), L2.data(), 3, 2, c),
              1e-13);
}

// Blocks in which an internal electron moves to an external orbital, followed by those in which an
// external electron is moved by the Fock operator of the internal ones.
TEST(GciKernels, ExternalReplacementAndExternalFockBlocks) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  // One external orbital leaves the triangle without pairs, so m = 1 also tests the kernels with
  // an empty side.
  for (int m : {1, 2, 4}) {
    SCOPED_TRACE(m);
    const Blocks b(4, m, 13 + m);
    const int c = b.c;
    // Ls has the spin of the electron that leaves orbital p = 1, and Lo the other spin.
    const std::vector<int32_t> Ls = {0, 1, 3}, Lo = {2};
    const int p = 1, sign = -1;
    // Expected amplitude for moving the electron from p to external orbital s, with the sign that
    // is passed to the kernel included.
    auto w = [&](int64_t s) { return sign * b.single(Ls, Lo, p, c + int(s)); };
    // Expected Fock element between two external orbitals; s lists the internal electrons of the
    // same spin and o those of the other.
    auto g = [&](const std::vector<int32_t>& s, const std::vector<int32_t>& o, int64_t x, int64_t y) {
      return b.single(s, o, c + int(x), c + int(y));
    };
    const double *F = b.fov.data(), *J = b.jov.data(), *K = b.kov.data();
    auto H = probe_couple(
        [&](double* y1, double* y2, const double* x1, const double* x2) {
          gci_couple_fock_scalar_vector(y1, y2, x1, x2, F, J, K, Ls.data(), Lo.data(), p, sign, 3, 1, c, m);
        },
        1, m);
    EXPECT_LT(worst(H, [&](int64_t, int64_t s) { return w(s); }), 1e-13);
    // The whole element: alpha 0 1 3 | beta 2 against alpha 0 3 c+s | beta 2.
    for (int s = 0; s < m; ++s) {
      // Alpha 0 1 3 turns into 0 3 c+s. Orbital 1 was at position 1 and the external one ends at
      // position 2, so the true phase is -1.
      const std::vector<int32_t> col = {0, 3, c + s, 2}, row = {0, 1, 3, 2};
      int32_t oa[2], ob[2], phase = 0;
      ASSERT_EQ(gci_find_excitation(col.data(), row.data(), oa, ob, &phase, 3), 1);
      // The block contains the arbitrary sign given to the kernel. It is divided out and replaced
      // by the real phase before comparing with the determinant element.
      EXPECT_NEAR(phase * H[0][s] / sign, gci_determinant_element(b.x.h.data(), b.x.v.data(), col.data(), row.data(), 3, 1),
                  1e-13);
    }
    const int64_t mm = int64_t{m} * m, mt = int64_t{m} * (m - 1) / 2;
    H = probe_couple(
        [&](double* y1, double* y2, const double* x1, const double* x2) {
          // The lists are passed as Lo, Ls because the electron that moves belongs to the second
          // string here, the one whose external orbital is the slow index of the square.
          gci_couple_fock_vector_square(y1, y2, x1, x2, F, J, K, Lo.data(), Ls.data(), p, sign, 1, 3, c, m);
        },
        m, mm);
    // The spectator t must match the fast index and the new electron fills the slow one. For m =
    // 4, element 6 is s = 1, t = 2 and couples vector element 2 with w(1).
    EXPECT_LT(worst(H, [&](int64_t t, int64_t e) { return e % m == t ? w(e / m) : 0.0; }), 1e-13);
    H = probe_couple(
        [&](double* y1, double* y2, const double* x1, const double* x2) {
          gci_couple_fock_vector_square_t(y1, y2, x1, x2, F, J, K, Ls.data(), Lo.data(), p, sign, 3, 1, c, m);
        },
        m, mm);
    // In the _t form the roles are exchanged: the new electron is the fast index and the spectator
    // the slow one, so element 6 couples vector element 1 with w(2).
    EXPECT_LT(worst(H, [&](int64_t t, int64_t e) { return e / m == t ? w(e % m) : 0.0; }), 1e-13);
    H = probe_couple(
        [&](double* y1, double* y2, const double* x1, const double* x2) {
          gci_couple_fock_vector_triangle(y1, y2, x1, x2, F, J, K, Ls.data(), Lo.data(), p, sign, 3, 1, c, m);
        },
        m, mt);
    EXPECT_LT(worst(H,
                    [&](int64_t t, int64_t e) {
                      // Searches for the pair u > v stored at position e. If the spectator is v,
                      // the new electron is u and the amplitude is +w(u); if it is u, the two
                      // electrons are in the opposite order and the amplitude is -w(v). Pair (3,1)
                      // thus couples element 1 with w(3) and element 3 with -w(1).
                      for (int64_t u = 1; u < m; ++u)
                        for (int64_t v = 0; v < u; ++v)
                          if (tri(u, v) == e) return t == v ? w(u) : t == u ? -w(v) : 0.0;
                      return 0.0;
                    }),
              1e-13);
    const double *Fv = b.fvv.data(), *Jv = b.jvv.data(), *Kv = b.kvv.data();
    H = probe_apply([&](double* y, const double* x) { gci_apply_fock_vector(y, x, Fv, Jv, Kv, Ls.data(), Lo.data(), 3, 1, c, m); },
                    m);
    // With a single external electron the block is the external Fock matrix itself, with exchange
    // from the electrons of its own spin.
    EXPECT_LT(worst(H, [&](int64_t a, int64_t e) { return g(Ls, Lo, a, e); }), 1e-13);
    H = probe_apply([&](double* y, const double* x) { gci_apply_fock_square(y, x, Fv, Jv, Kv, Ls.data(), Lo.data(), 3, 1, c, m); },
                    mm);
    EXPECT_LT(worst(H,
                    [&](int64_t r, int64_t e) {
                      const int64_t s = r / m, t = r % m, s2 = e / m, t2 = e % m;
                      // One electron moves while the other stays. The fast index t has exchange
                      // with Ls and the slow index s with Lo. On the diagonal both conditions hold
                      // and the two contributions add.
                      return (s == s2 ? g(Ls, Lo, t, t2) : 0.0) + (t == t2 ? g(Lo, Ls, s, s2) : 0.0);
                    }),
              1e-13);
    H = probe_apply(
        [&](double* y, const double* x) { gci_apply_fock_triangle(y, x, Fv, Jv, Kv, Ls.data(), Lo.data(), 3, 1, c, m); },
        mt);
    // Inverse of the triangle numbering, so that rows and columns of the probed block can be read
    // as pairs.
    std::vector<std::pair<int64_t, int64_t>> pairs;
    for (int64_t u = 1; u < m; ++u)
      for (int64_t v = 0; v < u; ++v) pairs.push_back({u, v});
    EXPECT_LT(worst(H,
                    [&](int64_t r, int64_t e) {
                      const auto [u, v] = pairs[r];
                      const auto [u2, v2] = pairs[e];
                      // Equal spins allow four ways to share one orbital, and a minus sign applies
                      // when the shared orbital is the upper one in one pair and the lower one in
                      // the other. Row (2,1) and column (1,0) share orbital 1 in this way, which
                      // leaves minus the element between 2 and 0.
                      return (v == v2 ? g(Ls, Lo, u, u2) : 0.0) + (u == u2 ? g(Ls, Lo, v, v2) : 0.0) -
                             (v == u2 ? g(Ls, Lo, u, v2) : 0.0) - (u == v2 ? g(Ls, Lo, v, u2) : 0.0);
                    }),
              1e-13);
  }
  // By now the kernels have run for three sizes, and the pool must be as full as before.
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

}  // namespace
}  // namespace kelvane
