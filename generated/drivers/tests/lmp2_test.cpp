// Local MP2 over atom domains: the domain shares and masks (a share of
// exactly 0.25 stays outside, an orbital without integrals has an empty
// domain), the pair preconditioner (exact for a diagonal occupied block on
// the whole space, nothing on an empty domain) and the steepest-descent
// solver (non-increasing energies, stops at once on an exact guess, warns
// when its 8 steps run out); integrals outside a pair domain never reach the
// amplitudes, and a metric eigenvalue of exactly 1e-8 stays in the domain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "generated/drivers/lmp2.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using testing_support::printed;

TEST(LocalMp2Domains, SharesMasksAndPairUnions) {
  // Atoms of 2, 1 and 2 functions; orbital 0 has shares (1/4, 1/4, 1/2),
  // orbital 1 (1/2, 1/4, 1/4), orbital 2 no integrals at all.
  constexpr int no = 3, nv = 5, natom = 3;
  const int32_t offsets[natom + 1] = {0, 2, 3, 5};
  const std::vector<double> d = {0.5, 0.5, 1.0, 1.0, 1.0, 2.0, 0.0, 1.0, 0.5, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0};
  std::vector<double> q(natom * no), m(nv * no, -1.0);
  gen_r_lmp2_domains(q.data(), m.data(), d.data(), offsets, natom, no, 0.25);
  const double shares[2][3] = {{0.25, 0.25, 0.5}, {0.5, 0.25, 0.25}};
  for (int i = 0; i < 2; ++i)
    for (int A = 0; A < natom; ++A) EXPECT_EQ(q[A + natom * i], shares[i][A]);
  EXPECT_TRUE(std::isnan(q[natom * 2]));
  const std::vector<double> expected = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(m, expected);

  std::vector<double> M(nv * nv * no * no, -1.0);
  gen_r_lmp2_pair_mask(M.data(), m.data(), no, nv);
  auto at = [&](int a, int b, int i, int j) { return M[a + nv * (b + nv * (i + no * j))]; };
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b) {
          const double inside_a = std::fmax(m[a + nv * i], m[a + nv * j]);
          const double inside_b = std::fmax(m[b + nv * i], m[b + nv * j]);
          ASSERT_EQ(at(a, b, i, j), inside_a * inside_b);
          ASSERT_EQ(at(a, b, i, j), at(a, b, j, i));
        }
  // (2,2) is empty, (0,2) is the domain of 0, (0,1) the union of both.
  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nv; ++b) {
      EXPECT_EQ(at(a, b, 2, 2), 0.0);
      EXPECT_EQ(at(a, b, 0, 2), m[a] * m[b]);
      EXPECT_EQ(at(a, b, 0, 1), (a != 2 && b != 2) ? 1.0 : 0.0);
    }
}

struct PairSystem {
  int no, nv;
  std::vector<double> foo, f, s, k, mask;
};

// Symmetric positive S near the identity, F with levels near 1, Foo with
// levels near -1 (off-diagonal elements scaled by `coupling`), exchange-like
// K with K(ab,ij) = K(ba,ji), and a whole-space mask.
PairSystem make_pairs(int no, int nv, double coupling, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  PairSystem p{no, nv, std::vector<double>(no * no), std::vector<double>(nv * nv), std::vector<double>(nv * nv),
               std::vector<double>(nv * nv * no * no), std::vector<double>(nv * nv * no * no, 1.0)};
  for (int r = 0; r < no; ++r) {
    p.foo[r * (no + 1)] = -1.0 - 0.2 * r;
    for (int c = 0; c < r; ++c) p.foo[r + no * c] = p.foo[c + no * r] = coupling * u(gen);
  }
  for (int r = 0; r < nv; ++r) {
    p.f[r * (nv + 1)] = 1.0 + 0.3 * r;
    p.s[r * (nv + 1)] = 1.0;
    for (int c = 0; c < r; ++c) {
      p.f[r + nv * c] = p.f[c + nv * r] = 0.1 * u(gen);
      p.s[r + nv * c] = p.s[c + nv * r] = 0.05 * u(gen);
    }
  }
  for (int j = 0; j < no; ++j)
    for (int i = 0; i <= j; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a) {
          const double x = 0.1 * u(gen);
          p.k[a + nv * (b + nv * (i + no * j))] = x;
          p.k[b + nv * (a + nv * (j + no * i))] = x;
        }
  return p;
}

