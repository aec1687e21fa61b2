// The one-electron drivers: the nuclear repulsion term against its closed
// form, the field terms, the Hessian against central differences of the
// gradient with its dipole rows, the derivative matrices against central
// differences of the matrices, the kinetic-energy correction terms and the
// unavailable relativistic level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/ecp_drivers.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/one_electron_gradients.h"
#include "integrals/fock/one_electron_gradient.h"
#include "scf/tests/gradient_test_support.h"
#include "molecule/ecp.h"

namespace kelvane {
namespace {

using namespace gradient_test;

// Half step of the central differences, in the length unit of the stored coordinates. The
// truncation error goes with its square, 1e-8 times a third derivative, while rounding noise is
// divided by 2e-4, so an error of 1e-14 in a difference grows to 5e-11. The tolerances of the
// difference tests depend on this value.
constexpr double kH = 1e-4;

// The helpers and the drivers meet only through named records: a driver reads "Molecule", "Basis"
// and the density records and writes its result under the name it is given. The helpers read the
// molecule and basis again on each call, so they pick up the geometry last stored by displace.
class OneElectronDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.load(water());
    put("D", scf_test::random_metric(s_.n, 21));
    // W is random and not derived from D. The tests compare derivatives at fixed matrices, so no
    // converged wavefunction is needed, and the fixed seeds make runs repeatable.
    put("W", scf_test::random_values(s_.np, 22));
    put("Dz", std::vector<double>(s_.np, 0.0));
    put("Wz", std::vector<double>(s_.np, 0.0));
  }
  // Runs without a potential record and returns a copy of the nine values, three per atom. The
  // copy matters because each call writes the same "Gradient" record.
  std::vector<double> gradient(const char* d, const char* w, const double* field, int repulsion) {
    printed([&] {
      jk_one_electron_gradient("Molecule", "Basis", nullptr, d, w, "Gradient", field, repulsion, 1, 0, kThreshold);
    });
    return get("Gradient", 9);
  }
  // dP_k/dR of tr(D r_k) for the density record d.
  std::vector<double> dipole_derivatives(const char* d) {
    const std::vector<double> D = get(d, s_.np);
    // Three dipole components times nine coordinates: the derivative of component k by coordinate
    // c of atom a is at k * 9 + 3 * a + c.
    std::vector<double> P(27);
    Molecule* mol = mol_read(1, "Molecule");
    Basis* basis = bas_read(1, "Basis", mol);
    intd_dipole_derivatives(P.data(), D.data(), basis, kThreshold);
    // The basis was read with this molecule, so the release waits until the last use of both.
    mem_release(mol);
    return P;
  }
  // Overlap and core Hamiltonian of the current geometry.
  void matrices(std::vector<double>* S, std::vector<double>* H) {
    S->assign(s_.np, 0.0);
    H->assign(s_.np, 0.0);
    Molecule* mol = mol_read(1, "Molecule");
    Basis* basis = bas_read(1, "Basis", mol);
    intd_overlap(S->data(), basis, kThreshold);
    intd_kinetic(H->data(), basis, kThreshold);
    // Added onto the kinetic matrix already in H; the sum is the core Hamiltonian, which is why H
    // is zeroed first.
    intd_nuclear_attraction(H->data(), basis, mol, kThreshold);
    mem_release(mol);
  }
  System s_;
};

// Zero density records remove the electronic terms, so what is left is the nuclear repulsion
// alone.
TEST_F(OneElectronDrivers, RepulsionTermIsClosedForm) {
  const double zero[3] = {0, 0, 0};
  const std::vector<double> g = gradient("Dz", "Wz", zero, 1);
  const std::vector<TestAtom> atoms = water();
  for (int a = 0; a < 3; ++a) {
    double expected[3] = {0, 0, 0};
    for (int b = 0; b < 3; ++b) {
      // An atom paired with itself would give r = 0 and a 0/0 quotient.
      if (b == a) continue;
      const double d[3] = {atoms[a].x - atoms[b].x, atoms[a].y - atoms[b].y, atoms[a].z_coord - atoms[b].z_coord};
      const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // Derivative of Za * Zb / r by the position of atom a. For two unit charges with d = (0, 0,
      // 2) the z entry is -2 / 8 = -0.25.
      for (int k = 0; k < 3; ++k) expected[k] -= atoms[a].z * atoms[b].z * d[k] / (r * r * r);
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(g[3 * a + k], expected[k], 1e-13) << a << " " << k;
  }
  // without the repulsion flag the gradient starts from zero
  for (double v : gradient("Dz", "Wz", zero, 0)) EXPECT_EQ(v, 0.0);
}

TEST_F(OneElectronDrivers, FieldTerms) {
  const double zero[3] = {0, 0, 0};
  const double field[3] = {0.01, -0.02, 0.03};
  const std::vector<double> charges = {8, 1, 1};
  // Only charge times field survives here; for the oxygen that is 8 * (0.01, -0.02, 0.03) = (0.08,
  // -0.16, 0.24).
  const std::vector<double> bare = gradient("Dz", "Wz", field, 0);
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(bare[3 * a + k], charges[a] * field[k], 1e-15);
  // The difference of these two runs cancels every term that does not depend on the field.
  const std::vector<double> g0 = gradient("D", "W", zero, 1), gf = gradient("D", "W", field, 1);
  const std::vector<double> P = dipole_derivatives("D");
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c) {
      // Nuclei enter with their positive charge, electrons with the opposite sign. A field
      // component k acts on coordinate c through the derivative of dipole component k, hence the
      // sum over k.
      double expected = charges[a] * field[c];
      for (int k = 0; k < 3; ++k) expected -= field[k] * P[k * 9 + 3 * a + c];
      EXPECT_NEAR(gf[3 * a + c] - g0[3 * a + c], expected, 1e-13);
    }
}

