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

}  // namespace
}  // namespace kelvane
