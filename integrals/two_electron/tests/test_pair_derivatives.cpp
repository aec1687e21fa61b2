// Derivative Hermite densities, potential-derivative blocks and derivative
// Coulomb interactions of pair lists, against central differences (h = 1e-4
// bohr, fixed densities).
#include <array>
#include <cmath>
#include <vector>

#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "test_pair_support.h"

namespace kelvane {
namespace {

using namespace pair_testing;

// Compares analytic derivatives of pair-list Coulomb quantities with central differences, and
// checks exact relations such as translational invariance that need no differences. The fixture
// holds four atoms, twelve coordinates and two fixed density blocks; its helpers rebuild the lists
// from the coordinates passed in, so a displaced copy gives a displaced energy or gradient.
// Energies test the gradient, and gradients in turn test the Hessian. Densities must be filled
// before a Coulomb call, and potentials before they are contracted.
constexpr double kStep = 1e-4;

// Four atoms A, B (list P) and C, D (list Q); coordinates in the order
// A_x .. D_z.
class PairDerivatives : public PairKernelTest {
 protected:
  void SetUp() override {
    X = spd_atom();
    Y = sp_atom();
    Z = spd_atom(1.3);
    bases = {&X->block, &Y->block, &Z->block, &Y->block};
    geometry = {0.1, 0.2, -0.3, 1.0, -0.4, 0.6, -0.6, 1.1, 0.8, 0.4, 0.7, -1.2};
    // The blocks depend on basis sizes and phase, not on coordinates, so a displacement leaves
    // them fixed and the differences contain no density response.
    Dab = block(bases[0], bases[1], 0.3);
    Dcd = block(bases[2], bases[3], 0.7);
  }
  static std::vector<double> block(const AtomBasis* a, const AtomBasis* b, double phase) {
    std::vector<double> D(static_cast<size_t>(a->nfunc) * b->nfunc);
    for (size_t k = 0; k < D.size(); ++k) D[k] = std::sin(phase + 1.9 * k);
    return D;
  }
  Atom atom(const std::array<double, 12>& g, int i) const {
    return Atom{bases[i], {g[3 * i], g[3 * i + 1], g[3 * i + 2]}};
  }
  // List of atoms (i, j) of extra order e with the derivative densities of
  // kind 0 (plain), 1 (density and first derivatives) or 2 (and second).
  PairListHandle list(const std::array<double, 12>& g, int i, int j, const std::vector<double>& D, int kind,
                      int second_sets) const {
    const Atom a = atom(g, i), b = atom(g, j);
    // One plain set; with 6 first derivatives (x, y, z of both centres) 7; with 6 * 7 / 2 = 21
    // distinct second derivatives 28.
    const int first_sets = kind == 0 ? 1 : kind == 1 ? 7 : 28;
    PairListHandle h;
    // Each differentiation raises the Hermite order by one, so kind also serves as the extra
    // order; a smaller value would leave no room for the raised components.
    eri_atom_pair_primitives(&h.list, &h.count, a.centre, b.centre, a.basis, b.basis, kind, first_sets, second_sets,
                             0.0);
    if (kind == 0) eri_pair_density_hermite(h.list, nullptr, a.centre, b.centre, a.basis, b.basis, D.data(), h.count, 1);
    if (kind == 1) eri_pair_gradient_hermite(h.list, nullptr, a.centre, b.centre, a.basis, b.basis, D.data(), h.count, 1, 1);
    if (kind == 2) eri_pair_hessian_hermite(h.list, a.centre, b.centre, a.basis, b.basis, D.data(), h.count, 1, 1);
    return h;
  }
  double energy(const std::array<double, 12>& g) const {
    return pair_energy(atom(g, 0), atom(g, 1), Dab.data(), atom(g, 2), atom(g, 3), Dcd.data());
  }
  std::array<double, 12> gradient(const std::array<double, 12>& g) const {
    PairListHandle P = list(g, 0, 1, Dab, 1, 1), Q = list(g, 2, 3, Dcd, 1, 1);
    std::array<double, 12> out;
    eri_pair_list_coulomb_gradient(out.data(), P.list, Q.list, P.count, Q.count, 1, 0.0);
    release(Q);
    release(P);
    return out;
  }
  static std::array<double, 12> displaced(std::array<double, 12> g, int k, double h) {
    g[k] += h;
    return g;
  }
  std::unique_ptr<OwnedBasis> X, Y, Z;
  // These point into blocks owned by X, Y and Z, which must stay alive. In the default setup B and
  // D share one basis.
  std::array<const AtomBasis*, 4> bases;
  std::array<double, 12> geometry;
  std::vector<double> Dab, Dcd;
};

// Slot of the second derivative of coordinates i, j (0..11) in the
// QuartetHessian layout.
int quartet_slot(int i, int j) {
  // The layout has 78 = 12 * 13 / 2 slots: four packed triangles of 6, one per centre, then six
  // full 3 x 3 blocks for the centre pairs. Example: i = 5 (B z), j = 0 (A x) becomes ci = 0, cj =
  // 1, ai = 0, aj = 2 and gives 24 + 6 + 0 = 30.
  int ci = i / 3, cj = j / 3, ai = i % 3, aj = j % 3;
  // Both orders of i and j must reach the same slot. The lower centre goes first or, on one
  // centre, the larger axis: (4, 5) becomes axes 2 and 1 and gives 6 + 3 + 1 = 10.
  if (ci > cj || (ci == cj && ai < aj)) {
    std::swap(ci, cj);
    std::swap(ai, aj);
  }
  if (ci == cj) return 6 * ci + ai * (ai + 1) / 2 + aj;
  static const int base[4][4] = {{0, 24, 33, 51}, {0, 0, 42, 60}, {0, 0, 0, 69}, {0, 0, 0, 0}};
  return base[ci][cj] + 3 * aj + ai;
}

TEST_F(PairDerivatives, CoulombGradientMatchesDifferencesAndIsTranslationInvariant) {
  const std::array<double, 12> g = gradient(geometry);
  for (int k = 0; k < 12; ++k) {
    // The truncation error scales with kStep squared, about 1e-8 times a third derivative, hence a
    // much looser tolerance than for the exact sum below.
    const double fd = (energy(displaced(geometry, k, kStep)) - energy(displaced(geometry, k, -kStep))) / (2 * kStep);
    EXPECT_NEAR(g[k], fd, 1e-7) << "coordinate " << k;
  }
  for (int x = 0; x < 3; ++x) EXPECT_NEAR(g[x] + g[3 + x] + g[6 + x] + g[9 + x], 0.0, 1e-12);
}

TEST_F(PairDerivatives, GradientOfOneAtomPairWithItself) {
  // Two copies of the list of (A, B): only slots 0-5 are filled, with half the
  // derivative of the self-interaction.
  std::array<double, 12> g2 = geometry;
  for (int k = 0; k < 6; ++k) g2[6 + k] = geometry[k];
  bases[2] = bases[0];
  bases[3] = bases[1];
  // energy() reads the members, so the bases and the density of the second pair must both be
  // replaced for it to give the self-interaction.
  Dcd = Dab;
  PairListHandle P = list(geometry, 0, 1, Dab, 1, 1), Q = list(geometry, 0, 1, Dab, 1, 1);
  std::array<double, 12> out;
  eri_pair_list_coulomb_gradient(out.data(), P.list, Q.list, P.count, Q.count, 0, 0.0);
  release(Q);
  release(P);
  for (int k = 6; k < 12; ++k) EXPECT_EQ(out[k], 0.0);
  for (int k = 0; k < 6; ++k) {
    // Moves both copies of the atom together, because the self-interaction depends on the
    // coordinate through both densities. The out slots hold half of that derivative, hence the
    // factor 2 below.
    auto moved = [&](double h) {
      std::array<double, 12> g = displaced(g2, k, h);
      g[6 + k] = g[k];
      return energy(g);
    };
    EXPECT_NEAR(2 * out[k], (moved(kStep) - moved(-kStep)) / (2 * kStep), 1e-7) << k;
  }
}

TEST_F(PairDerivatives, DerivativeDensitiesObeyTranslationalInvariance) {
  const int32_t* map = nullptr;
  const int32_t* const* lists = nullptr;
  eri_cartesian_tables(&lists, &map, nullptr);
  PairListHandle P = list(geometry, 0, 1, Dab, 1, 0);
  for (int k = 0; k < P.count; ++k) {
    const PrimitivePair& r = P.list[k];
    const int n = prim_hermite_length(r.max_order);
    const double* rho = r.first_area;
    for (int axis = 0; axis < 3; ++axis) {
      // Set 0 is the plain density, sets 1-3 the A and sets 4-6 the B derivatives, n values each.
      // Moving both centres together moves the product centre, which raises the index of each
      // Hermite function by one along the axis. So dA + dB is rho shifted up by one, and zero
      // where that index is 0.
      const double* dA = rho + (1 + axis) * n;
      const double* dB = rho + (4 + axis) * n;
      for (int order = 0; order <= r.max_order; ++order)
        for (const int32_t* t = lists[order]; t < lists[order] + 3 * (order + 1) * (order + 2) / 2; t += 3) {
          const int c = map[t[0] + 23 * t[1] + 529 * t[2]];
          if (t[axis] == 0) {
            EXPECT_NEAR(dA[c] + dB[c], 0.0, 1e-12 * (1 + std::fabs(dA[c])));
          }
          if (order < r.max_order) {
            int up[3] = {t[0], t[1], t[2]};
            ++up[axis];
            // The table key is t + 23 u + 529 v: (1, 0, 0) raised along y is (1, 1, 0), with key 1
            // + 23 = 24.
            const int u = map[up[0] + 23 * up[1] + 529 * up[2]];
            EXPECT_NEAR(dA[u] + dB[u], rho[c], 1e-12 * (1 + std::fabs(rho[c])));
          }
        }
    }
  }
  release(P);
  // Without the plain flag the charges of the A and B derivatives cancel.
  const Atom a = atom(geometry, 0), b = atom(geometry, 1);
  PairListHandle G;
  eri_atom_pair_primitives(&G.list, &G.count, a.centre, b.centre, a.basis, b.basis, 1, 6, 0, 0.0);
  double charges[6] = {0, 0, 0, 0, 0, 0};
  eri_pair_gradient_hermite(G.list, charges, a.centre, b.centre, a.basis, b.basis, Dab.data(), G.count, 1, 0);
  for (int x = 0; x < 3; ++x) {
    EXPECT_NEAR(charges[x] + charges[3 + x], 0.0, 1e-12);
    // Two vanishing charges would cancel as well, so a visible size is also required.
    EXPECT_GT(std::fabs(charges[x]), 1e-6);
  }
  release(G);
}

TEST_F(PairDerivatives, SPairDerivativeDensityClosedForm) {
  auto sa = build({{0, {0.9}, {1.0}}}, false);
  auto sb = build({{0, {0.4}, {1.0}}}, false);
  const Atom a{&sa->block, {0.2, -0.1, 0.5}}, b{&sb->block, {-0.3, 0.6, 0.1}};
  const double d = 1.7;
  PairListHandle h;
  eri_atom_pair_primitives(&h.list, &h.count, a.centre, b.centre, a.basis, b.basis, 1, 7, 0, 0.0);
  eri_pair_gradient_hermite(h.list, nullptr, a.centre, b.centre, a.basis, b.basis, &d, h.count, 1, 1);
  const PrimitivePair& r = h.list[0];
  const double* dAx = r.first_area + 4;  // n(1) = 4
  EXPECT_NEAR(r.first_area[0], d, 1e-15);
  // Differentiating the s function gives 2a (x - A_x), which splits about the product centre P
  // into 2a (P_x - A_x) and, for the raised component, a / p. Here p = 0.9 + 0.4 = 1.3 and P_x -
  // A_x = -0.1538, so the two values are about -0.4708 and 1.1769.
  EXPECT_NEAR(dAx[0], 2 * 0.9 * (r.centre[0] - a.centre[0]) * d, 1e-14);
  EXPECT_NEAR(dAx[1], 0.9 / 1.3 * d, 1e-14);
  EXPECT_EQ(dAx[2], 0.0);
  EXPECT_EQ(dAx[3], 0.0);
  release(h);
}

// Derivatives of the Coulomb blocks J_AB (from the density of C, D) and
// J_CD (from that of A, B) with respect to all twelve coordinates.
TEST_F(PairDerivatives, DerivativePotentialsGiveDerivativeMatrices) {
  auto blocks = [&](const std::array<double, 12>& g, std::vector<double>& jab, std::vector<double>& jcd) {
    PairListHandle P = list(g, 0, 1, Dab, 0, 1), Q = list(g, 2, 3, Dcd, 0, 1);
    eri_pair_list_coulomb_mutual(P.list, Q.list, P.count, Q.count, 1, 1, 0.0);
    jab.resize(Dab.size());
    jcd.resize(Dcd.size());
    const Atom a = atom(g, 0), b = atom(g, 1), c = atom(g, 2), d = atom(g, 3);
    eri_pair_potential_matrix(P.list, nullptr, a.centre, b.centre, a.basis, b.basis, jab.data(), P.count, 1);
    eri_pair_potential_matrix(Q.list, nullptr, c.centre, d.centre, c.basis, d.basis, jcd.data(), Q.count, 1);
    release(Q);
    release(P);
  };
  PairListHandle P = list(geometry, 0, 1, Dab, 1, 7), Q = list(geometry, 2, 3, Dcd, 1, 7);
  eri_pair_list_coulomb_derivative_potentials(P.list, Q.list, P.count, Q.count, 0.0);
  std::vector<double> dP(12 * Dab.size()), dQ(12 * Dcd.size());
  const Atom a = atom(geometry, 0), b = atom(geometry, 1), c = atom(geometry, 2), d = atom(geometry, 3);
  eri_pair_potential_derivatives(P.list, a.centre, b.centre, a.basis, b.basis, dP.data(), P.count, 1, 6);
  eri_pair_potential_derivatives(Q.list, c.centre, d.centre, c.basis, d.basis, dQ.data(), Q.count, 1, 6);
  release(Q);
  release(P);
  for (int k = 0; k < 12; ++k) {
    std::vector<double> jab_p, jcd_p, jab_m, jcd_m;
    blocks(displaced(geometry, k, kStep), jab_p, jcd_p);
    blocks(displaced(geometry, k, -kStep), jab_m, jcd_m);
    const int slot_p = k;                   // P's own coordinates first, then Q's
    // For k = 1 (A y) the coordinate is foreign to Q and sits in slot 7; for k = 7 (C y) it is Q's
    // own, in slot 1.
    const int slot_q = k < 6 ? 6 + k : k - 6;  // Q's own coordinates first
    for (size_t e = 0; e < Dab.size(); ++e)
      ASSERT_NEAR(dP[slot_p * Dab.size() + e], (jab_p[e] - jab_m[e]) / (2 * kStep), 1e-7) << k << " " << e;
    for (size_t e = 0; e < Dcd.size(); ++e)
      ASSERT_NEAR(dQ[slot_q * Dcd.size() + e], (jcd_p[e] - jcd_m[e]) / (2 * kStep), 1e-7) << k << " " << e;
  }
}

TEST_F(PairDerivatives, CoulombHessianMatchesDifferencesOfGradients) {
  std::array<double, 78> H;
  {
    PairListHandle P = list(geometry, 0, 1, Dab, 2, 7), Q = list(geometry, 2, 3, Dcd, 2, 7);
    eri_pair_list_coulomb_hessian(H.data(), P.list, Q.list, P.count, Q.count, 0.0);
    // Swapping the lists exchanges the slot groups; the other list now
    // receives the cross potentials.
    std::array<double, 78> S;
    eri_pair_list_coulomb_hessian(S.data(), Q.list, P.list, Q.count, P.count, 0.0);
    const int swap_centre[4] = {2, 3, 0, 1};
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j <= i; ++j) {
        // Example: i = 4 (B y), j = 0 (A x) is slot 27 in H; it maps to 10 and 6, slot 72 in S.
        // Blocks between a centre of P and one of Q also come out transposed, which quartet_slot
        // absorbs by reordering.
        const int si = 3 * swap_centre[i / 3] + i % 3, sj = 3 * swap_centre[j / 3] + j % 3;
        EXPECT_NEAR(S[quartet_slot(si, sj)], H[quartet_slot(i, j)], 1e-11);
      }
    release(Q);
    release(P);
  }
  for (int j = 0; j < 12; ++j) {
    const std::array<double, 12> gp = gradient(displaced(geometry, j, kStep));
    const std::array<double, 12> gm = gradient(displaced(geometry, j, -kStep));
    // Entries (i, j) and (j, i) share a slot, so each mixed derivative is checked against two
    // separate differences.
    for (int i = 0; i < 12; ++i)
      EXPECT_NEAR(H[quartet_slot(i, j)], (gp[i] - gm[i]) / (2 * kStep), 1e-7) << i << " " << j;
  }
  for (int i = 0; i < 12; ++i) {
    double sum = 0;
    // Moving all four atoms along one axis leaves the gradient unchanged, so a row summed over the
    // atoms at a fixed axis vanishes.
    for (int c = 0; c < 4; ++c) sum += H[quartet_slot(i, 3 * c + i % 3)];
    EXPECT_NEAR(sum, 0.0, 1e-11);
  }
}

TEST_F(PairDerivatives, EmptyListsClearOutputsOnly) {
  PairListHandle P = list(geometry, 0, 1, Dab, 2, 7);
  std::vector<double> out(78, 5.0);
  eri_pair_list_coulomb_gradient(out.data(), P.list, nullptr, P.count, 0, 1, 0.0);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(out[k], 0.0);
  // The buffer is longer than the gradient, so this slot shows that nothing past the twelve
  // outputs is touched.
  EXPECT_EQ(out[12], 5.0);
  eri_pair_list_coulomb_hessian(out.data(), nullptr, P.list, 0, P.count, 0.0);
  for (int k = 0; k < 78; ++k) EXPECT_EQ(out[k], 0.0);
  // The planted value shows that P's potentials are cleared even though the other list is empty.
  P.list[0].second_area[0] = 3.0;
  eri_pair_list_coulomb_derivative_potentials(P.list, nullptr, P.count, 0, 0.0);
  EXPECT_EQ(P.list[0].second_area[0], 0.0);
  release(P);
}

}  // namespace
}  // namespace kelvane
