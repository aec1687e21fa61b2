// DIIS pieces of the fitted-integral Hartree-Fock: the restricted open-shell
// effective Fock matrix in the orbital basis, the error vector of a Fock
// matrix that commutes with the density, and the diagonalisation of an
// extrapolated Fock matrix with the orbital classes kept apart; the DIIS
// steps of the four-index Kohn-Sham SCF on a Fock matrix that does not
// depend on the orbitals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scf/diis_steps.h"
#include "scf/scf_diis.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using namespace scf_test;

constexpr int kN = 6;

// Orbitals orthonormal in a random metric S, and two random Fock matrices.
struct DiisFixture : ::testing::Test {
  std::vector<double> S, Fa, Fb, C;
  void SetUp() override {
    fresh_store();
    const int64_t np = kN * (kN + 1) / 2;
    S = random_metric(kN, 3);
    Fa = random_values(np, 5);
    Fb = random_values(np, 7);
    for (const char* name : {"S", "Fa", "Fb", "Fe"}) declare(name, np);
    declare("Ca", kN * kN);
    put("S", S);
    put("Fa", Fa);
    put("Fb", Fb);
    std::vector<double> identity(kN * kN, 0.0);
    for (int i = 0; i < kN; ++i) identity[i * kN + i] = 1;
    put("Ca", identity);
    scf_orthonormalize_orbitals("S", "Ca", kN);
    C = get("Ca", kN * kN);
  }
  // c_p F c_q with F packed.
  double mo(const std::vector<double>& F, int p, int q) const {
    double v = 0;
    for (int a = 0; a < kN; ++a)
      for (int b = 0; b < kN; ++b) v += C[p * kN + a] * packed(F, a, b) * C[q * kN + b];
    return v;
  }
};

TEST_F(DiisFixture, RohfEffectiveFockHasTheBlocksOfItsSpins) {
  const int nd = 2, ns = 1;
  scf_rohf_effective_fock("Fe", "Fa", "Fb", "S", "Ca", nd, ns, kN);
  const std::vector<double> Fe = get("Fe", kN * (kN + 1) / 2);
  for (int p = 0; p < kN; ++p)
    for (int q = 0; q <= p; ++q) {
      const int cp = p < nd ? 0 : p < nd + ns ? 1 : 2, cq = q < nd ? 0 : q < nd + ns ? 1 : 2;
      double want = 0.5 * (mo(Fa, p, q) + mo(Fb, p, q));
      if ((cp == 1 && cq == 0) || (cp == 0 && cq == 1)) want = mo(Fb, p, q);
      if ((cp == 2 && cq == 1) || (cp == 1 && cq == 2)) want = mo(Fa, p, q);
      EXPECT_NEAR(mo(Fe, p, q), want, 1e-12) << p << " " << q;
    }
  // Closed shell (ns = 0): the average Fock matrix itself.
  scf_rohf_effective_fock("Fe", "Fa", "Fb", "S", "Ca", 3, 0, kN);
  const std::vector<double> F0 = get("Fe", kN * (kN + 1) / 2);
  for (size_t k = 0; k < F0.size(); ++k) EXPECT_NEAR(F0[k], 0.5 * (Fa[k] + Fb[k]), 1e-12);
}

TEST_F(DiisFixture, ExtrapolatedFockIsDiagonalisedWithinTheClasses) {
  // History of two slots, weights 0.25 and 0.75.
  const int64_t np = kN * (kN + 1) / 2;
  declare("hist", 2 * np);
  declare("e", kN);
  put("hist", Fa);
  put("hist", Fb, np);
  const double w[2] = {0.25, 0.75};
  scf_diagonalize_extrapolated_fock("hist", "Ca", "e", w, 2, 1, kN, 2);
  std::vector<double> F(np);
  for (int64_t k = 0; k < np; ++k) F[k] = 0.25 * Fa[k] + 0.75 * Fb[k];
  C = get("Ca", kN * kN);
  const std::vector<double> e = get("e", kN);
  for (int p = 0; p < kN; ++p) {
    EXPECT_NEAR(mo(F, p, p), e[p], 1e-12);
    for (int q = 0; q < p; ++q) EXPECT_NEAR(mo(F, p, q), 0.0, 1e-12);
  }
  for (int p : {1, 4, 5}) EXPECT_LE(e[p - 1], e[p]) << p;  // ascending within [0,2), [3,6)
  // The new orbitals stay orthonormal.
  for (int p = 0; p < kN; ++p)
    for (int q = 0; q <= p; ++q) EXPECT_NEAR(metric_dot(S, &C[p * kN], &C[q * kN], kN), p == q ? 1 : 0, 1e-12);
}

