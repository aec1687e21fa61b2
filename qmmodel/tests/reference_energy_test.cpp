// Reference atom and pair energies: closed forms of small cases, the
// weights of equal shells, and pair-energy derivatives against central
// differences.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "qmmodel/packed_tensor.h"
#include "qmmodel/radial.h"
#include "qmmodel/reference_energy.h"

namespace kelvane {
namespace {

// With one electron on each atom the energy is the eb function minus the gb one, both evaluated
// alone at the same distance.
TEST(QmReferenceEnergy, HydrogenPairAndEmptyShells) {
  const QmPairFunction eb{1.1, 0.8, -0.1, 0.02, 0.4, 1, 0}, gb{0.9, 0.5, 0.05, 0.01, 0.0, 0, 0};
  const double xa[3] = {0.1, 0.2, 1.4}, xb[3] = {0.0, -0.3, 0.0};
  // The coordinate differences are 0.1, 0.5 and 1.4, so r is the root of 2.22.
  const double r = std::sqrt(0.01 + 0.25 + 1.96);
  const int32_t one = 1, zero = 0;
  double e, want, g;
  qm_eval_pair_reference_energy(&e, xa, xb, &eb, &gb, nullptr, nullptr, nullptr, nullptr, &one, &one, 0.0, 0, 0, 0);
  qm_eval_radial_pair_function(&want, nullptr, nullptr, &eb, 1.0, 1.0, r, 0.0);
  qm_eval_radial_screened_coulomb(&g, nullptr, nullptr, &gb, 1.0, r, 0.0, -1);
  EXPECT_NEAR(e, want - g, 1e-15);
  qm_eval_pair_reference_energy(&e, xa, xb, &eb, &gb, nullptr, nullptr, nullptr, nullptr, &zero, &one, 0.0, 0, 0, 0);
  // An empty shell on one atom removes the gb term entirely. want still holds the bare eb value,
  // and the comparison is exact.
  EXPECT_EQ(e, want);
}

TEST(QmReferenceEnergy, AtomTermsAndShellWeights) {
  // Three-body: one shell n^3 h / 6; two shells x > y: the triples (x x y)
  // and (x y y) enter with weight 2 (as the model defines it, not 3).
  const double h0[1] = {0.3};
  // Three electrons give 27 * 0.3 / 6 = 1.35.
  const int32_t n3[1] = {3};
  double e;
  qm_eval_atom_reference_three_body_energy(&e, h0, n3, 0);
  EXPECT_NEAR(e, 27 * 0.3 / 6, 1e-15);
  std::vector<double> ha(64, 0.0);
  const int32_t occ[2] = {2, 3};
  const int p000 = qm_three_body_position(0, 0, 0, 1), p100 = qm_three_body_position(1, 0, 0, 1);
  const int p110 = qm_three_body_position(1, 1, 0, 1), p111 = qm_three_body_position(1, 1, 1, 1);
  ASSERT_EQ(p000, 0);
  ASSERT_GT(p100, 0);
  ha[p000] = 0.1;
  ha[p100] = 0.2;
  ha[p110] = 0.3;
  ha[p111] = 0.4;
  qm_eval_atom_reference_three_body_energy(&e, ha.data(), occ, 1);
  EXPECT_NEAR(e, (8 * 0.1 + 2 * 3 * 4 * 0.2 + 2 * 9 * 2 * 0.3 + 27 * 0.4) / 6, 1e-14);
  // Monopole repulsion over the "ga" list of L = 1: (00|00) at 0, (11|00)
  // at 2, (11|11) at 3.
  EXPECT_EQ(qm_onecentre_monopole_position(1, 0, 1), 2);
  EXPECT_EQ(qm_onecentre_monopole_position(1, 1, 1), 3);
  // The entries of 9.0 sit at positions 1 and 4, which the monopole sum must not read. The other
  // three give -0.5 * (2.8 + 6 + 5.4) = -7.1.
  const double ga[5] = {0.7, 9.0, 0.5, 0.6, 9.0};
  qm_eval_atom_reference_monopole_energy(&e, ga, occ, 1);
  EXPECT_NEAR(e, -0.5 * (4 * 0.7 + 2 * 6 * 0.5 + 9 * 0.6), 1e-15);
  // Repulsion from the tensor, one s shell with exchange: -n^2 (ss|ss)/4.
  const double ssss = 0.65;
  const int32_t n2 = 2;
  // The last argument switches exchange on, which halves the result here: -0.65 with it, -1.3
  // without.
  qm_eval_atom_reference_eri_energy(&e, &ssss, &n2, 0, 1);
  EXPECT_NEAR(e, -4 * 0.65 / 4, 1e-15);
  qm_eval_atom_reference_eri_energy(&e, &ssss, &n2, 0, 0);
  EXPECT_NEAR(e, -4 * 0.65 / 2, 1e-15);
  qm_eval_atom_reference_eri_energy(&e, &ssss, &n2, -1, 0);
  // L = -1 means no shells, and the result is negative zero. Since -0.0 == 0.0 holds, signbit is
  // needed to tell the two apart.
  EXPECT_TRUE(e == 0.0 && std::signbit(e));
  // Exchange between two atoms: diagonal of the packed pair-product matrix.
  const int32_t oa = 2, ob = 1;
  const double m[3] = {0.4, 9.0, 9.0};
  qm_eval_pair_reference_exchange_energy(&e, m, &oa, &ob, 0, 0);
  EXPECT_NEAR(e, 2 * 0.4 / 2, 1e-15);
}

// Counts the gb entries for shells up to la and lb, so the list can be sized before it is filled.
// For la = 0, lb = 1 the pairs (0,0) and (1,0) give one entry each and (1,1) gives two, for LB = 0
// and 2: four in all.
int gb_count(int la, int lb) {
  int n = 0;
  for (int i = 0; i <= lb; ++i)
    for (int j = 0; j <= i; ++j)
      for (int o = 0; o <= la; ++o)
        for (int k = 0; k <= o; ++k)
          for (int J = (i - j) + (o - k); J <= (i + j) + (o + k); J += 2)
            for (int LA = o - k; LA <= o + k; LA += 2) {
              const int LB = J - LA;
              // J - LA can fall outside the range that i and j allow, and such combinations add
              // nothing. The others add one entry for each value from 0 to the smaller of LA and
              // LB.
              if (LB >= i - j && LB <= i + j) n += std::min(LA, LB) + 1;
            }
  return n;
}

TEST(QmReferenceEnergy, PairDerivativesMatchCentralDifferences) {
  std::mt19937 gen(8);
  std::uniform_real_distribution<double> U(0, 1);
  const int la = 2, lb = 1;
  std::vector<QmPairFunction> gb(gb_count(la, lb));
  for (auto& e : gb) e = QmPairFunction{0.6 + U(gen), U(gen), 0.1 * U(gen), 0.02 * U(gen), 0.0, 0, 1};
  const QmPairFunction eb{1.1, 0.8, -0.1, 0.02, 0.4, 1, 1};
  const double aeb_a = 1.2, aeb_b = 0.8, ea[3] = {1.0, 1.3, 0.7}, ebx[2] = {0.9, 1.1};
  const int32_t occ_a[3] = {2, 3, 1}, occ_b[2] = {1, 2};
  const double xa[3] = {0.3, 1.2, -0.4}, xb[3] = {-0.5, -0.1, 0.9};
  // The atoms are sqrt(4.02), about 2.005, apart, so the second pass has rc just below the
  // distance. The step of 1e-5 is too small to carry the pair across it.
  for (double rc : {0.0, 2.0}) {
    auto energy = [&](double* out, const double* a, int order) {
      qm_eval_pair_reference_energy(out, a, xb, &eb, gb.data(), &aeb_a, &aeb_b, ea, ebx, occ_a, occ_b, rc, la, lb,
                                    order);
    };
    // Order 1 writes three gradient values, order 2 the six values of a packed lower triangle.
    double g[3], H[6];
    energy(g, xa, 1);
    energy(H, xa, 2);
    const double h = 1e-5;
    for (int j = 0; j < 3; ++j) {
      double a[3] = {xa[0], xa[1], xa[2]}, ep, em, gp[3], gm[3];
      a[j] += h;
      energy(&ep, a, 0);
      energy(gp, a, 1);
      a[j] -= 2 * h;
      energy(&em, a, 0);
      energy(gm, a, 1);
      // The gradient is checked against energies and the Hessian against gradients, so no second
      // difference of the energy is taken, which would lose far more digits.
      EXPECT_NEAR(g[j], (ep - em) / (2 * h), 1e-7 * std::max(1.0, std::fabs(g[j])));
      for (int k = 0; k < 3; ++k) {
        // Either index order reaches the same stored element: j = 2, k = 1 and j = 1, k = 2 both
        // give 4.
        const int q = j > k ? j * (j + 1) / 2 + k : k * (k + 1) / 2 + j;
        EXPECT_NEAR(H[q], (gp[k] - gm[k]) / (2 * h), 1e-7 * std::max(1.0, std::fabs(H[q])));
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
