// Point charges, Gaussian nuclei and fields of pair densities.
#include <array>
#include <cmath>
#include <vector>

#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/point_charges.h"
#include "test_pair_support.h"

namespace kelvane {
namespace {

using namespace pair_testing;

// Step of the central differences in these tests. Their truncation error goes with the square of
// the step, about 1e-8 times a third derivative, so they are compared to 1e-7 or 1e-8, while
// identities between kernels are held to 1e-11 or tighter.
constexpr double kStepPointCharges = 1e-4;

// Holds one pair of atoms, a density block D for it and a charge position. The nine coordinates
// sit in one flat array, so a test can differentiate with respect to A (0-2), B (3-5) or C (6-8)
// with a single index. The reference quantity is energy(), the trace of D with the attraction
// block; forces() gives its analytic derivatives on A and B.
class PointCharges : public PairKernelTest {
 protected:
  void SetUp() override {
    X = spd_atom();
    Y = sp_atom();
    D.resize(static_cast<size_t>(X->block.nfunc) * Y->block.nfunc);
    // A fixed, sign-changing pattern (0.921 at k = 0, -0.129 at k = 1) keeps runs reproducible and
    // gives the elements different weights, so that swapped elements would change the trace.
    for (size_t k = 0; k < D.size(); ++k) D[k] = std::cos(0.4 + 1.3 * k);
  }
  // Nuclear attraction block of a charge Z (exponent T) at C for the pair
  // (X at A, Y at B).
  std::vector<double> attraction(const double* A, const double* B, const double* C, double T, double Zc) const {
    PairListHandle h;
    // Lists that collect the potential of charges are built with 0, 1 before the final 0.0; lists
    // that carry densities pass their number of sets and 0 there.
    eri_atom_pair_primitives(&h.list, &h.count, A, B, &X->block, &Y->block, 0, 0, 1, 0.0);
    eri_point_charges_to_pairs(h.list, C, &T, &Zc, h.count, 1, 1);
    std::vector<double> V(D.size());
    // Must follow eri_point_charges_to_pairs, which leaves the potential in the list that this
    // call turns into matrix elements. V has the size of D, so the two can be traced directly.
    eri_pair_potential_matrix(h.list, nullptr, A, B, &X->block, &Y->block, V.data(), h.count, 1);
    release(h);
    return V;
  }
  double energy(const std::array<double, 9>& g, double T) const {
    return trace_product(D, attraction(&g[0], &g[3], &g[6], T, kCharge));
  }
  // Derivative densities of kind 1 (6 sets, first derivatives) or 2 (21 sets).
  PairListHandle derivative_list(const std::array<double, 9>& g, int kind) const {
    // The caller owns the returned list and has to release it. The 21 sets of kind 2 are the
    // distinct second derivatives of six coordinates, 6 * 7 / 2.
    PairListHandle h;
    eri_atom_pair_primitives(&h.list, &h.count, &g[0], &g[3], &X->block, &Y->block, kind, kind == 1 ? 6 : 21, 0, 0.0);
    if (kind == 1)
      eri_pair_gradient_hermite(h.list, nullptr, &g[0], &g[3], &X->block, &Y->block, D.data(), h.count, 1, 0);
    else
      eri_pair_hessian_hermite(h.list, &g[0], &g[3], &X->block, &Y->block, D.data(), h.count, 1, 0);
    return h;
  }
  std::array<double, 6> forces(const std::array<double, 9>& g, double T) const {
    PairListHandle h = derivative_list(g, 1);
    std::array<double, 6> out;
    // This kernel applies its factor as given, so the charge goes in with a minus sign to make the
    // result the derivative of the attraction energy. The other kernels used here,
    // eri_point_charges_to_pairs and eri_pair_field_at_charge, take +kCharge for the same energy.
    eri_point_charge_pair_forces(out.data(), &g[6], h.list, T, -kCharge, h.count, 6);
    release(h);
    return out;
  }
  // Takes the geometry by value, so the fixture's own coordinates stay unchanged between
  // displacements.
  static std::array<double, 9> displaced(std::array<double, 9> g, int k, double h) {
    g[k] += h;
    return g;
  }
  static constexpr double kCharge = 2.5;
  std::unique_ptr<OwnedBasis> X, Y;
  std::vector<double> D;
  std::array<double, 9> geometry = {0.1, -0.2, 0.3, 0.8, 0.5, -0.6, -0.4, 0.9, 0.7};  // A, B, C
};

TEST_F(PointCharges, GaussianNucleusApproachesThePointCharge) {
  const double* g = geometry.data();
  const std::vector<double> point = attraction(g, g + 3, g + 6, 0.0, kCharge);
  const std::vector<double> sharp = attraction(g, g + 3, g + 6, 1e10, kCharge);
  // The broad nucleus is the counter-check: without it, a kernel that ignored the exponent would
  // pass the sharp limit.
  const std::vector<double> broad = attraction(g, g + 3, g + 6, 0.5, kCharge);
  double diff_sharp = 0, diff_broad = 0;
  for (size_t k = 0; k < point.size(); ++k) {
    diff_sharp = std::max(diff_sharp, std::fabs(sharp[k] - point[k]));
    diff_broad = std::max(diff_broad, std::fabs(broad[k] - point[k]));
  }
  EXPECT_LT(diff_sharp, 1e-8);
  EXPECT_GT(diff_broad, 1e-2);
  // Exponent 0 through the optional exponent array is exactly the point charge.
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, g, g + 3, &X->block, &Y->block, 1, 1, 0, 0.0);
  eri_pair_density_hermite(h.list, nullptr, g, g + 3, &X->block, &Y->block, D.data(), h.count, 1);
  const double T0 = 0.0;
  std::vector<double> a(4, 0.0), b(4, 0.0);
  // A null exponent array means point charges for all points. Order 1 fills four values, the
  // potential and its three first derivatives.
  eri_pair_field_at_points(a.data(), g + 6, nullptr, h.list, h.count, 1, 1);
  eri_pair_field_at_points(b.data(), g + 6, &T0, h.list, h.count, 1, 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], b[k]);
  release(h);
}

