// The Hartree-Fock driver with stored integrals from a core-Hamiltonian
// start: reference energies, spin cases, the orbital gradient against
// central differences of the energy, what the driver prints and leaves, and
// the post-SCF tools on its results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/one_electron_records.h"
#include "integrals/fock/coulomb_exchange.h"
#include "scf/canonical.h"
#include "scf/hf_scf.h"
#include "scf/occupations.h"
#include "scf/post_scf.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using namespace scf_test;

std::vector<TestAtom> hydrogen_molecule() { return {{1, 0, 0, 0}, {1, 0, 0, 1.4}}; }
std::vector<TestAtom> water() {
  return {{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}};
}
std::vector<TestAtom> hydroxyl() { return {{8, 0, 0, 0}, {1, 0, 0, 1.832}}; }

// Lines of the form " %3d%18.10lf..." (the iteration lines).
int iteration_lines(const std::string& text) {
  int count = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    int it;
    double e;
    if (line.size() == 72 && std::sscanf(line.c_str(), " %3d%18lf", &it, &e) == 2) ++count;
    start = end + 1;
  }
  return count;
}

struct ScfResult {
  double total = 0, one_electron = 0, coulomb = 0, exchange = 0;
  std::string output;
};

class HartreeFock : public ::testing::Test {
 protected:
  // Molecule, STO-3G basis, one-electron records, stored integrals, the SCF
  // records and the core-Hamiltonian start in "Ca" and "Cb".
  void load(const std::vector<TestAtom>& atoms) {
    n_ = load_hf_system(atoms, "sto-3g.bas", &nuclear_, &integral_output_);
    np_ = n_ * (n_ + 1) / 2;
  }

  ScfResult run(int na, int nb, int restricted, int limit = 100, double threshold = 1e-9, int nactive = 0) {
    ScfResult r;
    r.output = printed([&] {
      scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG",
                    "scfX", "scfZ", &r.total, &r.one_electron, &r.coulomb, &r.exchange, &nuclear_, na, nb, n_,
                    nactive, restricted, threshold, limit);
    });
    return r;
  }

  // Energy of the orbitals in "Ca"/"Cb" (one Fock build), and the orbital
  // gradient in "g".
  double energy(int na, int nb, int restricted) {
    const bool closed = restricted && na == nb;
    scf_density_from_orbitals("Da", nullptr, "Ca", n_, na);
    if (!closed) scf_density_from_orbitals("Db", nullptr, restricted ? "Ca" : "Cb", n_, nb);
    if (closed) jk_coulomb_exchange_stored("FJ", "Fa", "Da", "VNNNN", n_);
    else jk_coulomb_exchange_stored_uhf("FJ", "Fa", "Fb", "Da", "Db", "VNNNN", n_);
    double e1, ej, ek, e;
    scf_energy_and_fock("H", "FJ", "Fa", "Fb", "Fa", "Fb", "Da", "Db", "D", &nuclear_, &e1, &ej, &ek, &e, 1.0, n_,
                        closed);
    double largest;
    scf_orbital_gradient(restricted ? "gr" : "gu", "Fa", "Fb", "Ca", "Cb", &largest, n_, 0, n_, na, nb, restricted);
    return e;
  }

  // Central difference of the energy along the single rotation parameter k.
  double energy_slope(int na, int nb, int restricted, int k, double h = 1e-4) {
    const int m = static_cast<int>(scf_rotation_count(n_, na, nb, restricted));
    const std::vector<double> ca = get("Ca", n_ * n_), cb = get("Cb", n_ * n_);
    double e[2];
    for (int side = 0; side < 2; ++side) {
      std::vector<double> x(m, 0.0);
      x[k] = side == 0 ? h : -h;
      const char* step = restricted ? "xr" : "xu";
      put(step, x);
      scf_rotate_orbitals(step, "Ca", "Cb", n_, 0, n_, na, nb, restricted);
      e[side] = energy(na, nb, restricted);
      put("Ca", ca);
      put("Cb", cb);
    }
    energy(na, nb, restricted);
    return (e[0] - e[1]) / (2 * h);
  }

  double spin_squared(int na, int nb, const char* cb = "Cb") {
    double s2 = 0;
    scf_spin_squared("S", "Ca", cb, &s2, n_, na, nb);
    return s2;
  }

  int n_ = 0;
  int64_t np_ = 0;
  double nuclear_ = 0;
  std::string integral_output_;
};

