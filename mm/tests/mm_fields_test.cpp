// The bare Cartesian multipole fields of theory MM, the moment conversions
// and the forces: the two-charge example, exchange of the sites, agreement
// of the converted sum with the solid-harmonic interaction blocks, forces
// against central differences of the pair energy, and the c6 coupling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mm/mm_kernels.h"
#include "mm/mm_terms.h"
#include "mm/tests/mm_test_support.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

int32_t cartesian_count(int32_t l) { return (l + 1) * (l + 2) * (l + 3) / 6; }

TEST(MmFields, TwoUnitChargesAndSiteExchange) {
  const double A[3] = {-1.0, 0.0, 0.0}, B[3] = {1.0, 0.0, 0.0};
  const double q[4] = {1.0, 0.0, 0.0, 0.0};
  double FA[4] = {}, FB[4] = {};
  mm_multipole_pair_fields(FA, FB, q, q, A, B, 1, 1, 0, 0);
  EXPECT_DOUBLE_EQ(FA[0], 0.5);
  EXPECT_DOUBLE_EQ(FB[0], 0.5);
  EXPECT_DOUBLE_EQ(FA[1], 0.25);  // lower x
  EXPECT_DOUBLE_EQ(FB[1], -0.25);
  EXPECT_EQ(FA[2], 0.0);
  // A neutral site adds nothing; exchanging the sites gives the same fields.
  const double zero[1] = {0.0};
  double G[4] = {}, H[4] = {};
  mm_multipole_pair_fields(G, H, zero, q, A, B, 1, 1, 0, 0);
  EXPECT_EQ(H[0], 0.0);
  EXPECT_DOUBLE_EQ(G[0], 0.5);
  // Orders up to 3 moments and 4 fields, random moments: (1, 2) = (2, 1).
  Vec M1(20), M2(20), F1(35, 0.0), F2(35, 0.0), G1(35, 0.0), G2(35, 0.0);
  for (int k = 0; k < 20; ++k) M1[k] = std::sin(1.0 + k), M2[k] = std::cos(0.3 * k);
  const double R1[3] = {0.3, -0.8, 1.1}, R2[3] = {-0.9, 1.2, 0.4};
  mm_multipole_pair_fields(F1.data(), F2.data(), M1.data(), M2.data(), R1, R2, 4, 3, 3, 2);
  mm_multipole_pair_fields(G2.data(), G1.data(), M2.data(), M1.data(), R2, R1, 3, 4, 2, 3);
  for (int k = 0; k < 35; ++k) EXPECT_NEAR(F1[k], G1[k], 1e-13 * (1.0 + std::fabs(F1[k]))) << k;
  for (int k = 0; k < 20; ++k) EXPECT_NEAR(F2[k], G2[k], 1e-13 * (1.0 + std::fabs(F2[k]))) << k;
}

// Solid-harmonic moments converted to Cartesian blocks: the pair energy
// q . F over the Cartesian sum equals M_B Gamma M_A of the interaction
// blocks (every degree pair up to 3), and the forces equal central
// differences of that energy.
TEST(MmFields, ConvertedSumEqualsTheSolidHarmonicBlocksAndForces) {
  const int32_t L[2] = {3, 2};
  const int32_t field_orders[2] = {4, 3};
  const double x0[6] = {0.2, -0.4, 0.9, -1.1, 0.7, -0.3};
  Vec sph(15 + 8), charges = {0.35, -0.6};
  for (size_t k = 0; k < sph.size(); ++k) sph[k] = 0.1 * std::sin(2.0 + 1.3 * k);
  auto energy = [&](const double* x, double* gradient) {
    Vec moments(cartesian_count(3) + cartesian_count(2), 0.0), fields(cartesian_count(4) + cartesian_count(3), 0.0);
    mm_convert_moments(moments.data(), charges.data(), L, nullptr, 1.0, 2, 1);
    mm_convert_moments(moments.data(), sph.data(), L, L, 1.0, 2, 1);
    const int32_t owner[2] = {0, 0};
    mm_eval_multipole_fields_parallel(fields.data(), moments.data(), x, field_orders, L, owner, 2, 0);
    if (gradient) mm_multipole_forces(gradient, fields.data(), moments.data(), field_orders, L, 1.0, 2);
    Vec V(2, 0.0), psi(sph.size(), 0.0);
    mm_convert_moments(fields.data(), V.data(), field_orders, nullptr, 1.0, 2, -1);
    mm_convert_moments(fields.data(), psi.data(), field_orders, L, 1.0, 2, -1);
    double e = 0.0;
    for (int i = 0; i < 2; ++i) e += 0.5 * charges[i] * V[i];
    for (size_t k = 0; k < sph.size(); ++k) e += 0.5 * sph[k] * psi[k];
    return e;
  };
  // Reference: charge-charge, both charge-multipole blocks and the
  // multipole pair block (kind 0, bare).
  double T[15 * 15];
  const double* A = x0;
  const double* B = x0 + 3;
  const double* MA = sph.data();
  const double* MB = sph.data() + 15;
  double reference = charges[0] * charges[1] / std::sqrt(std::pow(A[0] - B[0], 2) + std::pow(A[1] - B[1], 2) +
                                                          std::pow(A[2] - B[2], 2));
  mm_multipole_charge_blocks_mean(T, A, B, nullptr, 0.0, 0.0, 0, 3, 0);
  for (int c = 0; c < 15; ++c) reference += charges[1] * MA[c] * T[c];
  mm_multipole_charge_blocks_mean(T, B, A, nullptr, 0.0, 0.0, 0, 2, 0);
  for (int c = 0; c < 8; ++c) reference += charges[0] * MB[c] * T[c];
  mm_multipole_pair_blocks(T, A, B, nullptr, nullptr, 0.0, 0, 3, 2, 0);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 15; ++c) reference += MB[r] * T[r * 15 + c] * MA[c];
  Vec g(6, 0.0);
  EXPECT_NEAR(energy(x0, g.data()), reference, 1e-13);
  for (int k = 0; k < 6; ++k) {
    double xp[6], xm[6];
    for (int j = 0; j < 6; ++j) xp[j] = xm[j] = x0[j];
    xp[k] += 1e-5;
    xm[k] -= 1e-5;
    EXPECT_NEAR(g[k], (energy(xp, nullptr) - energy(xm, nullptr)) / 2e-5, 1e-8) << k;
  }
}