TEST_F(PointCharges, AttractionGradientFromForcesAndFieldAtCharge) {
  for (double T : {0.0, 3.0}) {
    const std::array<double, 6> f = forces(geometry, T);
    // derivative with respect to the charge position: the field at the charge
    PairListHandle h;
    eri_atom_pair_primitives(&h.list, &h.count, &geometry[0], &geometry[3], &X->block, &Y->block, 1, 1, 0, 0.0);
    eri_pair_density_hermite(h.list, nullptr, &geometry[0], &geometry[3], &X->block, &Y->block, D.data(), h.count, 1);
    std::array<double, 4> field = {0, 0, 0, 0};
    // Gives the energy in field[0] and its derivatives with respect to C in field[1] to field[3];
    // coordinate k = 7, the y of C, is therefore read from field[2] below.
    eri_pair_field_at_charge(field.data(), &geometry[6], h.list, T, kCharge, h.count, 1);
    release(h);
    EXPECT_NEAR(field[0], energy(geometry, T), 1e-12);
    for (int k = 0; k < 9; ++k) {
      const double fd = (energy(displaced(geometry, k, kStepPointCharges), T) - energy(displaced(geometry, k, -kStepPointCharges), T)) / (2 * kStepPointCharges);
      EXPECT_NEAR(k < 6 ? f[k] : field[1 + k - 6], fd, 1e-7) << "T " << T << " coordinate " << k;
    }
    // Moving A, B and C together cannot change the energy, so the three gradients cancel along
    // each axis. This needs no finite difference and allows a much tighter bound.
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(f[x] + f[3 + x] + field[1 + x], 0.0, 1e-11);
  }
}

TEST_F(PointCharges, SecondDerivativeDensitiesGiveAttractionHessian) {
  const double T = 0.0;
  PairListHandle h = derivative_list(geometry, 2);
  std::array<double, 21> H;
  eri_point_charge_pair_forces(H.data(), &geometry[6], h.list, T, -kCharge, h.count, 21);
  release(h);
  // (i, j) of the six pair coordinates -> slot of the 21 components
  auto slot = [](int i, int j) {
    // Both coordinates on one centre: a packed lower triangle, slots 0-5 for A and 6-11 for B.
    // Taking max and min makes the order of i and j irrelevant; (1, 2) gives r = 2, c = 1 and slot
    // 4.
    if (i / 3 == j / 3) {
      const int r = std::max(i % 3, j % 3), c = std::min(i % 3, j % 3);
      return 6 * (i / 3) + r * (r + 1) / 2 + c;
    }
    // Mixed block, slots 12-20, with the A coordinate running fastest. Both (1, 5) and (5, 1)
    // become a = 1, b = 5 and land in slot 12 + 3 * 2 + 1 = 19.
    const int a = i < 3 ? i : j, b = i < 3 ? j : i;
    return 12 + 3 * (b - 3) + a;
  };
  // Differencing the analytic forces needs only one numerical derivative. The full 6 by 6 loop
  // reads each off-diagonal slot twice, once from either order of differentiation.
  for (int j = 0; j < 6; ++j) {
    const std::array<double, 6> fp = forces(displaced(geometry, j, kStepPointCharges), T);
    const std::array<double, 6> fm = forces(displaced(geometry, j, -kStepPointCharges), T);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(H[slot(i, j)], (fp[i] - fm[i]) / (2 * kStepPointCharges), 1e-7) << i << " " << j;
  }
}