TEST_F(HartreeFock, HydrogenMoleculeEnergyOutputAndRecords) {
  load(hydrogen_molecule());
  EXPECT_NE(integral_output_.find(" integrals total\n"), std::string::npos) << integral_output_;
  EXPECT_NE(integral_output_.find(" blocks, "), std::string::npos);
  EXPECT_NE(integral_output_.find(" sparsity="), std::string::npos);
  const ScfResult r = run(1, 1, 1);
  EXPECT_NEAR(r.total, -1.116714325063, 1e-9);
  EXPECT_NEAR(r.one_electron + nuclear_ + r.coulomb + r.exchange, r.total, 1e-14);
  const std::string head =
      "\n Hartree-Fock Equations:\n it.       energy         change         gradient     change       time\n";
  EXPECT_EQ(r.output.rfind(head, 0), 0u) << r.output;
  const size_t converged = r.output.find(" converged!\n");
  ASSERT_NE(converged, std::string::npos) << r.output;
  // Exactly one iteration line after " converged!", the first line starts
  // with iteration 0 and a zero change.
  const std::string after = r.output.substr(converged + 12);
  EXPECT_EQ(iteration_lines(after), 1) << r.output;
  EXPECT_EQ(r.output.substr(head.size(), 4), "   0");
  EXPECT_EQ(r.output.substr(head.size() + 22, 15), "   0.0000000000");
  // Records: orthonormal orbitals, densities, W with Tr(W S) = -2 sum e_occ,
  // "FJ" = H + J, and the scratch records are gone.
  const std::vector<double> S = get("S", np_), C = get("Ca", n_ * n_), e = get("ea", n_), W = get("W", np_);
  for (int i = 0; i < n_; ++i)
    for (int j = 0; j <= i; ++j) EXPECT_NEAR(metric_dot(S, &C[i * n_], &C[j * n_], n_), i == j, 1e-13);
  EXPECT_LT(e[0], e[1]);
  double tws = 0;
  for (int p = 0; p < n_; ++p)
    for (int q = 0; q < n_; ++q) tws += packed(W, p, q) * packed(S, p, q);
  EXPECT_NEAR(tws, -2 * e[0], 1e-10);
  const std::vector<double> Da = get("Da", np_), D = get("D", np_);
  for (int k = 0; k < np_; ++k) EXPECT_EQ(D[k], 2 * Da[k]);
  for (const char* name : {"scfCa0", "scfCb0", "scfG", "scfX", "scfZ"}) EXPECT_FALSE(rec_exists(name)) << name;
}

TEST_F(HartreeFock, WaterRestrictedEqualsUnrestricted) {
  load(water());
  ASSERT_EQ(n_, 7);
  const std::vector<double> start = get("Ca", n_ * n_);
  const ScfResult rhf = run(5, 5, 1);
  EXPECT_NEAR(rhf.total, -74.942079928192, 1e-8);
  put("Ca", start);
  put("Cb", start);
  const ScfResult uhf = run(5, 5, 0);
  EXPECT_NEAR(uhf.total, rhf.total, 1e-10);
  EXPECT_NEAR(spin_squared(5, 5), 0.0, 1e-10);
}

TEST_F(HartreeFock, HydrogenAtomUnrestricted) {
  load({{1, 0, 0, 0}});
  const ScfResult r = run(1, 0, 0);
  EXPECT_NEAR(r.total, -0.466581849557, 1e-9);
  EXPECT_NEAR(spin_squared(1, 0), 0.75, 1e-12);
}