TEST(MmFields, ConversionsForcesAndC6Coupling) {
  // A unit charge there and back: s^2; an order-0 atom moves only as a charge.
  const int32_t orders[2] = {0, 1};
  Vec cart(1 + 4, 0.0), q = {1.0, 0.0}, back(2, 0.0);
  mm_convert_moments(cart.data(), q.data(), orders, nullptr, 3.0, 2, 1);
  mm_convert_moments(cart.data(), back.data(), orders, nullptr, 3.0, 2, -1);
  EXPECT_DOUBLE_EQ(back[0], 9.0);
  EXPECT_EQ(back[1], 0.0);
  // A charge in a field whose first derivatives are (a, b, c).
  const double field[4] = {0.7, 0.1, -0.2, 0.3}, charge[1] = {0.5};
  const int32_t field_order[1] = {1}, moment_order[1] = {0};
  double g[3] = {};
  mm_multipole_forces(g, field, charge, field_order, moment_order, 2.0, 1);
  EXPECT_DOUBLE_EQ(g[0], 0.1);
  EXPECT_DOUBLE_EQ(g[1], -0.2);
  EXPECT_DOUBLE_EQ(g[2], 0.3);
  // c6 shifts: zero at the reference charge, mapped back with c6.
  MmData* d = mm_test::read_mmdata(R"($mmdata
ta
  1 H
  8 O
qa { cq q a b c6 u1 u2 u3 m6 }
 H 1.0 0.2 1.8 0.3 2.5 0.1 0.9 0.0 0
 O 6.0 -0.4 1.4 -0.2 4.0 -0.3 0.7 0.2 2
$end
)");
  ASSERT_NE(d, nullptr);
  int32_t groups[2];
  groups[0] = mm_types(d)[mm_find_type(d, "H", 1)].group;
  groups[1] = mm_types(d)[mm_find_type(d, "O", 8)].group;
  Vec charges = {1.0, 5.5}, shifts(2), potential = {0.0, 1.0};
  mm_charge_c6_scaling(shifts.data(), charges.data(), groups, d, 2, 1);
  EXPECT_EQ(shifts[0], 0.0);
  EXPECT_DOUBLE_EQ(shifts[1], -2.0);
  mm_charge_c6_scaling(shifts.data(), potential.data(), groups, d, 2, -1);
  EXPECT_DOUBLE_EQ(potential[1], 1.0 - 8.0);
  double sum = 0.0;
  const Vec p = {0.5, -0.25};
  mm_sum_c6_charge_shift(&sum, p.data(), groups, d, 2);
  EXPECT_DOUBLE_EQ(sum, -(2.5 * 0.5 - 4.0 * 0.25));
  mem_release(d);
}

