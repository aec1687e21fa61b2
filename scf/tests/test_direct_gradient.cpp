// The integral-direct Hartree-Fock gradient against the gradient assembled
// from stored integrals (water RHF in STO-3G, with and without a field, and
// cc-pVDZ; hydroxyl UHF in STO-3G), the water reference values, translational
// invariance, the quartet counters, the open-shell pair density at equal
// spins and the kinetic-energy correction term.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/ecp_drivers.h"
#include "integrals/fock/direct_gradient.h"
#include "scf/tests/gradient_test_support.h"
#include "molecule/ecp.h"

namespace kelvane {
namespace {

using namespace gradient_test;

const double kWaterGradient[9] = {0, -0.097441379263, 0, 0.086300058772, 0.048720689631, 0,
                                  -0.086300058772, 0.048720689631, 0};

struct Case {
  const char* name;
  std::vector<TestAtom> atoms;
  const char* library;
  int na, nb;
  double field[3];
};

// Converged SCF on stored integrals; returns the function count.
int converge(const Case& c) {
  double nuclear = 0;
  const int n = scf_test::load_hf_system(c.atoms, c.library, &nuclear);
  const int closed = c.na == c.nb;
  double total = 0, e1, ej, ek;
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &total, &e1, &ej, &ek, &nuclear, c.na, c.nb, n, 0, closed, 1e-10, 200);
  });
  return n;
}

// The stored-integral gradient of the converged SCF (overwrites "VNNNN").
std::vector<double> stored_gradient(const Case& c, int n) {
  if (c.na == c.nb) jk_pair_density_restricted("VNNNN", "Da", "Da", n);
  else jk_pair_density_unrestricted("VNNNN", "Da", "Db", "Da", "Db", n);
  printed([&] {
    jk_one_electron_gradient("Molecule", "Basis", nullptr, "D", "W", "Gradient", c.field, 1, 1, 0, kThreshold);
    jk_stored_two_electron_gradient("Molecule", "Basis", "VNNNN", "Gradient", 0, 1, kThreshold);
  });
  return get("Gradient", 3 * static_cast<int64_t>(c.atoms.size()));
}

