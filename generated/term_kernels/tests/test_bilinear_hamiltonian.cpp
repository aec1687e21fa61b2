// The bilinear terms against the determinant oracle: with X = X1 X2 |0> and
// Y = Y1 Y2 |0> (pure triples), the overlap kernel gives <X|Y> and the
// Hamiltonian kernel <X|H - E_ref|Y> (only the rank-keeping blocks join two
// triples), each from its singles and from its doubles part; plus the Fock
// switches, antisymmetry of the added doubles and the pool rules.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

double dot(const std::vector<double>& x, const std::vector<double>& y) {
  double s = 0.0;
  for (size_t k = 0; k < x.size(); ++k) s += x[k] * y[k];
  return s;
}

struct Pair {
  std::vector<double> x1, x2, y1, y2;
};
Pair random_pair(int no, int nv, uint64_t seed) {
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  return {random_values(n1, seed), antisymmetrized(random_values(n2, seed + 1), no, nv), random_values(n1, seed + 2),
          antisymmetrized(random_values(n2, seed + 3), no, nv)};
}

oracle::SparseState product(const std::vector<double>& t1, const std::vector<double>& t2, int no, int nv) {
  return oracle::excite(t1.data(), 1, no, nv, oracle::excite(t2.data(), 2, no, nv, oracle::reference_state(no)));
}

struct Out {
  std::vector<double> r1, r2;
};
Out hamiltonian_terms(const MoBlockSet& b, const Pair& p, bool foo, bool fvv) {
  Out r{std::vector<double>(p.x1.size(), 0.0), std::vector<double>(p.x2.size(), 0.0)};
  gk_s_ci_r12_bilinear_h(r.r1.data(), r.r2.data(), p.x1.data(), p.x2.data(), p.y1.data(), p.y2.data(),
                         foo ? b.foo.data() : nullptr, fvv ? b.fvv.data() : nullptr, b.roooo.data(), b.rvovo.data(),
                         b.rvvvv.data(), b.no, b.nv);
  return r;
}

TEST(BilinearOracle, OverlapAndHamiltonianElementOfTheTripleProducts) {
  ensure_pool();
  const int cases[][2] = {{3, 3}, {3, 4}, {4, 3}, {2, 4}, {4, 2}};
  for (const auto& c : cases) {
    const int no = c[0], nv = c[1];
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 5);
    const MoBlockSet b = s_blocks(sys);
    const Pair p = random_pair(no, nv, 71);
    const oracle::SparseState x = product(p.x1, p.x2, no, nv), y = product(p.y1, p.y2, no, nv);
    const double overlap = oracle::dot(x, y);
    const double element = oracle::dot(x, oracle::apply_normal_hamiltonian(sys.ints, no, y));
    if (no < 3 || nv < 3) {
      EXPECT_LT(std::fabs(overlap) + std::fabs(element), 1e-14);
    } else {
      EXPECT_GT(std::fabs(overlap), 1e-6);
      EXPECT_GT(std::fabs(element), 1e-6);
    }
    std::vector<double> r1(p.x1.size(), 0.0), r2(p.x2.size(), 0.0);
    gk_s_ci_r12_bilinear(r1.data(), r2.data(), p.x1.data(), p.x2.data(), p.y1.data(), p.y2.data(), no, nv);
    EXPECT_NEAR(dot(p.x1, r1), overlap, 1e-12);
    EXPECT_NEAR(0.25 * dot(p.x2, r2), overlap, 1e-12);
    const Out h = hamiltonian_terms(b, p, true, true);
    EXPECT_NEAR(dot(p.x1, h.r1), element, 1e-11);
    EXPECT_NEAR(0.25 * dot(p.x2, h.r2), element, 1e-11);
    // Antisymmetric; with no triples at all the doubles part vanishes.
    double largest = 0.0;
    for (double t : h.r2) largest = std::fmax(largest, std::fabs(t));
    if (no < 3 || nv < 3) EXPECT_LT(largest, 1e-13);
    else EXPECT_LT(relative_difference(antisymmetrized(h.r2, no, nv), h.r2), 1e-12);
  }
}