TEST_F(OneElectronDrivers, HessianMatchesDifferencesOfTheGradientWithDipoleRows) {
  printed([] { jk_one_electron_hessian("Molecule", "Basis", nullptr, "D", "W", "Hessian", 0, kThreshold); });
  // Nine nuclear coordinates followed by three field components, stored as a packed triangle of 78
  // values.
  const int m = 12;
  const std::vector<double> H = get("Hessian", m * (m + 1) / 2);
  const double zero[3] = {0, 0, 0};
  for (int p = 0; p < 9; ++p) {
    // Coordinate p belongs to atom p / 3 and axis p % 3, so p = 5 moves atom 1 along z. Each
    // displacement starts from water() again, so steps do not accumulate.
    displace(water(), p / 3, p % 3, kH);
    const std::vector<double> plus = gradient("D", "W", zero, 1);
    displace(water(), p / 3, p % 3, -kH);
    const std::vector<double> minus = gradient("D", "W", zero, 1);
    // A zero displacement puts the reference geometry back; the dipole derivatives below must be
    // taken there.
    displace(water(), p / 3, p % 3, 0.0);
    for (int q = 0; q < 9; ++q)
      EXPECT_NEAR(scf_test::packed(H, p, q), (plus[q] - minus[q]) / (2 * kH), 2e-7) << p << " " << q;
  }
  const std::vector<double> P = dipole_derivatives("D");
  const double charges[3] = {8, 1, 1};
  for (int k = 0; k < 3; ++k) {
    // Both sides are analytic here, so the tolerance is far tighter than for the differences. For
    // k = c = 2 on the oxygen the entry is 8 - P[20].
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(scf_test::packed(H, 9 + k, 3 * a + c), (k == c ? charges[a] : 0.0) - P[k * 9 + 3 * a + c],
                    1e-14);
    // The energy is linear in the field, so the field-field block is exactly zero.
    for (int f = 0; f <= k; ++f) EXPECT_EQ(scf_test::packed(H, 9 + k, 9 + f), 0.0);
  }
}

TEST_F(OneElectronDrivers, DerivativeMatricesMatchDifferences) {
  printed([] { jk_one_electron_derivative_matrices("Molecule", "Basis", nullptr, "Sx", "Hx", 0, 1, kThreshold); });
  const int64_t np = s_.np;
  // Matrix p starts at p * np: nine coordinate matrices, then three for the field, which the flag
  // 1 in the call asks for.
  const std::vector<double> Sx = get("Sx", 12 * np), Hx = get("Hx", 12 * np);
  for (int p = 0; p < 9; ++p) {
    std::vector<double> Sp, Hp, Sm, Hm;
    displace(water(), p / 3, p % 3, kH);
    matrices(&Sp, &Hp);
    displace(water(), p / 3, p % 3, -kH);
    matrices(&Sm, &Hm);
    // Needed before the dipole matrices below, which are compared with field matrices made at the
    // undisplaced geometry.
    displace(water(), p / 3, p % 3, 0.0);
    for (int64_t e = 0; e < np; ++e) {
      EXPECT_NEAR(Sx[p * np + e], (Sp[e] - Sm[e]) / (2 * kH), 1e-7) << p << " " << e;
      EXPECT_NEAR(Hx[p * np + e], (Hp[e] - Hm[e]) / (2 * kH), 1e-6) << p << " " << e;
    }
  }
  // the field matrices: zero for the overlap, minus the dipole matrices
  std::vector<double> dipole(3 * np);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  intd_dipole(dipole.data(), basis, kThreshold);
  mem_release(mol);
  // One loop covers all three components, since both arrays store them one after another. The
  // comparison is exact, so the driver must produce the same dipole integrals bit for bit.
  for (int64_t e = 0; e < 3 * np; ++e) {
    EXPECT_EQ(Sx[9 * np + e], 0.0);
    EXPECT_EQ(Hx[9 * np + e], -dipole[e]);
  }
}

