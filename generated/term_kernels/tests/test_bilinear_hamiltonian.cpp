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

// Checks the bilinear kernels by contracting their outputs with the X factors and comparing the
// result with a number found another way. In the first test that number comes from determinant
// states built by product; in the later ones it comes from the other output, from other Fock
// settings or from the spin-orbital kernel. The kernels add to their outputs, so runs whose values
// are compared start from zero vectors. Random operands come from fixed seeds, and doubles get
// their index symmetry before use, since the weights in the contractions rely on it.
double dot_bilinear_hamiltonian(const std::vector<double>& x, const std::vector<double>& y) {
  double s = 0.0;
  for (size_t k = 0; k < x.size(); ++k) s += x[k] * y[k];
  return s;
}

// Factors of both products. The singles hold nv*no values and the doubles (nv*no)^2, with doubles
// antisymmetric in each index pair when built by random_pair.
struct Pair {
  std::vector<double> x1, x2, y1, y2;
};
// Uses the four seeds from seed to seed + 3, so callers that want independent pairs must space
// their seeds by at least four.
Pair random_pair(int no, int nv, uint64_t seed) {
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  return {random_values(n1, seed), antisymmetrized(random_values(n2, seed + 1), no, nv), random_values(n1, seed + 2),
          antisymmetrized(random_values(n2, seed + 3), no, nv)};
}

// Applies the doubles to the reference first and the singles to that result. Excitations from
// occupied to virtual orbitals commute, so the order does not change the state. With fewer than
// three occupied or virtual orbitals no determinant survives.
oracle::SparseState product(const std::vector<double>& t1, const std::vector<double>& t2, int no, int nv) {
  return oracle::excite(t1.data(), 1, no, nv, oracle::excite(t2.data(), 2, no, nv, oracle::reference_state(no)));
}

// Singles and doubles outputs of one kernel run, sized like the X factors they are contracted
// with.
struct Out {
  std::vector<double> r1, r2;
};
// Starts both outputs at zero, so the returned vectors hold just the added terms. A false flag
// passes a null pointer for that Fock block, which is how the kernel is told to leave its terms
// out; the three two-electron blocks are passed on each call.
Out hamiltonian_terms(const MoBlockSet& b, const Pair& p, bool foo, bool fvv) {
  Out r{std::vector<double>(p.x1.size(), 0.0), std::vector<double>(p.x2.size(), 0.0)};
  gk_s_ci_r12_bilinear_h(r.r1.data(), r.r2.data(), p.x1.data(), p.x2.data(), p.y1.data(), p.y2.data(),
                         foo ? b.foo.data() : nullptr, fvv ? b.fvv.data() : nullptr, b.roooo.data(), b.rvovo.data(),
                         b.rvvvv.data(), b.no, b.nv);
  return r;
}

