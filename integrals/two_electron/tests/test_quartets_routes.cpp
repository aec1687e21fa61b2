// The shell-quartet kernels on lists built by the drivers' list builders and
// fill routines, and against the list-list Coulomb route of the direct
// Coulomb build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/pair_coulomb.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/quartet_derivatives.h"
#include "integrals/two_electron/quartets.h"
#include "test_quartets_lists.h"

namespace kelvane {
namespace {

using testing_basis::build;
using testing_basis::Shell;
using namespace testing_quartets;

// Pair lists from the drivers' builders are handed back through mem_release, so the memory pool is
// created before the first test of the suite runs. ensure_pool keeps a static flag, which makes a
// repeated call within the same process harmless.
class QuartetRoutes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensure_pool(); }
};

// The two s shells share the exponents 0.3 and 4.0, and the two p shells share both of theirs, so
// one primitive pair feeds several contracted functions. With l = 0, 0, 1, 1, 2 this gives 1 + 1 +
// 3 + 3 + 5 = 13 functions.
std::unique_ptr<testing_basis::OwnedBasis> basis_one() {
  return build({Shell{0, {0.3, 1.1, 4.0}, {0.5, 0.4, 0.2}}, Shell{0, {0.3, 4.0}, {-0.2, 1.0}},
                Shell{1, {0.45, 1.6}, {0.6, 0.5}}, Shell{1, {0.45, 1.6}, {1.0, -0.7}}, Shell{2, {0.9}, {1.0}}});
}
std::unique_ptr<testing_basis::OwnedBasis> basis_two() {
  return build({Shell{0, {0.5, 2.2}, {0.7, 0.3}}, Shell{1, {0.6}, {1.0}}, Shell{2, {0.8, 2.4}, {0.6, 0.45}}});
}

// Gives 0 for an empty vector. A NaN element leaves m unchanged, because std::max keeps its first
// argument when the comparison is false.
double max_abs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

TEST_F(QuartetRoutes, DriverListsGiveTheSameIntegralsAndDerivatives) {
  auto one = basis_one();
  auto two = basis_two();
  const Centre q[4] = {{&one->block, {0.1, -0.2, 0.05}}, {&two->block, {0.9, 0.4, -0.5}},
                       {&one->block, {-0.7, 0.8, 0.3}}, {&two->block, {0.4, 0.2, 1.1}}};
  // Four different centres and mixed momenta, so swapped indices would show up. The third centre
  // has two p shells, and the block holds 5 * 3 * (2 * 3) * 5 = 450 values.
  const int l[4] = {2, 1, 1, 2};
  const size_t size = quartet_size(q, l);
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> U(-1, 1);
  std::vector<double> density(size);
  for (double& x : density) x = U(gen);

  // The form is the derivative order: it raises the Hermite order of each record by the same
  // amount and sets 1, 7 or 28 vectors per component pair.
  for (int form = 0; form <= 2; ++form) {
    const int extra = form, sets = form_vectors(form);
    PrimitivePair *bra = nullptr, *ket = nullptr;
    int32_t nb = 0, nk = 0;
    eri_shell_pair_primitives(&bra, &nb, q[0].basis, q[1].basis, q[0].r, q[1].r, l[0], l[1], extra, sets, 0.0);
    ASSERT_NE(bra, nullptr);
    eri_shell_pair_primitives(&ket, &nk, q[2].basis, q[3].basis, q[2].r, q[3].r, l[2], l[3], extra, sets, 0.0);
    ASSERT_NE(ket, nullptr);
    // The fill routine must match the form, since the kernel of that form reads as many vectors
    // per set as the list was built for.
    auto fill = form == 0 ? eri_shell_pair_hermite : form == 1 ? eri_shell_pair_hermite_deriv
                                                               : eri_shell_pair_hermite_deriv2;
    fill(bra, q[0].basis, q[1].basis, q[0].r, q[1].r, nb, l[0], l[1]);
    fill(ket, q[2].basis, q[3].basis, q[2].r, q[3].r, nk, l[2], l[3]);
    const PairList rb = shell_pair_list(*q[0].basis, *q[1].basis, q[0].r, q[1].r, l[0], l[1], form);
    const PairList rk = shell_pair_list(*q[2].basis, *q[3].basis, q[2].r, q[3].r, l[2], l[3], form);
    std::vector<double> got, want;
    if (form == 0) {
      // The reference block in shell_quartet starts at -7 and this one at 0, so they agree only if
      // the kernel overwrites its output.
      got.assign(size, 0.0);
      eri_shell_quartet(got.data(), nullptr, bra, ket, q[0].basis, q[1].basis, q[2].basis, q[3].basis, nb, nk, l[0],
                        l[1], l[2], l[3], 0.0);
      want = shell_quartet(q, l);
    } else {
      auto kernel = form == 1 ? eri_shell_quartet_deriv : eri_shell_quartet_deriv2;
      got.assign(form == 1 ? 12 : kQuartetHessianSize, 0.0);
      // Both results start from the same zeros, and the two kernel calls differ only in their
      // lists.
      want = got;
      kernel(density.data(), got.data(), nullptr, bra, ket, q[0].basis, q[1].basis, q[2].basis, q[3].basis, nb, nk,
             l[0], l[1], l[2], l[3], 0.0);
      kernel(density.data(), want.data(), nullptr, rb.data(), rk.data(), q[0].basis, q[1].basis, q[2].basis,
             q[3].basis, rb.count(), rk.count(), l[0], l[1], l[2], l[3], 0.0);
    }
    const double scale = max_abs(want);
    // The tolerance is relative to the largest reference value; this bound keeps a vanishing
    // result from passing trivially.
    ASSERT_GT(scale, 1e-3);
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-11 * scale) << form << " " << k;
    mem_release(ket);
    mem_release(bra);
  }
}