TEST(DirectHartreeFockGradient, AgreesWithTheStoredIntegralGradient) {
  const Case cases[] = {
      {"water STO-3G", water(), "sto-3g.bas", 5, 5, {0, 0, 0}},
      {"water STO-3G in a field", water(), "sto-3g.bas", 5, 5, {0.01, -0.02, 0.005}},
      {"water cc-pVDZ", water(), "cc-pvdz.bas", 5, 5, {0, 0, 0}},
      {"hydroxyl STO-3G UHF", hydroxyl(), "sto-3g.bas", 5, 4, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = converge(c);
    const int64_t n3 = 3 * static_cast<int64_t>(c.atoms.size());
    printed([&] {
      jk_direct_hf_gradient("Molecule", "Basis", nullptr, "Da", "Db", "W", "Gradient", c.field, c.na == c.nb,
                            kThreshold);
    });
    const std::vector<double> direct = get("Gradient", n3);
    const std::vector<double> stored = stored_gradient(c, n);
    for (int64_t k = 0; k < n3; ++k) EXPECT_NEAR(direct[k], stored[k], 1e-7) << k;
    if (c.field[0] == 0 && c.field[1] == 0 && c.field[2] == 0) {
      double force[3] = {0, 0, 0};
      for (int64_t k = 0; k < n3; ++k) force[k % 3] += direct[k];
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(force[k], 0.0, 1e-9) << k;
    }
    if (std::strcmp(c.name, "water STO-3G") == 0) {
      for (int k = 0; k < 9; ++k) EXPECT_NEAR(direct[k], kWaterGradient[k], 1e-6) << k;
    }
  }
}

TEST(DirectHartreeFockGradient, TwoElectronTermCountsItsQuartets) {
  const Case c = {"water STO-3G", water(), "sto-3g.bas", 5, 5, {0, 0, 0}};
  converge(c);
  // the two-electron term alone, added to a zero gradient, in both spin forms
  std::vector<double> terms[2];
  for (int closed = 1; closed >= 0; --closed) {
    put("Gradient", std::vector<double>(9, 0.0));
    int64_t blocks[2] = {-1, -1}, integrals[2] = {-1, -1};
    jk_direct_two_electron_gradient("Molecule", "Basis", "Gradient", "Da", "Da", "QNN", blocks, integrals, closed,
                                    kThreshold);
    // one node: the actual counts in both entries; STO-3G water has 5 shells,
    // 15 pairs and 120 unique quartets at most
    EXPECT_GT(blocks[0], 0);
    EXPECT_LE(blocks[0], 120);
    EXPECT_EQ(blocks[1], blocks[0]);
    EXPECT_GE(integrals[0], blocks[0]);
    EXPECT_EQ(integrals[1], integrals[0]);
    terms[closed] = get("Gradient", 9);
  }
  // the open-shell form with Db = Da is the closed-shell one
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(terms[0][k], terms[1][k], 1e-12) << k;
  double sum = 0;
  for (double v : terms[1]) sum += std::fabs(v);
  EXPECT_GT(sum, 0.01);
}

TEST(DirectHartreeFockGradient, PairDensityOfEqualSpinsIsTheClosedShellOne) {
  const int32_t na = 3, nb = 1, nc = 5, nd = 3;
  const int32_t dims[6][2] = {{nc, nd}, {na, nb}, {nb, nd}, {nb, nc}, {na, nd}, {na, nc}};
  std::vector<double> closed_blocks[6], open_blocks[6];
  for (int q = 0; q < 6; ++q) {
    closed_blocks[q] = scf_test::random_values(dims[q][0] * dims[q][1], 11 + q);
    for (double v : closed_blocks[q]) open_blocks[q].insert(open_blocks[q].end(), {v, v});
  }
  const int64_t count = int64_t{na} * nb * nc * nd;
  std::vector<double> closed(count, 1.0), open(count, 1.0);
  auto b = [](std::vector<double>* x, int q) { return x[q].data(); };
  jk_gradient_block_pair_density(closed.data(), b(closed_blocks, 0), b(closed_blocks, 1), b(closed_blocks, 2),
                                 b(closed_blocks, 3), b(closed_blocks, 4), b(closed_blocks, 5), nd, nc, nb, na);
  jk_gradient_block_pair_density_uhf(open.data(), b(open_blocks, 0), b(open_blocks, 1), b(open_blocks, 2),
                                     b(open_blocks, 3), b(open_blocks, 4), b(open_blocks, 5), nd, nc, nb, na);
  // spot check of one element against the formula (the kernels add to out)
  const auto& D = closed_blocks;
  const int a = 2, bb = 0, c = 4, d = 1;
  const double expect = 1.0 + 16 * D[1][a * nb + bb] * D[0][c * nd + d] - 4 * D[5][a * nc + c] * D[2][bb * nd + d] -
                        4 * D[4][a * nd + d] * D[3][bb * nc + c];
  EXPECT_NEAR(closed[((a * nb + bb) * nc + c) * nd + d], expect, 1e-13);
  for (int64_t k = 0; k < count; ++k) EXPECT_NEAR(open[k], closed[k], 1e-13) << k;
}

// A kinetic-energy correction record adds the correction's gradient.
TEST(DirectHartreeFockGradient, KineticCorrectionIsAdded) {
  const Case c = {"water STO-3G", water(), "sto-3g.bas", 5, 5, {0, 0, 0}};
  converge(c);
  const double zero[3] = {0, 0, 0};
  printed([&] { jk_direct_hf_gradient("Molecule", "Basis", nullptr, "Da", "Db", "W", "Gradient", zero, 1, kThreshold); });
  std::vector<double> plain(9);
  rec_read("Gradient", 0, plain.data(), 72);
  const std::vector<AtomPotential> entries = write_kinetic_entries(3);
  printed([&] { jk_direct_hf_gradient("Molecule", "Basis", "ECPt", "Da", "Db", "W", "Gradient", zero, 1, kThreshold); });
  std::vector<double> G(9);
  rec_read("Gradient", 0, G.data(), 72);
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  const int64_t np = static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
  std::vector<double> D(np), extra(9, 0.0);
  rec_read("Da", 0, D.data(), 8 * np);
  for (double& d : D) d *= 2;
  oei_kinetic_correction_gradient(extra.data(), D.data(), basis, entries.data(), kThreshold);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(G[k], plain[k] + extra[k], 1e-12) << k;
  mem_release(mol);
}

}  // namespace
}  // namespace kelvane