TEST_F(HartreeFock, HydroxylRestrictedOpenShellLiesAboveUnrestricted) {
  load(hydroxyl());
  const std::vector<double> start = get("Ca", n_ * n_);
  const ScfResult uhf = run(5, 4, 0, 200);
  EXPECT_NEAR(uhf.total, -74.362611219084, 1e-8);
  EXPECT_GT(spin_squared(5, 4), 0.75);
  put("Ca", start);
  const ScfResult rohf = run(5, 4, 1, 200);
  EXPECT_NEAR(rohf.total, -74.361504791916, 1e-8);
  EXPECT_GT(rohf.total, uhf.total);
  EXPECT_NEAR(spin_squared(5, 4, "Ca"), 0.75, 1e-12);
}

TEST_F(HartreeFock, OrbitalGradientIsTheEnergySlope) {
  load(water());
  // Core-Hamiltonian orbitals are far from converged: the gradient is large.
  energy(5, 5, 1);
  const std::vector<double> g = get("gr", 5 * 2);
  for (int k : {0, 3, 9}) EXPECT_NEAR(energy_slope(5, 5, 1, k), 4 * g[k], 1e-6) << k;
  // Unrestricted: 2 F_ai per spin, one element of each block.
  energy(5, 5, 0);
  const std::vector<double> gu = get("gu", 20);
  for (int k : {1, 14}) EXPECT_NEAR(energy_slope(5, 5, 0, k), 2 * gu[k], 1e-6) << k;
}

TEST_F(HartreeFock, IterationLimitOneMakesOneCanonicalIteration) {
  load(water());
  // One iteration cannot converge: the driver finishes its records, then
  // stops the run with the message instead of reporting an energy.
  ScfResult r;
  r.output = fatal_output([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &r.total, &r.one_electron, &r.coulomb, &r.exchange, &nuclear_, 5, 5, n_, 0, 1, 1e-9, 1);
  });
  EXPECT_NE(r.output.find("\n SCF not converged: the orbital gradient is still above 1.0e-09 after 1 iterations;"
                          " no energy is reported\n"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(" converged!"), std::string::npos);
  EXPECT_EQ(iteration_lines(r.output), 1) << r.output;
  // The orbital energies of the canonicalised core guess are ascending
  // within the occupied and the virtual block.
  const std::vector<double> e = get("ea", n_);
  for (int i = 1; i < 5; ++i) EXPECT_LE(e[i - 1], e[i]);
  EXPECT_LE(e[5], e[6]);
}

TEST_F(HartreeFock, ConvergenceOnTheLastAllowedIterationIsAnnounced) {
  load(water());
  const ScfResult free_run = run(5, 5, 1);
  const size_t at = free_run.output.find(" converged!\n");
  ASSERT_NE(at, std::string::npos) << free_run.output;
  // The gradient first falls below the threshold at iteration k; with a
  // limit of k + 1 that iteration is the last one the limit allows.
  const int k = iteration_lines(free_run.output.substr(0, at)) - 1;
  ASSERT_GE(k, 2);
  load(water());  // the same start orbitals again
  const ScfResult last = run(5, 5, 1, k + 1);
  EXPECT_NEAR(last.total, free_run.total, 1e-8);
  const size_t first = last.output.find(" converged!\n");
  ASSERT_NE(first, std::string::npos) << last.output;
  EXPECT_EQ(last.output.find(" converged!\n", first + 1), std::string::npos) << last.output;
  EXPECT_EQ(iteration_lines(last.output.substr(0, first)), k + 1) << last.output;
  // A normal convergence still announces once, with one iteration after it.
  EXPECT_EQ(free_run.output.find(" converged!\n", at + 1), std::string::npos);
}

TEST_F(HartreeFock, NoVirtualOrbitalsAndKeptStartingVirtuals) {
  // Two orbitals, both doubly occupied: no rotation parameter, converged at once.
  load(hydrogen_molecule());
  const ScfResult full = run(2, 2, 1);
  const size_t converged = full.output.find(" converged!\n");
  ASSERT_NE(converged, std::string::npos) << full.output;
  EXPECT_EQ(iteration_lines(full.output.substr(0, converged)), 1);

  // Water with nactive != 0: the occupied orbitals come from the SCF, the
  // virtual ones are the starting ones orthogonalised against them.
  load(water());
  const std::vector<double> start = get("Ca", n_ * n_);
  run(5, 5, 1, 100, 1e-9, 0);
  const std::vector<double> all = get("Ca", n_ * n_);
  put("Ca", start);
  run(5, 5, 1, 100, 1e-9, 1);
  const std::vector<double> kept = get("Ca", n_ * n_), S = get("S", np_);
  for (int k = 0; k < 5 * n_; ++k) EXPECT_NEAR(kept[k], all[k], 1e-12);
  for (int a = 5; a < n_; ++a) {
    for (int i = 0; i < a; ++i) EXPECT_NEAR(metric_dot(S, &kept[a * n_], &kept[i * n_], n_), 0, 1e-13);
    // Still close to its starting direction (projected only on 5 orbitals).
    EXPECT_GT(std::fabs(metric_dot(S, &kept[a * n_], &start[a * n_], n_)), 0.1);
  }
}

