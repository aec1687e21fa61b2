// All-external two-electron kernels: the blocked, serial and unblocked forms
// against the operator's definition, their shares over several nodes, and
// with the diagonal and external one-electron kernels the whole diagonal
// block of configurations with two external electrons.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_external_kernels.h"
#include "correlation/gci/gci_kernels.h"
#include "correlation/gci/tests/gci_probe.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using gci_probe::tri;
using gci_probe::Vec;

// Largest absolute difference over the length of a; b must be at least as long. Two empty vectors
// give 0, which is what the triangle comparison for one external orbital relies on.
double max_diff(const Vec& a, const Vec& b) {
  double w = 0.0;
  for (size_t i = 0; i < a.size(); ++i) w = std::max(w, std::fabs(a[i] - b[i]));
  return w;
}

// Runs `kernel` as each of `nodes` nodes would and sums the shares.
template <class Kernel>
Vec spread(int nodes, size_t size, Kernel&& kernel) {
  // The kernels read their share of the work from the global run_state, so it is saved here and
  // put back before returning; otherwise later calls would take themselves for one node of
  // several.
  const RunState saved = run_state;
  Vec y(size, 0.0);
  for (int r = 0; r < nodes; ++r) {
    run_state.nodes = nodes;
    run_state.node = r;
    run_state.master = r == 0;
    // The same y goes to each simulated node without being cleared in between. The shares add up
    // only because a kernel adds to y and leaves the summation over nodes to its caller.
    kernel(y.data());
  }
  run_state = saved;
  return y;
}