TEST(BilinearOracle, OverlapAndHamiltonianElementOfTheTripleProducts) {
  ensure_pool();
  // The last two shapes have only two occupied or two virtual orbitals, so a triple excitation
  // cannot exist and both matrix elements must vanish.
  const int cases[][2] = {{3, 3}, {3, 4}, {4, 3}, {2, 4}, {4, 2}};
  for (const auto& c : cases) {
    const int no = c[0], nv = c[1];
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    // All orbitals are given one spin, so the spin-orbital counts are exactly no and nv.
    const SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 5);
    const MoBlockSet b = s_blocks(sys);
    const Pair p = random_pair(no, nv, 71);
    const oracle::SparseState x = product(p.x1, p.x2, no, nv), y = product(p.y1, p.y2, no, nv);
    const double overlap = oracle::dot(x, y);
    // The Hamiltonian acts on the Y product and the result is projected on the X product, which
    // gives the reference value without any use of the kernels.
    const double element = oracle::dot(x, oracle::apply_normal_hamiltonian(sys.ints, no, y));
    if (no < 3 || nv < 3) {
      EXPECT_LT(std::fabs(overlap) + std::fabs(element), 1e-14);
    } else {
      // Guards against a vacuous pass: if both elements were zero, kernels that add nothing would
      // satisfy the comparisons below.
      EXPECT_GT(std::fabs(overlap), 1e-6);
      EXPECT_GT(std::fabs(element), 1e-6);
    }
    std::vector<double> r1(p.x1.size(), 0.0), r2(p.x2.size(), 0.0);
    gk_s_ci_r12_bilinear(r1.data(), r2.data(), p.x1.data(), p.x2.data(), p.y1.data(), p.y2.data(), no, nv);
    EXPECT_NEAR(dot_bilinear_hamiltonian(p.x1, r1), overlap, 1e-12);
    // The doubles are stored for all orders of a,b and i,j, so each distinct element occurs 2 * 2
    // = 4 times and the full dot product needs the factor 0.25.
    EXPECT_NEAR(0.25 * dot_bilinear_hamiltonian(p.x2, r2), overlap, 1e-12);
    const Out h = hamiltonian_terms(b, p, true, true);
    EXPECT_NEAR(dot_bilinear_hamiltonian(p.x1, h.r1), element, 1e-11);
    EXPECT_NEAR(0.25 * dot_bilinear_hamiltonian(p.x2, h.r2), element, 1e-11);
    // Antisymmetric; with no triples at all the doubles part vanishes.
    double largest = 0.0;
    // The absolute size is needed for the shapes without triples, where a relative difference
    // would compare rounding noise with rounding noise.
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
  // R1 and R2 must give the same element for each choice of Fock blocks, so a term switched off in
  // only one of the outputs shows up here.
  EXPECT_NEAR(dot_bilinear_hamiltonian(p.x1, none.r1), 0.25 * dot_bilinear_hamiltonian(p.x2, none.r2), 1e-12);
  EXPECT_NEAR(dot_bilinear_hamiltonian(p.x1, oo.r1), 0.25 * dot_bilinear_hamiltonian(p.x2, oo.r2), 1e-12);
  for (int part = 0; part < 2; ++part) {
    const auto& f = part ? &Out::r2 : &Out::r1;
    // The terms without Fock blocks are in both oo and vv, so they are subtracted once. If none
    // were 5, oo 7 and vv 8, both would have to be 7 + 8 - 5 = 10.
    std::vector<double> sum = (oo.*f);
    for (size_t k = 0; k < sum.size(); ++k) sum[k] += (vv.*f)[k] - (none.*f)[k];
    EXPECT_LT(relative_difference(sum, both.*f), 1e-12);
    // Shows that the Fock blocks do change each output; otherwise the sum rule above would hold
    // trivially.
    EXPECT_GT(relative_difference(none.*f, both.*f), 1e-3);
  }
}

