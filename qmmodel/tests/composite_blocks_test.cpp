// Composite blocks through a third atom: closed forms of all-s cases,
// weights, and first and second derivatives over the two moving atoms
// against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "qmmodel/composite_blocks.h"
#include "qmmodel/radial.h"
#include "qmmodel/tests/two_position_check.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Checks blocks that couple two atoms through a third, first by comparing their derivatives with
// central differences and then against products of radial functions where each atom has a single s
// function. The radial entries are drawn from seeded generators, and their number must match the
// shell limits passed to the builder. Each test sets up the memory pool before it calls a builder.
void ensure_pool_composite_blocks() {
  // The static initialiser calls mem_hook on the first call only, so the tests can run in either
  // order or alone.
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

// The generator is taken by reference, so successive calls draw different entries and the order of
// the calls decides the values.
std::vector<QmPairFunction> entries_composite_blocks(std::mt19937& gen, int n, int mean) {
  std::uniform_real_distribution<double> U(0, 1);
  std::vector<QmPairFunction> e(n);
  for (auto& x : e) x = QmPairFunction{0.6 + U(gen), U(gen) - 0.3, 0.1 * U(gen), 0.02 * U(gen), 0.0, 0, mean};
  return e;
}


// A shell pair (a, b) takes min(a, b) + 1 entries. Mode 0 counts just the pairs with a <= b; other
// modes count the full rectangle. For la = 2, lb = 1, mode 1 this gives 3 for b = 0 and 1 + 2 + 2
// for b = 1, 8 in all.
int count_composite_blocks(int la, int lb, int mode) {
  int n = 0;
  for (int b = 0; b <= lb; ++b)
    for (int a = 0; a <= (mode == 0 ? b : la); ++a) n += std::min(a, b) + 1;
  return n;
}

TEST(QmCompositeBlocks, DerivativesMatchCentralDifferences) {
  ensure_pool_composite_blocks();
  std::mt19937 gen(6);
  const double xa[3] = {0.2, 1.6, -0.5}, xb[3] = {-1.4, -0.2, 0.7}, xc[3] = {0.9, -0.8, 0.6};
  const double ea[8] = {1.1, 0.9, 0.8, 1.2, 1.3, 0.7, 0.9, 1.1}, eb[8] = {0.7, 1.3, 1.2, 0.8, 1.0, 1.0, 1.4, 0.6};
  const double ec[8] = {1.0, 1.1, 0.9, 0.95, 1.2, 0.85, 1.05, 1.0}, wc[4] = {0.5, 1.5, 0.8, 1.2};
  {
    // The two tables run from each outer atom to the third one and hold 8 and 5 entries. Changing
    // a shell limit in the builder call means changing the matching count here.
    auto eac = entries_composite_blocks(gen, count_composite_blocks(2, 1, 1), 2), ebc = entries_composite_blocks(gen, count_composite_blocks(1, 1, 1), 1);
    // The outer atoms u and v move while xc stays fixed. Limits 2 and 1 give (2 + 1)^2 = 9 and (1
    // + 1)^2 = 4 functions, hence the block length 9 * 4.
    check_two_position_derivatives([&](double* o, const double* u, const double* v,
              int order) { qm_build_block_via_third_atom(o, u, v, xc, eac.data(), ebc.data(), wc, ea, eb, ec, 0.0, 0.0,
                                                         2, 1, 1, 1, 1, order); },
          9 * 4, xa, xb, "via third atom");
  }
  {
    // The triangle needs a table for each of its three sides, with 8, 5 and 8 entries.
    auto eop = entries_composite_blocks(gen, count_composite_blocks(1, 2, 1), 0), eoq = entries_composite_blocks(gen, count_composite_blocks(1, 1, 1), 0),
         epq = entries_composite_blocks(gen, count_composite_blocks(2, 1, 1), 0);
    check_two_position_derivatives([&](double* o, const double* u, const double* v,
              int order) { qm_build_triangle_block(o, u, v, xc, eop.data(), eoq.data(), epq.data(), 0.0, 0.0, 0.0, 2, 1,
                                                   1, order); },
          16, xa, xb, "triangle");
  }
  {
    auto eab = entries_composite_blocks(gen, count_composite_blocks(2, 0, -1), 1), eac = entries_composite_blocks(gen, count_composite_blocks(2, 0, -1), 1);
    const double nb[2] = {0.9, 1.1}, nc[2] = {1.3, 0.7}, wa[3] = {1.0, 0.6, 1.4};
    // Here the first atom is held at xa and the other two move, so u and v start from xb and xc.
    // The result is a single energy, hence length 1.
    check_two_position_derivatives([&](double* o, const double* u, const double* v,
              int order) { qm_eval_three_centre_energy(o, u, v, xa, eab.data(), eac.data(), wa, nb, nc, ea, 0.0, 0.0, 2,
                                                       order); },
          1, xb, xc, "three-centre energy");
  }
}

TEST(QmCompositeBlocks, AllSClosedFormsAndUnitWeights) {
  ensure_pool_composite_blocks();
  const QmPairFunction e1{0.8, 0.9, 0.1, 0.02, 0.0, 0, 0}, e2{1.1, 0.4, -0.05, 0.01, 0.0, 0, 0},
      e3{0.7, 0.6, 0.02, 0.0, 0.0, 0, 0};
  const double xa[3] = {0.2, 1.6, -0.5}, xb[3] = {-1.4, -0.2, 0.7}, xc[3] = {0.9, -0.8, 0.6};
  auto dist = [](const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
  };
  // Both scale arguments are 1.0, to match the null weight pointers in the builder calls below.
  auto f = [](const QmPairFunction& e, double r) {
    double v;
    qm_eval_radial_pair_function(&v, nullptr, nullptr, &e, 1.0, 1.0, r, 0.0);
    return v;
  };
  double p;
  // With all limits 0 each atom has one function, so the block is a single number: the product of
  // the radial values over the two distances to xc.
  qm_build_block_via_third_atom(&p, xa, xb, xc, &e1, &e2, nullptr, nullptr, nullptr, nullptr, 0.0, 0.0, 0, 0, 0, 1, 1,
                                0);
  EXPECT_NEAR(p, f(e1, dist(xa, xc)) * f(e2, dist(xb, xc)), 1e-15);
  double t;
  // The third table adds the side between xa and xb, so the value is a product of three factors.
  // The tables go in the order c-a, c-b, a-b.
  qm_build_triangle_block(&t, xa, xb, xc, &e1, &e2, &e3, 0.0, 0.0, 0.0, 0, 0, 0, 0);
  EXPECT_NEAR(t, f(e1, dist(xc, xa)) * f(e2, dist(xc, xb)) * f(e3, dist(xa, xb)), 1e-15);
  // Unit weights change nothing.
  std::mt19937 gen(2);
  auto eac = entries_composite_blocks(gen, count_composite_blocks(1, 2, 1), 0), ebc = entries_composite_blocks(gen, count_composite_blocks(2, 2, 1), 0);
  // Three weights match the shells l = 0, 1, 2 of the third atom.
  const double ones[3] = {1.0, 1.0, 1.0};
  double a[9 * 4], b[9 * 4];
  qm_build_block_via_third_atom(a, xa, xb, xc, eac.data(), ebc.data(), nullptr, nullptr, nullptr, nullptr, 0.0, 0.0, 1,
                                2, 2, 1, 1, 0);
  qm_build_block_via_third_atom(b, xa, xb, xc, eac.data(), ebc.data(), ones, nullptr, nullptr, nullptr, 0.0, 0.0, 1,
                                2, 2, 1, 1, 0);
  // Multiplying by 1.0 is exact in floating point, so the weighted and unweighted blocks are
  // compared without a tolerance.
  for (int i = 0; i < 36; ++i) EXPECT_EQ(a[i], b[i]);
}

}  // namespace
}  // namespace kelvane