double residual_norm(const PairSystem& p, const std::vector<double>& t) {
  std::vector<double> g(p.k);
  gk_r_lmp2_r2_pao(g.data(), t.data(), p.foo.data(), p.f.data(), p.s.data(), p.no, p.nv);
  double s = 0;
  for (double x : g) s += x * x;
  return std::sqrt(s);
}

TEST(LocalMp2Pairs, PreconditionerSolvesDiagonalOccupiedCouplingExactly) {
  basis_test::ensure_runtime();
  for (int nv : {1, 4, 6}) {
    SCOPED_TRACE(nv);
    const PairSystem p = make_pairs(3, nv, 0.0, 31);
    std::vector<double> t(p.k.size(), 0.0);
    const int64_t free_before = gen_test::pool_query('m');
    gk_r_lmp2_precondition(t.data(), p.k.data(), p.mask.data(), p.foo.data(), p.f.data(), p.s.data(), p.no,
                           p.nv);
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    EXPECT_LT(residual_norm(p, t), 1e-13);
    // It adds to what the output held.
    std::vector<double> twice(t);
    gk_r_lmp2_precondition(twice.data(), p.k.data(), p.mask.data(), p.foo.data(), p.f.data(), p.s.data(), p.no,
                           p.nv);
    for (size_t k = 0; k < t.size(); ++k) ASSERT_NEAR(twice[k], 2 * t[k], 1e-14);
  }
  // An empty pair domain contributes nothing.
  PairSystem p = make_pairs(2, 4, 0.0, 5);
  for (int k = 0; k < 16; ++k) p.mask[16 * 3 + k] = 0.0;  // pair (1,1)
  std::vector<double> t(p.k.size(), 0.0);
  gk_r_lmp2_precondition(t.data(), p.k.data(), p.mask.data(), p.foo.data(), p.f.data(), p.s.data(), p.no, p.nv);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(t[16 * 3 + k], 0.0);
}

std::vector<double> iteration_energies(const std::string& out) {
  std::vector<double> e;
  for (size_t at = out.find("iter="); at != std::string::npos; at = out.find("iter=", at + 1))
    e.push_back(std::strtod(out.c_str() + out.find("E=", at) + 2, nullptr));
  return e;
}