TEST_F(DiisFixture, ErrorVectorVanishesForAFockMatrixThatCommutes) {
  // F = S C diag(eps) C^T S is diagonal in the orbitals: no error.
  const int64_t np = kN * (kN + 1) / 2;
  std::vector<double> F(np, 0.0);
  for (int a = 0; a < kN; ++a)
    for (int b = 0; b <= a; ++b) {
      double v = 0;
      for (int k = 0; k < kN; ++k) {
        double sa = 0, sb = 0;
        for (int c = 0; c < kN; ++c) {
          sa += packed(S, a, c) * C[k * kN + c];
          sb += packed(S, b, c) * C[k * kN + c];
        }
        v += (k - 2.5) * sa * sb;
      }
      F[a * (a + 1) / 2 + b] = v;
    }
  put("Fa", F);
  declare("err", 3 * np);
  declare("X", kN * kN);
  put("X", C);
  double overlaps[3] = {-1, -1, -1};
  scf_diis_error_vector("err", "Fa", "S", "Ca", "X", overlaps, 3, kN, 1, 2);
  EXPECT_NEAR(overlaps[1], 0.0, 1e-24);
  // A Fock matrix that does not commute gives a non-zero error whose inner
  // product with itself is the stored overlap.
  scf_diis_error_vector("err", "Fb", "S", "Ca", "X", overlaps, 3, kN, 2, 3);
  const std::vector<double> e = get("err", np, 2 * np);
  double self = 0;
  for (double x : e) self += x * x;
  EXPECT_GT(self, 1e-6);
  EXPECT_NEAR(overlaps[2], self, 1e-14);
  EXPECT_NEAR(overlaps[1], 0.0, 1e-12);
}

// With a Fock matrix that does not depend on the orbitals the first step
// diagonalises it; the next one, whose error is then nil, takes its
// newest slot alone (the first error is far larger) and moves nothing.
// With more slots than rotations (one occupied orbital of six: five) the
// steps keep going on the newest slot.
TEST_F(DiisFixture, StepsDiagonaliseAFixedFockMatrix) {
  for (const int occupied : {2, 1}) {
    if (occupied != 2) SetUp();
    if (!rec_exists("ea")) declare("ea", kN);
    ScfDiisSteps d;
    scf_diis_steps_begin(&d, "Ca", "Ca", kN, occupied, occupied, 1);
    double mixing = -1;
    for (int step = 0; step < ScfDiisSteps::kSlots + 2; ++step) {
      scf_diis_steps_take(&d, "S", "Fa", "Fa", "Ca", "Ca", "ea", "ea", &mixing);
      C = get("Ca", kN * kN);
      if (step == 0) {
        EXPECT_GT(mixing, 1e-3);
      } else {
        EXPECT_LT(mixing, 1e-10) << step;
      }
      for (int p = 0; p < kN; ++p)
        for (int q = 0; q < p; ++q) {
          EXPECT_NEAR(mo(Fa, p, q), 0.0, 1e-10) << step << " " << p << " " << q;
          EXPECT_NEAR(metric_dot(S, &C[p * kN], &C[q * kN], kN), 0.0, 1e-12);
        }
    }
    EXPECT_EQ(d.count, ScfDiisSteps::kSlots);
    scf_diis_steps_end(d);
  }
}

}  // namespace
}  // namespace kelvane