// Eight pairs side by side give exactly the numbers of eight one-pair calls
// for every combination of field and moment orders up to 3; lanes that add to
// the same block (as in the batched walk) differ only in the order of adding.
TEST(MmFields, EightLanePairsEqualOnePairs) {
  Vec x(3 * 16), M(16 * 20);
  for (int k = 0; k < 48; ++k) x[k] = 2.5 * std::sin(0.7 + 1.9 * k);
  for (int k = 0; k < 320; ++k) M[k] = std::cos(0.4 + 0.37 * k);
  // Layout 0: sixteen distinct sites. Layout 1: site 2 is atom 8 in seven
  // lanes, atom 1 is site 1 twice and site 2 once.
  const int s1[2][8] = {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 1, 8}};
  const int s2[2][8] = {{8, 9, 10, 11, 12, 13, 14, 15}, {8, 8, 8, 8, 8, 8, 8, 1}};
  for (int layout = 0; layout < 2; ++layout)
    for (int e1 = 0; e1 <= 3; ++e1)
      for (int e2 = 0; e2 <= 3; ++e2)
        for (int p1 = 0; p1 <= 3; ++p1)
          for (int p2 = 0; p2 <= 3; ++p2) {
            Vec F(16 * 20, 0.0), G(16 * 20, 0.0);
            double* F1[8];
            double* F2[8];
            const double* M1[8];
            const double* M2[8];
            const double* R1[8];
            const double* R2[8];
            for (int l = 0; l < 8; ++l) {
              const int a = s1[layout][l], b = s2[layout][l];
              F1[l] = F.data() + 20 * a;
              F2[l] = F.data() + 20 * b;
              M1[l] = M.data() + 20 * a;
              M2[l] = M.data() + 20 * b;
              R1[l] = x.data() + 3 * a;
              R2[l] = x.data() + 3 * b;
              mm_multipole_pair_fields(G.data() + 20 * a, G.data() + 20 * b, M1[l], M2[l], R1[l], R2[l], e1, e2, p1,
                                       p2);
            }
            mm_multipole_pair_fields_x8(F1, F2, M1, M2, R1, R2, e1, e2, p1, p2);
            for (int k = 0; k < 320; ++k) {
              if (layout == 0) ASSERT_EQ(F[k], G[k]) << e1 << e2 << p1 << p2 << " " << k;
              else ASSERT_NEAR(F[k], G[k], 1e-14 * (1.0 + std::fabs(G[k]))) << e1 << e2 << p1 << p2 << " " << k;
            }
          }
}

// The batched walk equals the plain one on 1 to 3 nodes for atoms of every
// order class (some classes empty, some with fewer than eight atoms); orders
// above 3 take the plain walk. The class sort keeps atom order in a class.
TEST(MmFields, BatchedWalkEqualsPlainWalk) {
  const int32_t n = 61;
  std::vector<int32_t> fo(n), mo(n), owner(n);
  Vec x(3 * n);
  for (int32_t i = 0; i < n; ++i) {
    fo[i] = (i * 7) % 4;
    mo[i] = i < 40 ? (i * 3 + i / 5) % 4 : 1;
    for (int c = 0; c < 3; ++c) x[3 * i + c] = 9.0 * std::sin(1.0 + 2.3 * i + 0.9 * c * c);
  }
  int32_t order[n], starts[17];
  ASSERT_TRUE(mm_sort_atoms_by_orders(order, starts, fo.data(), mo.data(), n));
  EXPECT_EQ(starts[16], n);
  for (int32_t c = 0; c < 16; ++c)
    for (int32_t a = starts[c]; a < starts[c + 1]; ++a) {
      EXPECT_EQ(fo[order[a]] + 4 * mo[order[a]], c);
      if (a > starts[c]) {
        EXPECT_LT(order[a - 1], order[a]);
      }
    }
  auto walk = [&](bool batched, int nodes) {
    Vec M(mm_count_cartesian_components(nullptr, mo.data(), n));
    Vec F(mm_count_cartesian_components(nullptr, fo.data(), n), 0.0);
    for (size_t k = 0; k < M.size(); ++k) M[k] = std::sin(0.3 + 0.77 * k);
    for (int32_t i = 0; i < n; ++i) owner[i] = (i * 5) % nodes;
    for (int node = 0; node < nodes; ++node)
      (batched ? mm_eval_multipole_fields_batched : mm_eval_multipole_fields_parallel)(
          F.data(), M.data(), x.data(), fo.data(), mo.data(), owner.data(), n, node);
    return F;
  };
  for (int nodes = 1; nodes <= 3; ++nodes) {
    const Vec a = walk(false, nodes), b = walk(true, nodes);
    double scale = 0.0;
    for (double v : a) scale = std::max(scale, std::fabs(v));
    for (size_t k = 0; k < a.size(); ++k) ASSERT_NEAR(a[k], b[k], 1e-12 * scale) << nodes << " " << k;
  }
  fo[5] = 4;
  EXPECT_FALSE(mm_sort_atoms_by_orders(order, starts, fo.data(), mo.data(), n));
  EXPECT_EQ(walk(false, 2), walk(true, 2));
}

}  // namespace
}  // namespace kelvane