TEST(LocalMp2Pairs, SolverStepsDownhillAndWarnsWhenItsStepsRunOut) {
  basis_test::ensure_runtime();
  // Weakly coupled occupied orbitals converge within the 8 steps; strongly
  // coupled ones do not and are warned about. Either way the energies never
  // rise and the residual ends far below the first guess's.
  const struct {
    double coupling;
    bool warned;
  } cases[] = {{0.15, false}, {0.6, true}};
  std::vector<double> t;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coupling);
    const PairSystem p = make_pairs(3, 5, c.coupling, 41);
    t.assign(p.k.size(), 7.0);  // cleared on entry
    double e = NAN;
    const int64_t free_before = gen_test::pool_query('m');
    const std::string out = printed([&] {
      e = gk_r_lmp2_solve(t.data(), p.k.data(), p.foo.data(), p.f.data(), p.s.data(), p.mask.data(), p.no, p.nv);
    });
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    const std::vector<double> energies = iteration_energies(out);
    ASSERT_FALSE(energies.empty());
    EXPECT_EQ(energies.size() == 8u, c.warned) << out;
    for (size_t k = 1; k < energies.size(); ++k) EXPECT_LE(energies[k], energies[k - 1] + 1e-14);
    EXPECT_NEAR(e, energies.back(), 1e-10);  // printed to 11 digits
    EXPECT_EQ(out.find(" warning: LMP2 is not converged after 8 iterations (residual norm ") != std::string::npos,
              c.warned)
        << out;
    std::vector<double> guess(p.k.size(), 0.0);
    gk_r_lmp2_precondition(guess.data(), p.k.data(), p.mask.data(), p.foo.data(), p.f.data(), p.s.data(), p.no,
                           p.nv);
    EXPECT_LT(residual_norm(p, t), 1e-2 * residual_norm(p, guess));
  }

  // Diagonal occupied block: the first step is exact, the second stops.
  const PairSystem exact = make_pairs(3, 5, 0.0, 43);
  const std::string once = printed([&] {
    gk_r_lmp2_solve(t.data(), exact.k.data(), exact.foo.data(), exact.f.data(), exact.s.data(), exact.mask.data(),
                    exact.no, exact.nv);
  });
  EXPECT_EQ(iteration_energies(once).size(), 1u) << once;
  EXPECT_EQ(once.find("warning"), std::string::npos);
  EXPECT_LT(residual_norm(exact, t), 1e-12);
}

TEST(LocalMp2Pairs, DomainsBoundTheAmplitudesAndTheMetricThresholdKeepsItsValue) {
  basis_test::ensure_runtime();
  // Every pair confined to functions 0 .. 2 of 5, K non-zero everywhere: the
  // solution vanishes outside the domain.
  PairSystem p = make_pairs(2, 5, 0.3, 47);
  const int nv = p.nv, blocks = p.no * p.no;
  for (int ij = 0; ij < blocks; ++ij)
    for (int b = 0; b < nv; ++b)
      for (int a = 0; a < nv; ++a) p.mask[a + nv * (b + nv * ij)] = a < 3 && b < 3 ? 1.0 : 0.0;
  std::vector<double> t(p.k.size(), 0.0);
  printed([&] {
    gk_r_lmp2_solve(t.data(), p.k.data(), p.foo.data(), p.f.data(), p.s.data(), p.mask.data(), p.no, p.nv);
  });
  double inside = 0.0;
  for (size_t k = 0; k < t.size(); ++k) {
    if (p.mask[k] == 0.0) {
      ASSERT_EQ(t[k], 0.0) << k;
    }
    inside = std::max(inside, std::fabs(t[k]));
  }
  EXPECT_GT(inside, 1e-3);

  // A diagonal metric with one element at the threshold keeps that function
  // (its amplitudes are non-zero); just below it the function is dropped.
  for (const double sii : {1e-8, 0.99e-8}) {
    SCOPED_TRACE(sii);
    PairSystem d = make_pairs(2, 3, 0.0, 53);
    for (int r = 0; r < d.nv; ++r)
      for (int c = 0; c < d.nv; ++c) d.s[r + d.nv * c] = d.f[r + d.nv * c] = r == c ? 1.0 + r : 0.0;
    d.s[1 + d.nv * 1] = sii;
    std::vector<double> x(d.k.size(), 0.0);
    gk_r_lmp2_precondition(x.data(), d.k.data(), d.mask.data(), d.foo.data(), d.f.data(), d.s.data(), d.no, d.nv);
    double along = 0.0;  // elements with function 1 in either position
    for (int ij = 0; ij < d.no * d.no; ++ij)
      for (int c = 0; c < d.nv; ++c)
        along = std::max({along, std::fabs(x[1 + d.nv * (c + d.nv * ij)]), std::fabs(x[c + d.nv * (1 + d.nv * ij)])});
    if (sii == 1e-8) {
      EXPECT_GT(along, 0.0);
    } else {
      EXPECT_EQ(along, 0.0);
    }
  }
}

}  // namespace
}  // namespace kelvane