// Zero factors leave the outputs; zero counts touch nothing; the scratch is
// taken at its stated size and given back.
TEST(BilinearOracle, HamiltonianZeroFactorsAndPool) {
  ensure_pool();
  using gen_test::expect_pool_use;
  const int no = 3, nv = 4;
  const MoBlockSet b = s_blocks(make_system(Shape{no, 0, nv, 0}, 13));
  const Pair p = random_pair(no, nv, 97);
  const std::vector<double> z1(p.x1.size(), 0.0), z2(p.x2.size(), 0.0);
  // R1 is built with X2 and R2 with X1, so a zero factor silences only the other output: case 0
  // fixes R1, case 1 fixes R2, and case 2 with zero Y fixes both. The comparison is exact, without
  // tolerance.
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
  // With no = 3 and nv = 4 the terms are 5 no nv, 4 no^2, 4 nv^2, 3 no^3 nv, no nv^3, 2 no^4 and 3
  // no^2 nv^2, in total 1270 doubles.
  const int64_t want = 5 * 12 + 4 * 9 + 4 * 16 + 3 * 27 * 4 + 3 * 64 + 2 * 81 + 3 * 144;
  EXPECT_EQ(gk_s_ci_r12_bilinear_h_scratch(no, nv), want);
  // Copies of the X factors serve as outputs of the right size, so the kernel does not write into
  // its own operands.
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

namespace kelvane::block_fixture {
namespace {

// The closed-shell kernel on pair-symmetric vectors equals the spin-orbital
// one on their spin images (R1 the alpha singles, R2 the mixed-spin block),
// with and without the Fock blocks; the two products agree and R2 stays
// pair-symmetric.
TEST(BilinearOracle, ClosedShellHamiltonianEqualsSpinOrbitalOnTheSpinImages) {
  ensure_pool();
  // Here no and nv count spatial orbitals. Two of them give four spin orbitals, enough for
  // triples, while no = 1 gives two occupied spin orbitals and none.
  const int shapes[][2] = {{2, 3}, {3, 2}, {2, 2}, {1, 3}};
  for (const auto& sz : shapes) {
    const int no = sz[0], nv = sz[1];
    const Shape sh{no, no, nv, nv};
    const SpinOrbitalSystem sys = make_system(sh, 43, true);
    const MoBlockSet r = r_blocks(sys), s = s_blocks(sys);
    const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
    const std::vector<double> x1 = random_values(n1, 3), y1 = random_values(n1, 5);
    const std::vector<double> x2 = pair_symmetrized(random_values(n2, 7), no, nv);
    const std::vector<double> y2 = pair_symmetrized(random_values(n2, 9), no, nv);
    // Operands go from closed-shell to unrestricted to spin-orbital form, so both kernels see the
    // same vectors.
    const std::vector<double> sx1 = s_singles(u_from_r_singles(x1), sh), sy1 = s_singles(u_from_r_singles(y1), sh);
    const std::vector<double> sx2 = s_doubles(u_from_r_doubles(x2, no, nv), sh);
    const std::vector<double> sy2 = s_doubles(u_from_r_doubles(y2, no, nv), sh);
    for (const bool fock : {true, false}) {
      SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv << (fock ? " with Fock" : " without Fock"));
      std::vector<double> r1(n1, 0.0), r2(n2, 0.0), s1(sx1.size(), 0.0), s2(sx2.size(), 0.0);
      gk_r_ci_r12_bilinear_h(r1.data(), r2.data(), x1.data(), x2.data(), y1.data(), y2.data(),
                             fock ? r.foo.data() : nullptr, fock ? r.fvv.data() : nullptr, r.roooo.data(),
                             r.rvovo.data(), r.rvvoo.data(), r.rvvvv.data(), no, nv);
      gk_s_ci_r12_bilinear_h(s1.data(), s2.data(), sx1.data(), sx2.data(), sy1.data(), sy2.data(),
                             fock ? s.foo.data() : nullptr, fock ? s.fvv.data() : nullptr, s.roooo.data(),
                             s.rvovo.data(), s.rvvvv.data(), sh.no(), sh.nv());
      if (no == 1) {  // no triples: every term cancels up to rounding
        double largest = 0.0;
        for (double t : r1) largest = std::fmax(largest, std::fabs(t));
        for (double t : r2) largest = std::fmax(largest, std::fabs(t));
        EXPECT_LT(largest, 1e-13);
        continue;
      }
      EXPECT_LT(relative_difference(r1, u_singles(s1, sh).a), 1e-11);
      EXPECT_LT(relative_difference(r2, u_doubles(s2, sh).ab), 1e-11);
      EXPECT_LT(relative_difference(pair_symmetrized(r2, no, nv), r2), 1e-12);
      double doubles = 0.0;
      for (int64_t p = 0; p < n2; ++p) {
        // Splits p = a + nv * (b + nv * rest) to find the element with a and b exchanged. For nv =
        // 3, p = 14 gives a = 2, b = 1, rest = 1, and the partner is 1 + 3 * (2 + 3) = 16.
        const int64_t a = p % nv, b = (p / nv) % nv, rest = p / (int64_t{nv} * nv);
        doubles += (2.0 * x2[p] - x2[b + nv * (a + nv * rest)]) * r2[p];
      }
      // Alpha and beta singles are equal, hence the factor 2. Summing the mixed-spin block and
      // both same-spin blocks gives the weight 2 X2(a,b) - X2(b,a) on the doubles side.
      EXPECT_NEAR(2.0 * dot_bilinear_hamiltonian(x1, r1), doubles, 1e-12);
    }
  }
  gen_test::expect_pool_use([] {
    std::vector<double> z(4096, 0.0);
    gk_r_ci_r12_bilinear_h(z.data(), z.data() + 64, z.data(), z.data(), z.data(), z.data(), nullptr, nullptr,
                           z.data(), z.data(), z.data(), z.data(), 2, 3);
  }, gk_r_ci_r12_bilinear_h_scratch(2, 3));
  // The size follows the spin-orbital formula at no = 2, nv = 3, but with six blocks of no^2 nv^2
  // = 36 in place of three, in total 456.
  EXPECT_EQ(gk_r_ci_r12_bilinear_h_scratch(2, 3), 30 + 16 + 36 + 6 * 36 + 32 + 72 + 54);
}

}  // namespace
}  // namespace kelvane::block_fixture