// Without Fock blocks both parts still agree (the element of the operator
// without them); each Fock block adds its own terms and nothing else.
TEST(BilinearOracle, FockBlocksSwitchExactlyTheirTerms) {
  ensure_pool();
  const int no = 3, nv = 4;
  const MoBlockSet b = s_blocks(make_system(Shape{no, 0, nv, 0}, 9));
  const Pair p = random_pair(no, nv, 83);
  const Out both = hamiltonian_terms(b, p, true, true), none = hamiltonian_terms(b, p, false, false);
  const Out oo = hamiltonian_terms(b, p, true, false), vv = hamiltonian_terms(b, p, false, true);
  EXPECT_NEAR(dot(p.x1, none.r1), 0.25 * dot(p.x2, none.r2), 1e-12);
  EXPECT_NEAR(dot(p.x1, oo.r1), 0.25 * dot(p.x2, oo.r2), 1e-12);
  for (int part = 0; part < 2; ++part) {
    const auto& f = part ? &Out::r2 : &Out::r1;
    std::vector<double> sum = (oo.*f);
    for (size_t k = 0; k < sum.size(); ++k) sum[k] += (vv.*f)[k] - (none.*f)[k];
    EXPECT_LT(relative_difference(sum, both.*f), 1e-12);
    EXPECT_GT(relative_difference(none.*f, both.*f), 1e-3);
  }
}

// Zero factors leave the outputs; zero counts touch nothing; the scratch is
// taken at its stated size and given back.
TEST(BilinearOracle, HamiltonianZeroFactorsAndPool) {
  using gen_test::expect_pool_use;
  const int no = 3, nv = 4;
  const MoBlockSet b = s_blocks(make_system(Shape{no, 0, nv, 0}, 13));
  const Pair p = random_pair(no, nv, 97);
  const std::vector<double> z1(p.x1.size(), 0.0), z2(p.x2.size(), 0.0);
  const Pair cases[] = {{p.x1, z2, p.y1, p.y2}, {z1, p.x2, p.y1, p.y2}, {p.x1, p.x2, z1, z2}};
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    const Out r = hamiltonian_terms(b, cases[c], true, true);
    if (c != 1) {
      EXPECT_EQ(r.r1, z1);
    }
    if (c != 0) {
      EXPECT_EQ(r.r2, z2);
    }
  }
  const int64_t want = 5 * 12 + 4 * 9 + 4 * 16 + 3 * 27 * 4 + 3 * 64 + 2 * 81 + 3 * 144;
  EXPECT_EQ(gk_s_ci_r12_bilinear_h_scratch(no, nv), want);
  Out r{p.x1, p.x2};
  expect_pool_use([&] {
    gk_s_ci_r12_bilinear_h(r.r1.data(), r.r2.data(), p.x1.data(), p.x2.data(), p.y1.data(), p.y2.data(),
                           b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), b.rvvvv.data(), no, nv);
  }, want);
  for (const auto& c : {std::pair{0, nv}, std::pair{no, 0}}) {
    gen_test::Sentinels keep;
    double* s1 = keep.make();
    double* s2 = keep.make();
    const double* in = keep.make();
    expect_pool_use([&] {
      gk_s_ci_r12_bilinear_h(s1, s2, in, in, in, in, in, in, in, in, in, c.first, c.second);
    }, gk_s_ci_r12_bilinear_h_scratch(c.first, c.second));
    EXPECT_TRUE(keep.untouched());
  }
  // The size of a large case is formed in 64 bits (each product fits in 32).
  EXPECT_EQ(gk_s_ci_r12_bilinear_h_scratch(200, 1000),
            int64_t{5} * 200 * 1000 + 4 * 40000 + 4 * 1000000 + 3 * int64_t{8000000} * 1000 +
                int64_t{200} * 1000000000 + 2 * int64_t{1600000000} + 3 * int64_t{40000} * 1000000);
}

}  // namespace
}  // namespace kelvane::block_fixture