TEST_F(PointCharges, PotentialDerivativeBlocksOfAFixedCharge) {
  const double* C = &geometry[6];
  const double T = 0.0, Zc = kCharge;
  PairListHandle h;
  // Built with 1 where attraction() passes 0, because differentiating the pair functions raises
  // the Hermite order by one.
  eri_atom_pair_primitives(&h.list, &h.count, &geometry[0], &geometry[3], &X->block, &Y->block, 1, 0, 1, 0.0);
  eri_point_charges_to_pairs(h.list, C, &T, &Zc, h.count, 1, 1);
  std::vector<double> dV(6 * D.size());
  eri_pair_potential_derivatives(h.list, &geometry[0], &geometry[3], &X->block, &Y->block, dV.data(), h.count, 1, 0);
  // Released before the comparisons, since a failing ASSERT_NEAR leaves the test body at once.
  release(h);
  for (int k = 0; k < 6; ++k) {
    const std::array<double, 9> gp = displaced(geometry, k, kStepPointCharges), gm = displaced(geometry, k, -kStepPointCharges);
    const std::vector<double> Vp = attraction(&gp[0], &gp[3], C, T, Zc), Vm = attraction(&gm[0], &gm[3], C, T, Zc);
    for (size_t e = 0; e < D.size(); ++e)
      ASSERT_NEAR(dV[k * D.size() + e], (Vp[e] - Vm[e]) / (2 * kStepPointCharges), 1e-7) << k << " " << e;
  }
}

TEST_F(PointCharges, FieldAndPotentialAtPoints) {
  const double* g = geometry.data();
  const int sets = 2;
  std::vector<double> D2(D);
  // The second set is a nonlinear function of the first, not a multiple of it, so mixing up the
  // sets would show.
  for (double v : D) D2.push_back(0.5 * v * v - 0.1);
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, g, g + 3, &X->block, &Y->block, 2, sets, 0, 0.0);
  eri_pair_density_hermite(h.list, nullptr, g, g + 3, &X->block, &Y->block, D2.data(), h.count, sets);
  const double points[6] = {-0.4, 0.9, 0.7, 1.5, -1.0, 0.2};
  const double exps[2] = {0.0, 4.0};
  auto potential = [&](const double* P, double T) {
    double v = 0;
    // The kernel adds to its output, hence the zero start of v.
    eri_pair_field_at_points(&v, P, &T, h.list, h.count, 1, 0);
    return v;
  };
  std::vector<double> field(2 * 10, 0.0);
  eri_pair_field_at_points(field.data(), points, exps, h.list, h.count, 2, 2);
  const int32_t* const* lists = nullptr;
  eri_cartesian_tables(&lists, nullptr, nullptr);
  for (int j = 0; j < 2; ++j) {
    const double* P = points + 3 * j;
    const double* f = field.data() + 10 * j;
    EXPECT_NEAR(f[0], potential(P, exps[j]), 1e-13);
    for (int x = 0; x < 3; ++x) {
      double up[3] = {P[0], P[1], P[2]}, dn[3] = {P[0], P[1], P[2]};
      up[x] += kStepPointCharges;
      dn[x] -= kStepPointCharges;
      EXPECT_NEAR(f[1 + x], (potential(up, exps[j]) - potential(dn, exps[j])) / (2 * kStepPointCharges), 1e-8);
    }
    // second derivatives, components of order 2 in the order of the tables
    for (int m = 0; m < 6; ++m) {
      const int32_t* t = lists[2] + 3 * m;
      int a = -1, b = -1;
      for (int x = 0; x < 3; ++x)
        for (int c = 0; c < t[x]; ++c) (a < 0 ? a : b) = x;
      std::vector<double> fp(4, 0.0), fm(4, 0.0);
      double up[3] = {P[0], P[1], P[2]}, dn[3] = {P[0], P[1], P[2]};
      up[b] += kStepPointCharges;
      dn[b] -= kStepPointCharges;
      eri_pair_field_at_points(fp.data(), up, exps + j, h.list, h.count, 1, 1);
      eri_pair_field_at_points(fm.data(), dn, exps + j, h.list, h.count, 1, 1);
      EXPECT_NEAR(f[4 + m], (fp[1 + a] - fm[1 + a]) / (2 * kStepPointCharges), 1e-7) << j << " " << m;
    }
  }
  // potentials of every set at point charges
  std::vector<double> pot(2 * sets, 0.0);
  eri_pair_potential_at_points(pot.data(), points, h.list, 2, h.count, sets);
  // Only point 0 can be compared with field, as its exponent is 0; point 1 was evaluated there
  // with exponent 4, so it is checked through the force kernel with exponent 0 and factor 1.
  // Results are stored set by set: set 1, point 1 is at 1 * 2 + 1 = 3.
  EXPECT_NEAR(pot[0], field[0], 1e-13);
  std::array<double, 2> forces_out;
  eri_point_charge_pair_forces(forces_out.data(), points + 3, h.list, 0.0, 1.0, h.count, sets);
  EXPECT_NEAR(pot[sets * 0 + 1], forces_out[0], 1e-13);
  EXPECT_NEAR(pot[1 * 2 + 1], forces_out[1], 1e-13);
  release(h);
}