// One energy is formed three ways: the first density with the potential of the second, the second
// with the potential of the first, and the explicit sum of both densities over the integrals.
TEST_F(QuartetRoutes, CoulombEnergyOfTwoPairDensitiesMatchesListRoute) {
  auto one = basis_one();
  auto two = basis_two();
  const AtomBasis* basis[4] = {&one->block, &two->block, &two->block, &one->block};
  const double r[4][3] = {{0.1, -0.2, 0.05}, {0.9, 0.4, -0.5}, {-0.7, 0.8, 0.3}, {0.4, 0.2, 1.6}};
  std::mt19937 gen(8);
  std::uniform_real_distribution<double> U(-1, 1);
  // density blocks of the atom pairs (A, B) and (C, D): element (b, a) at b nA + a
  std::vector<double> d1(static_cast<size_t>(basis[0]->nfunc) * basis[1]->nfunc);
  std::vector<double> d2(static_cast<size_t>(basis[2]->nfunc) * basis[3]->nfunc);
  for (double& x : d1) x = U(gen);
  for (double& x : d2) x = U(gen);

  // list route: Hermite densities, list-list potentials, contracted potential block
  PrimitivePair *P = nullptr, *Q = nullptr;
  int32_t nP = 0, nQ = 0;
  eri_atom_pair_primitives(&P, &nP, r[0], r[1], basis[0], basis[1], 0, 1, 1, 0.0);
  eri_atom_pair_primitives(&Q, &nQ, r[2], r[3], basis[2], basis[3], 0, 1, 1, 0.0);
  ASSERT_GT(nP, 0);
  ASSERT_GT(nQ, 0);
  // The order matters: the densities go into the Hermite records first, the list-list step then
  // forms the potentials of both lists in one call, and only after that can they be contracted
  // back to j1 and j2.
  eri_pair_density_hermite(P, nullptr, r[0], r[1], basis[0], basis[1], d1.data(), nP, 1);
  eri_pair_density_hermite(Q, nullptr, r[2], r[3], basis[2], basis[3], d2.data(), nQ, 1);
  eri_pair_list_coulomb(P, Q, nP, nQ, 1, 0, 0.0);
  std::vector<double> j1(d1.size()), j2(d2.size());
  eri_pair_potential_matrix(P, nullptr, r[0], r[1], basis[0], basis[1], j1.data(), nP, 1);
  eri_pair_potential_matrix(Q, nullptr, r[2], r[3], basis[2], basis[3], j2.data(), nQ, 1);
  mem_release(Q);
  mem_release(P);
  double e1 = 0, e2 = 0;
  for (size_t k = 0; k < d1.size(); ++k) e1 += d1[k] * j1[k];
  for (size_t k = 0; k < d2.size(); ++k) e2 += d2[k] * j2[k];

  // shell-quartet route over every class quartet of the two atom pairs
  Centre c[4];
  for (int k = 0; k < 4; ++k) c[k] = {basis[k], {r[k][0], r[k][1], r[k][2]}};
  double e = 0;
  int l[4];
  // Both bases reach l = 2, so 81 classes are visited. Together they cover each function quadruple
  // of the two atom pairs once, hence no symmetry factors.
  for (l[0] = 0; l[0] <= basis[0]->lmax; ++l[0])
    for (l[1] = 0; l[1] <= basis[1]->lmax; ++l[1])
      for (l[2] = 0; l[2] <= basis[2]->lmax; ++l[2])
        for (l[3] = 0; l[3] <= basis[3]->lmax; ++l[3]) {
          const std::vector<double> v = shell_quartet(c, l);
          int n[4], ns[4];
          for (int k = 0; k < 4; ++k) {
            n[k] = shell_count(c[k], l[k]);
            ns[k] = 2 * l[k] + 1;
          }
          auto function = [&](int k, int f, int m) {
            return basis[k]->shell_offset[basis[k]->first_shell_of_l[l[k]] + f] + m;
          };
          // The loops spell out the layout of the block: components run inside contracted
          // functions, and the first centre runs fastest in both groups. In class (10|00), with n
          // = 2, 1, 1, 2, the element fd = 1, fa = 0, ma = 2 sits at 2 * 3 + 2 = 8 of 12.
          size_t at = 0;
          for (int fd = 0; fd < n[3]; ++fd)
            for (int fc = 0; fc < n[2]; ++fc)
              for (int fb = 0; fb < n[1]; ++fb)
                for (int fa = 0; fa < n[0]; ++fa)
                  for (int md = 0; md < ns[3]; ++md)
                    for (int mc = 0; mc < ns[2]; ++mc)
                      for (int mb = 0; mb < ns[1]; ++mb)
                        for (int ma = 0; ma < ns[0]; ++ma) {
                          // The second function of each pair is the slow index, matching the
                          // density blocks above, so the stride is the function count of the
                          // pair's first atom.
                          const double w1 = d1[function(1, fb, mb) * basis[0]->nfunc + function(0, fa, ma)];
                          const double w2 = d2[function(3, fd, md) * basis[2]->nfunc + function(2, fc, mc)];
                          e += w1 * w2 * v[at++];
                        }
        }
  // The energy must be clearly nonzero because the tolerances below scale with it.
  ASSERT_GT(std::fabs(e), 1e-2);
  EXPECT_NEAR(e1, e, 1e-10 * std::fabs(e));
  EXPECT_NEAR(e2, e, 1e-10 * std::fabs(e));
}

}  // namespace
}  // namespace kelvane
