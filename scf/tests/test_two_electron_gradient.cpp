// The Hartree-Fock gradient with stored integrals: water RHF and hydroxyl UHF
// against reference values and central differences of the SCF energy,
// translational and rotational invariance, agreement of the family members,
// the undifferentiated contraction against the two-electron energy, empty
// lists, the moment-weight term and the unavailable relativistic level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/one_electron_gradients.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/stored_integrals.h"
#include "scf/tests/gradient_test_support.h"
#include "scf/scf_energy.h"

namespace kelvane {
namespace {

using namespace gradient_test;

const double kWaterGradient[9] = {0, -0.097441379263, 0, 0.086300058772, 0.048720689631, 0,
                                  -0.086300058772, 0.048720689631, 0};

// Net force and torque about the origin.
void expect_invariant(const std::vector<double>& g, const std::vector<TestAtom>& atoms, double tolerance) {
  double force[3] = {0, 0, 0}, torque[3] = {0, 0, 0};
  for (size_t a = 0; a < atoms.size(); ++a) {
    const double r[3] = {atoms[a].x, atoms[a].y, atoms[a].z_coord};
    const double* f = &g[3 * a];
    for (int k = 0; k < 3; ++k) force[k] += f[k];
    torque[0] += r[1] * f[2] - r[2] * f[1];
    torque[1] += r[2] * f[0] - r[0] * f[2];
    torque[2] += r[0] * f[1] - r[1] * f[0];
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(force[k], 0.0, tolerance) << k;
    EXPECT_NEAR(torque[k], 0.0, tolerance) << k;
  }
}

// Words after the head of a list: one label per block plus the values.
int64_t list_words(const char* name) {
  int64_t counts[2];
  rec_read(name, 0, counts, 16);
  return counts[0] + counts[1];
}

// SCF energy of the geometry with coordinate k of atom a moved by h.
double displaced_energy(const std::vector<TestAtom>& atoms, int a, int k, double h, int na, int nb, int restricted) {
  std::vector<TestAtom> moved = atoms;
  double* c[3] = {&moved[a].x, &moved[a].y, &moved[a].z_coord};
  *c[k] += h;
  System s;
  s.load(moved);
  return s.scf(na, nb, restricted);
}

TEST(StoredHartreeFockGradient, WaterReferenceInvariantsAndFiniteDifferences) {
  System s;
  s.load(water());
  const double e = s.scf(5, 5, 1);
  EXPECT_NEAR(e, -74.942079928192, 1e-8);
  const std::vector<double> g = s.gradient(true);
  for (int c = 0; c < 9; ++c) EXPECT_NEAR(g[c], kWaterGradient[c], 1e-6) << c;
  expect_invariant(g, water(), 1e-9);
  const double h = 1e-4;
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 3; ++k) {
      const double slope =
          (displaced_energy(water(), a, k, h, 5, 5, 1) - displaced_energy(water(), a, k, -h, 5, 5, 1)) / (2 * h);
      EXPECT_NEAR(g[3 * a + k], slope, 1e-6) << a << " " << k;
    }
}

TEST(StoredHartreeFockGradient, HydroxylUnrestrictedReferenceAndFiniteDifference) {
  System s;
  s.load(hydroxyl());
  s.scf(5, 4, 0);
  const std::vector<double> g = s.gradient(false);
  EXPECT_NEAR(g[2], 0.056441846439, 1e-6);
  EXPECT_NEAR(g[5], -0.056441846439, 1e-6);
  for (int c : {0, 1, 3, 4}) EXPECT_NEAR(g[c], 0.0, 1e-10) << c;
  const double h = 1e-4;
  const double slope =
      (displaced_energy(hydroxyl(), 1, 2, h, 5, 4, 0) - displaced_energy(hydroxyl(), 1, 2, -h, 5, 4, 0)) / (2 * h);
  EXPECT_NEAR(g[5], slope, 1e-6);
}

// `count` water molecules on a grid of 7 by 6.5 bohr rows, slightly skewed.
std::vector<TestAtom> waters(int count) {
  std::vector<TestAtom> atoms;
  for (int m = 0; m < count; ++m)
    for (TestAtom a : water()) {
      a.x += 7.0 * (m % 2) + 0.3 * m;
      a.z_coord += 6.5 * (m / 2) - 0.2 * m;
      atoms.push_back(a);
    }
  return atoms;
}

// Four water molecules: the list is longer than one read chunk of 32768
// words, so blocks are joined across chunks.
TEST(StoredHartreeFockGradient, ListLongerThanOneReadChunk) {
  const std::vector<TestAtom> atoms = waters(4);
  System s;
  s.load(atoms);
  s.scf(20, 20, 1);
  const int64_t words = list_words("VNNNN");
  EXPECT_GT(words, 2 * 32768);
  const std::vector<double> g = s.gradient(true);
  expect_invariant(g, atoms, 1e-8);
  const double h = 1e-4;
  const double slope =
      (displaced_energy(atoms, 4, 0, h, 20, 20, 1) - displaced_energy(atoms, 4, 0, -h, 20, 20, 1)) / (2 * h);
  EXPECT_NEAR(g[12], slope, 1e-6);
}

// The restricted closed shell through the unrestricted builders gives the
// same gradient.
TEST(StoredHartreeFockGradient, ClosedShellThroughUnrestrictedPath) {
  System s;
  s.load(water());
  s.scf(5, 5, 1);
  put("Db", get("Da", s.np));
  const std::vector<double> g = s.gradient(false);
  for (int c = 0; c < 9; ++c) EXPECT_NEAR(g[c], kWaterGradient[c], 1e-6) << c;
}

// The segmented member over the function-pair list, the class member and the
// contracted member over the class list give one two-electron gradient.
TEST(StoredHartreeFockGradient, FamilyMembersAgree) {
  std::vector<double> two[3];
  for (int member = 0; member < 3; ++member) {
    System s;
    s.load(water(), member == 0 ? 0 : 1);
    s.scf(5, 5, 1);
    jk_pair_density_restricted("VNNNN", "Da", "Da", s.n);
    Molecule* mol = mol_read(1, "Molecule");
    Basis* basis = bas_read(1, "Basis", mol);
    std::vector<double> g(9, 0.0);
    printed([&] {
      if (member == 0) jk_gradient_stored_segmented("VNNNN", g.data(), basis, kThreshold);
      else if (member == 1) jk_gradient_stored_classes("VNNNN", g.data(), basis, kThreshold);
      else jk_gradient_stored_contracted("VNNNN", g.data(), basis, kThreshold);
    });
    mem_release(mol);
    two[member] = g;
    expect_invariant(g, water(), 1e-9);
  }
  for (int c = 0; c < 9; ++c) {
    EXPECT_NEAR(two[0][c], two[1][c], 1e-9) << c;
    EXPECT_NEAR(two[2][c], two[1][c], 1e-12) << c;
  }
  // the segmented list through the entry (routine kind 0, contraction type 0)
  System s;
  s.load(water(), 0);
  s.scf(5, 5, 1);
  const std::vector<double> g = s.gradient(true);
  for (int c = 0; c < 9; ++c) EXPECT_NEAR(g[c], kWaterGradient[c], 1e-6) << c;
}

// The class member holds class quartets back over several ket lists and
// takes them by bra list; with the pool nearly taken its list cache fills
// and the later lists are temporaries, whose quartets go at once. Both give
// the gradient of the contracted member (six waters: many ket lists).
TEST(StoredHartreeFockGradient, ClassMemberWithFullListCache) {
  const std::vector<TestAtom> atoms = waters(6);
  System s;
  s.load(atoms, 1);
  s.scf(30, 30, 1);
  jk_pair_density_restricted("VNNNN", "Da", "Da", s.n);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const int64_t n3 = 3 * static_cast<int64_t>(atoms.size());
  std::vector<double> contracted(n3, 0.0), roomy(n3, 0.0), tight(n3, 0.0);
  printed([&] {
    jk_gradient_stored_contracted("VNNNN", contracted.data(), basis, kThreshold);
    jk_gradient_stored_classes("VNNNN", roomy.data(), basis, kThreshold);
    // leave 6 MB of the pool: the cache keeps half of what is free at its
    // opening (about 3 MB, less than the lists of six waters)
    int64_t free_bytes = 0;
    mem_hook(&free_bytes, 0, 'm');
    void* held = mem_take<char>(free_bytes - (int64_t{6} << 20));
    jk_gradient_stored_classes("VNNNN", tight.data(), basis, kThreshold);
    mem_release(held);
  });
  mem_release(mol);
  for (int64_t c = 0; c < n3; ++c) {
    EXPECT_NEAR(roomy[c], contracted[c], 1e-12) << c;
    EXPECT_NEAR(tight[c], contracted[c], 1e-12) << c;
  }
}

// Sum of the weighted pair densities times the integrals: with D2 = D1 = Da
// the two-electron energy of the SCF, E_J + E_K.
TEST(StoredHartreeFockGradient, UndifferentiatedContractionIsTwoElectronEnergy) {
  System s;
  s.load(water(), 0);
  s.scf(5, 5, 1);
  // the two-electron energy from one Fock build: Tr(D (FJ - H)) / 2 + exchange
  jk_coulomb_exchange_stored("Jt", "Kt", "Da", "VNNNN", s.n);
  const std::vector<double> J = get("Jt", s.np), K = get("Kt", s.np), Da = get("Da", s.np);
  double e2 = 0;
  for (int p = 0; p < s.n; ++p)
    for (int q = 0; q < s.n; ++q) {
      const double d = scf_test::packed(Da, p, q);
      e2 += d * (scf_test::packed(J, p, q) + scf_test::packed(K, p, q));
    }
  jk_pair_density_restricted("VNNNN", "Da", "Da", s.n);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  double sum = 0;
  jk_pair_density_contraction("VNNNN", &sum, basis, kThreshold);
  mem_release(mol);
  EXPECT_NEAR(sum, e2, 1e-9);
}

// An empty list leaves the gradient as it was; level 1 stops with a message.
TEST(StoredHartreeFockGradient, EmptyListAndRelativisticLevel) {
  System s;
  s.load({{1, 0, 0, 0}, {1, 0, 0, 1.4}});
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  IntegralListWriter w;
  jk_list_writer_open(&w, "Vempty", basis->shell_function_offset, basis->nshell, 1, 0, 0, 0.0, 0);
  int64_t counts[4] = {0, 0, 0, 0};
  jk_list_writer_close(&w, counts, counts + 2);
  std::vector<double> g = {1, 2, 3, 4, 5, 6};
  for (int member = 0; member < 3; ++member) {
    if (member == 0) jk_gradient_stored_segmented("Vempty", g.data(), basis, kThreshold);
    if (member == 1) jk_gradient_stored_classes("Vempty", g.data(), basis, kThreshold);
    if (member == 2) jk_gradient_stored_contracted("Vempty", g.data(), basis, kThreshold);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g[c], c + 1.0);
  }
  mem_release(mol);
  put("Gradient", g);
  const std::string out = testing_support::fatal_output(
      [] { jk_stored_two_electron_gradient("Molecule", "Basis", "VNNNN", "Gradient", 2, 1, kThreshold); });
  EXPECT_NE(out.find("four-component stored two-electron gradients are not available"), std::string::npos) << out;
}