// Points taken in blocks (two full ones and a ragged tail; near, on top of
// the pair and far out where the Boys function takes its asymptotic form)
// give what the one-point kernels give, added to what the output held.
TEST_F(PointCharges, BlocksOfPointsAgreeWithOnePointAtATime) {
  const double* g = geometry.data();
  const int sets = 2;
  std::vector<double> D2(D);
  for (double v : D) D2.push_back(0.3 * v - 0.2);
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, g, g + 3, &X->block, &Y->block, 2, sets, 0, 0.0);
  eri_pair_density_hermite(h.list, nullptr, g, g + 3, &X->block, &Y->block, D2.data(), h.count, sets);
  const int P = 77;
  std::vector<double> points(3 * P), exps(P);
  for (int j = 0; j < P; ++j) {
    // The periods 5 and 3 share no factor, so far and near points each occur with zero and nonzero
    // exponents: j = 15 is far with exponent 0, j = 5 is far with exponent 1.0.
    const double scale = j % 5 == 0 ? 40.0 : 1.5;
    for (int x = 0; x < 3; ++x) points[3 * j + x] = scale * std::sin(0.7 * j + 1.9 * x + 0.3);
    exps[j] = j % 3 == 0 ? 0.0 : 0.5 + 0.1 * j;
  }
  // Puts point 10 exactly on the centre of the first primitive pair, the case of zero distance;
  // its exponent is 1.5.
  for (int x = 0; x < 3; ++x) points[3 * 10 + x] = h.list[0].centre[x];
  for (int order = 0; order <= 2; ++order) {
    const int nk = prim_hermite_length(order);
    std::vector<double> field(static_cast<size_t>(P) * nk);
    // A different nonzero start in each element shows that results are added in the right place;
    // the same ramp is subtracted again in the comparison.
    for (size_t k = 0; k < field.size(); ++k) field[k] = 0.01 * static_cast<double>(k);
    eri_pair_field_at_points(field.data(), points.data(), exps.data(), h.list, h.count, P, order);
    for (int j = 0; j < P; ++j) {
      std::vector<double> want(nk, 0.0);
      // Charge -1.0 cancels the sign this kernel applies for an attraction, leaving the bare
      // potential and its derivatives.
      eri_pair_field_at_charge(want.data(), &points[3 * j], h.list, exps[j], -1.0, h.count, order);
      double big = 0;
      for (double v : want) big = std::fmax(big, std::fabs(v));
      for (int m = 0; m < nk; ++m)
        EXPECT_NEAR(field[static_cast<size_t>(j) * nk + m] - 0.01 * (j * nk + m), want[m], 1e-13 * big + 1e-300)
            << "order " << order << " point " << j << " component " << m;
    }
  }
  // Starts at 1.0 to test accumulation again. Here the point index runs fastest, s * P + j,
  // whereas field keeps the components of one point together.
  std::vector<double> pot(static_cast<size_t>(sets) * P, 1.0);
  eri_pair_potential_at_points(pot.data(), points.data(), h.list, P, h.count, sets);
  for (int j = 0; j < P; ++j) {
    std::array<double, 2> want;
    eri_point_charge_pair_forces(want.data(), &points[3 * j], h.list, 0.0, 1.0, h.count, sets);
    for (int s = 0; s < sets; ++s)
      EXPECT_NEAR(pot[static_cast<size_t>(s) * P + j] - 1.0, want[s], 1e-13 * std::fabs(want[s]) + 1e-15) << j << " " << s;
  }
  release(h);
}

TEST_F(PointCharges, EmptyCountsAndZeroFlag) {
  std::array<double, 3> out = {7, 7, 7};
  const double C[3] = {0, 0, 0};
  // With no pairs the list pointer may be null, and the output must still be overwritten: the 7s
  // become 0.
  eri_point_charge_pair_forces(out.data(), C, nullptr, 0.0, 1.0, 0, 3);
  for (double v : out) EXPECT_EQ(v, 0.0);
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, &geometry[0], &geometry[3], &X->block, &Y->block, 0, 0, 1, 0.0);
  h.list[0].second_area[0] = 4.0;
  // With no charges the stored potential must survive, although the last argument is 1 as in the
  // other calls; the charge and exponent pointers may then be null.
  eri_point_charges_to_pairs(h.list, C, nullptr, nullptr, h.count, 0, 1);
  EXPECT_EQ(h.list[0].second_area[0], 4.0);
  release(h);
}

}  // namespace
}  // namespace kelvane