// Builds the reference results by plain loops over the integrals and then asks each kernel form
// for the same vectors. The distributed forms run through spread with one to three nodes, the
// serial ones directly.
TEST(GciExternalKernels, FormsAgreeWithTheOperatorOnEveryNodeCount) {
  ci_test::ensure_runtime();
  // Compared again at the end of the test, so that work memory taken from the pool by a kernel
  // must have been returned.
  const int64_t free_before = ci_test::pool_free();
  // The kernels get the number of internal orbitals as an offset: external orbital a is orbital c
  // + a of the integrals.
  const int c = 2;
  // 32 and 33 external orbitals take the products through the blocked multiply.
  for (int m : {1, 2, 3, 4, 5, 32, 33}) {
    SCOPED_TRACE(m);
    const ci_oracle::Integrals x = ci_oracle::random_integrals(c + m, 40 + m);
    // A square block holds m * m coefficients per configuration, a triangle the pairs u > v. For m
    // = 1 the triangle has no pairs at all, so T is 0.
    const int64_t nconf = 3, mm = int64_t{m} * m, T = int64_t{m} * (m - 1) / 2;
    ci_oracle::Random g(m);
    // The extra element keeps the triangle vectors from being empty when m = 1.
    Vec xs(nconf * mm), xt(nconf * T + 1);
    for (double& v : xs) v = g.next();
    for (double& v : xt) v = g.next();
    // The definitions, directly from the integrals.
    Vec ys(nconf * mm, 0.0), yt(nconf * T + 1, 0.0);
    // Square blocks store the first external index slowest, so element (a, d) is at a * m + d. The
    // operator takes b to a and i to d at once, with the integral (ab|di).
    for (int64_t k = 0; k < nconf; ++k)
      for (int a = 0; a < m; ++a)
        for (int d = 0; d < m; ++d)
          for (int b = 0; b < m; ++b)
            for (int i = 0; i < m; ++i)
              ys[k * mm + a * m + d] += x.two(c + a, c + b, c + d, c + i) * xs[k * mm + b * m + i];
    // Two electrons of equal spin are antisymmetric, so a pair is stored once, with u > v, and the
    // swapped assignment of r and s enters with a minus sign.
    for (int64_t k = 0; k < nconf; ++k)
      for (int u = 1; u < m; ++u)
        for (int v = 0; v < u; ++v)
          for (int r = 1; r < m; ++r)
            for (int s = 0; s < r; ++s)
              yt[k * T + tri(u, v)] += (x.two(c + u, c + r, c + v, c + s) - x.two(c + u, c + s, c + v, c + r)) *
                                       xt[k * T + tri(r, s)];
    // For m = 1 the triangle is empty on each node, so the kernels must also accept having nothing
    // to do there.
    for (int nodes : {1, 2, 3}) {
      SCOPED_TRACE(nodes);
      // The blocked and unblocked forms may divide the work differently; what is required is that
      // the shares of the nodes add up to the full operator.
      EXPECT_LT(max_diff(spread(nodes, ys.size(),
                                [&](double* y) { gci_apply_vvvv_square(y, xs.data(), x.v.data(), c, m, nconf); }),
                         ys),
                1e-13);
      EXPECT_LT(max_diff(spread(nodes, ys.size(),
                                [&](double* y) {
                                  gci_apply_vvvv_square_unblocked(y, xs.data(), x.v.data(), c, m, nconf);
                                }),
                         ys),
                1e-13);
      // The comparison covers the spare last element too. It is 0 in the reference, so a kernel
      // that wrote past the last pair would show up here.
      EXPECT_LT(max_diff(spread(nodes, yt.size(),
                                [&](double* y) { gci_apply_vvvv_triangle(y, xt.data(), x.v.data(), c, m, nconf); }),
                         yt),
                1e-13);
      EXPECT_LT(max_diff(spread(nodes, yt.size(),
                                [&](double* y) {
                                  gci_apply_vvvv_triangle_unblocked(y, xt.data(), x.v.data(), c, m, nconf);
                                }),
                         yt),
                1e-13);
    }
    // The serial forms take one configuration and no count, and are called outside spread, so a
    // single call must give the complete result.
    Vec y1(mm, 0.0), y2(T + 1, 0.0);
    gci_apply_vvvv_square_serial(y1.data(), xs.data(), x.v.data(), c, m);
    gci_apply_vvvv_triangle_serial(y2.data(), xt.data(), x.v.data(), c, m);
    // Only the first of the three configurations was passed to the serial forms, so just the
    // leading part of the reference vectors is compared.
    EXPECT_LT(max_diff(y1, Vec(ys.begin(), ys.begin() + mm)), 1e-13);
    EXPECT_LT(max_diff(Vec(y2.begin(), y2.begin() + T), Vec(yt.begin(), yt.begin() + T)), 1e-13);
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

// Diagonal energy + external Fock operator + all-external term = the
// Hamiltonian among the configurations of one internal part, with one alpha
// and one beta external electron (square) or two alpha ones (triangle).
TEST(GciExternalKernels, CompleteTheDiagonalBlockOfTwoExternalElectrons) {
  ci_test::ensure_runtime();
  const int c = 3, m = 4, n = c + m;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 77);
  // In the Coulomb and exchange arrays the first factor c is the internal orbital summed over, and
  // the other two are the dimensions of the block.
  Vec foo(c * c), fvv(m * m), joo(c * c * c), koo(c * c * c), jvv(c * m * m), kvv(c * m * m);
  gci_cut_one_electron_block(foo.data(), x.h.data(), 0, 0, c, c);
  gci_cut_one_electron_block(fvv.data(), x.h.data(), c, c, m, m);
  gci_gather_coulomb_exchange(joo.data(), koo.data(), x.v.data(), 0, 0, c, c, c);
  gci_gather_coulomb_exchange(jvv.data(), kvv.data(), x.v.data(), c, c, m, m, c);
  // Internal occupations shared by all configurations of the block, alpha in 0 and 2 and beta in
  // 1. The external electrons are added by sq and tr below.
  const std::vector<int32_t> L1 = {0, 2}, L2 = {1};
  // Turns the three kernels into an explicit matrix. They are called in turn on the same y, so
  // each has to add its part; the sum is what the Slater-Condon elements are compared with.
  auto block = [&](bool square, int64_t size) {
    return gci_probe::probe_apply(
        [&](double* y, const double* v) {
          if (square) {
            // Energy of the internal electrons, the same for each external pair. The Fock term
            // then adds the external electrons in the field of the internal ones, and the last
            // term their mutual repulsion.
            gci_apply_diagonal_square(y, v, foo.data(), joo.data(), koo.data(), L1.data(), L2.data(), 2, 1, c, m);
            gci_apply_fock_square(y, v, fvv.data(), jvv.data(), kvv.data(), L1.data(), L2.data(), 2, 1, c, m);
            gci_apply_vvvv_square(y, v, x.v.data(), c, m, 1);
          } else {
            gci_apply_diagonal_triangle(y, v, foo.data(), joo.data(), koo.data(), L1.data(), L2.data(), 2, 1, c, m);
            gci_apply_fock_triangle(y, v, fvv.data(), jvv.data(), kvv.data(), L1.data(), L2.data(), 2, 1, c, m);
            gci_apply_vvvv_triangle(y, v, x.v.data(), c, m, 1);
          }
        },
        size);
  };
  // Square: alpha L1 + external t (fast), beta L2 + external s (slow).
  auto sq = [&](int64_t e) {
    // For c = 3 and m = 4, element 6 has t = 2 and s = 1, which is alpha 0 2 5 and beta 1 4.
    // External numbers lie above internal ones, so appending them keeps both strings ascending.
    return std::vector<int32_t>{L1[0], L1[1], c + int32_t(e % m), L2[0], c + int32_t(e / m)};
  };
  auto H = block(true, m * m);
  EXPECT_LT(gci_probe::worst(H,
                             [&](int64_t r, int64_t e) {
                               return gci_determinant_element(x.h.data(), x.v.data(), sq(e).data(), sq(r).data(), 3, 2);
                             }),
            1e-13);
  // Triangle: alpha L1 + externals v < u, beta L2.
  std::vector<std::pair<int32_t, int32_t>> ps;
  // The order of this list is the storage order of the triangle: (1,0), (2,0), (2,1), (3,0),
  // (3,1), (3,2).
  for (int32_t u = 1; u < m; ++u)
    for (int32_t v = 0; v < u; ++v) ps.push_back({u, v});
  auto tr = [&](int64_t e) {
    // The smaller external orbital goes first to keep the alpha string ascending; the other order
    // would flip the sign. Element 4 is the pair (3,1), giving alpha 0 2 4 6 and beta 1.
    return std::vector<int32_t>{L1[0], L1[1], c + ps[e].second, c + ps[e].first, L2[0]};
  };
  H = block(false, int64_t(ps.size()));
  EXPECT_LT(gci_probe::worst(H,
                             [&](int64_t r, int64_t e) {
                               // Both external electrons are alpha here, so the split is four
                               // alpha and one beta.
                               return gci_determinant_element(x.h.data(), x.v.data(), tr(e).data(), tr(r).data(), 4, 1);
                             }),
            1e-13);
}

}  // namespace
}  // namespace kelvane