TEST_F(HartreeFock, PostScfToolsOnWater) {
  load(water());
  run(5, 5, 1);
  // Natural orbitals of the total density over the SCF orbitals: the SCF
  // orbitals themselves with occupations 2 and 0.
  scf_natural_orbitals("D", nullptr, "S", "Ca", "Co", "on", n_);
  const std::vector<double> on = get("on", n_);
  for (int i = 0; i < n_; ++i) EXPECT_NEAR(on[i], i < 5 ? 2.0 : 0.0, 1e-10);
  // Tr(D S) counts the electrons.
  double count = 0;
  scf_expectation_values("D", "S", &count, 0, 1, n_);
  EXPECT_NEAR(count, 10.0, 1e-12);
  // S^(1/2) S^(-1/2) = 1.
  const std::string s = printed([&] { scf_overlap_square_roots("S", "S12", n_); });
  EXPECT_EQ(s.rfind(" s=", 0), 0u);
  const std::vector<double> R = get("S12", 2 * np_);
  const std::vector<double> half(R.begin(), R.begin() + np_), inv(R.begin() + np_, R.end());
  for (int i = 0; i < n_; ++i)
    for (int j = 0; j < n_; ++j) {
      double p = 0;
      for (int k = 0; k < n_; ++k) p += packed(half, i, k) * packed(inv, k, j);
      EXPECT_NEAR(p, i == j, 1e-11);
    }
  // The Fock matrix rebuilt from the converged canonical orbitals.
  scf_fock_from_orbitals("F", "S", "Ca", "ea", n_);
  const std::vector<double> F = get("F", np_), Fa = get("Fa", np_);
  for (int k = 0; k < np_; ++k) EXPECT_NEAR(F[k], Fa[k], 1e-7);
  // Core reordering: with the oxygen 1s orbital last, it comes back first.
  const std::vector<double> C = get("Ca", n_ * n_), e = get("ea", n_);
  put("core", std::vector<double>(C.begin(), C.begin() + n_));
  std::vector<double> moved(C.begin() + n_, C.begin() + 5 * n_);
  moved.insert(moved.end(), C.begin(), C.begin() + n_);
  std::vector<double> moved_e = {e[1], e[2], e[3], e[4], e[0]};
  declare("Cr", 5 * n_);
  declare("er", 5);
  put("Cr", moved);
  put("er", moved_e);
  scf_reorder_core_orbitals("S", "core", "Cr", "er", n_, 1, 5);
  EXPECT_EQ(get("Cr", 5 * n_), std::vector<double>(C.begin(), C.begin() + 5 * n_));
  EXPECT_EQ(get("er", 5), std::vector<double>(e.begin(), e.begin() + 5));
  EXPECT_EQ(fatal_output([&] { scf_reorder_core_orbitals("S", "core", "Cr", "er", n_, 6, 5); }), "");
}

TEST_F(HartreeFock, DirectDriverReturnsAtOnceBelowOneIteration) {
  load(hydrogen_molecule());
  double e[4];
  EXPECT_EQ(printed([&] {
              scf_hf_direct("Molecule", "Basis", "S", "H", "QNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb",
                            "D", "W", "FJ", "FKa", "FKb", "scfG", "scfX", "scfZ", e, e + 1, e + 2, e + 3, &nuclear_, 1,
                            1, n_, 1, 1e-12, 1e-8, 0);
            }),
            "");
}

}  // namespace
}  // namespace kelvane