// The moment-weight term: weights (D, 0, 0) add the derivative of the
// electronic x moment tr(D X), the first row of the dipole derivatives; a
// null weight record leaves the gradient untouched.
TEST(MomentWeightGradient, AddsDipoleIntegralDerivatives) {
  System s;
  s.load(water());
  const int64_t np = s.np;
  std::vector<double> D = scf_test::random_metric(s.n, 7);
  std::vector<double> weights(3 * np, 0.0);
  for (int64_t k = 0; k < np; ++k) weights[k] = D[k];
  put("Dt", D);
  put("Wxyz", weights);
  const std::vector<double> start = {0.5, -1, 2, 0.25, 3, -4, 1, 1, 1};
  put("Gradient", start);
  jk_moment_weight_gradient("Molecule", "Basis", nullptr, "Gradient", kThreshold);
  EXPECT_EQ(get("Gradient", 9), start);
  jk_moment_weight_gradient("Molecule", "Basis", "Wxyz", "Gradient", kThreshold);
  const std::vector<double> g = get("Gradient", 9);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  std::vector<double> P(27);
  intd_dipole_derivatives(P.data(), D.data(), basis, kThreshold);
  mem_release(mol);
  for (int c = 0; c < 9; ++c) EXPECT_NEAR(g[c] - start[c], P[c], 1e-12) << c;
  // zero weights write the gradient back unchanged
  put("Wxyz", std::vector<double>(3 * np, 0.0));
  jk_moment_weight_gradient("Molecule", "Basis", "Wxyz", "Gradient", kThreshold);
  EXPECT_EQ(get("Gradient", 9), g);
}

}  // namespace
}  // namespace kelvane