TEST_F(OneElectronDrivers, PotentialKindsAndRelativisticLevelStop) {
  // One entry per atom, with all bytes zero and therefore kind 0.
  std::vector<AtomPotential> entries(3);
  std::memset(entries.data(), 0, sizeof(AtomPotential) * 3);
  const double zero[3] = {0, 0, 0};
  rec_write("ECPt", 0, entries.data(), sizeof(AtomPotential) * 3);
  const std::string out = testing_support::fatal_output([&] {
    // The 2 before the threshold selects the unavailable level; the other tests pass 0 there.
    jk_one_electron_gradient("Molecule", "Basis", "ECPt", "D", "W", "Gradient", zero, 1, 1, 2, kThreshold);
  });
  EXPECT_NE(out.find("four-component one-electron derivative integrals are not available"), std::string::npos)
      << out;
  const std::string second = testing_support::fatal_output(
      [&] { jk_one_electron_hessian("Molecule", "Basis", "ECPt", "D", "W", "Hx", 2, kThreshold); });
  EXPECT_NE(second.find("four-component one-electron derivative integrals are not available"), std::string::npos)
      << second;
  // This string hides the fixture's matrices() helper for the rest of the test.
  const std::string matrices = testing_support::fatal_output([&] {
    jk_one_electron_derivative_matrices("Molecule", "Basis", "ECPt", "Sx", "Hx", 2, 0, kThreshold);
  });
  EXPECT_NE(matrices.find("four-component one-electron derivative integrals are not available"), std::string::npos)
      << matrices;
  // kind 0 has no terms of its own
  const std::vector<double> plain = gradient("D", "W", zero, 1);
  printed([&] {
    jk_one_electron_gradient("Molecule", "Basis", "ECPt", "D", "W", "Gradient", zero, 1, 1, 0, kThreshold);
  });
  // Exact equality: an entry without terms must not even change the rounding.
  EXPECT_EQ(get("Gradient", 9), plain);
}

// A kinetic-energy correction record adds its gradient, its derivative
// matrices to the core Hamiltonian's and its second derivatives.
TEST_F(OneElectronDrivers, KineticCorrectionTermsAreAdded) {
  // The returned entries feed the direct calls below and the "ECPt" record feeds the drivers, so
  // both must describe the same correction.
  const std::vector<AtomPotential> entries = write_kinetic_entries(3);
  const double zero[3] = {0, 0, 0};
  const std::vector<double> plain = gradient("D", "W", zero, 1);
  printed([&] {
    jk_one_electron_gradient("Molecule", "Basis", "ECPt", "D", "W", "Gradient", zero, 1, 1, 0, kThreshold);
  });
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const std::vector<double> D = get("D", s_.np);
  // Starts from zero so that it holds the correction's share alone.
  std::vector<double> extra(9, 0.0);
  oei_kinetic_correction_gradient(extra.data(), D.data(), basis, entries.data(), kThreshold);
  const std::vector<double> G = get("Gradient", 9);
  for (int c = 0; c < 9; ++c) EXPECT_NEAR(G[c], plain[c] + extra[c], 1e-13) << c;
  // derivative matrices: the core-Hamiltonian ones gain the correction's
  printed([&] {
    // The two runs differ only in the potential record. A null overlap name skips that output, and
    // the final flag 0 leaves out the field matrices, so nine matrices are stored instead of
    // twelve.
    jk_one_electron_derivative_matrices("Molecule", "Basis", "ECPt", nullptr, "Hk", 0, 0, kThreshold);
    jk_one_electron_derivative_matrices("Molecule", "Basis", nullptr, nullptr, "H0", 0, 0, kThreshold);
  });
  const int64_t count = 9 * s_.np;
  std::vector<double> M(count, 0.0);
  oei_kinetic_correction_deriv_matrices(M.data(), basis, entries.data(), 0, 3, kThreshold);
  const std::vector<double> Hk = get("Hk", count), H0 = get("H0", count);
  // Stops at the first mismatch instead of reporting up to 9 * np of them.
  for (int64_t e = 0; e < count; ++e) ASSERT_NEAR(Hk[e], H0[e] + M[e], 1e-13) << e;
  mem_release(mol);
}

}  // namespace
}  // namespace kelvane
