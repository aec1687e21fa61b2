// Helpers of the gradient tests: a molecule with the shipped STO-3G basis,
// its one-electron records and stored integrals, a converged Hartree-Fock
// SCF from a core-Hamiltonian start, and the analytic gradient assembled as
// the method dispatcher does it (pair densities, one-electron part,
// moment-weight term, two-electron part).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/one_electron_records.h"
#include "integrals/fock/one_electron_gradient.h"
#include "integrals/fock/pair_densities.h"
#include "integrals/fock/two_electron_gradient.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/ecp.h"
#include "molecule/molecule.h"
#include "scf/canonical.h"
#include "scf/hf_scf.h"
#include "scf/scf_records.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane::gradient_test {

using basis_test::TestAtom;
using scf_test::get;
using scf_test::put;
using testing_support::printed;

inline std::vector<TestAtom> water() {
  return {{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}};
}
inline std::vector<TestAtom> hydroxyl() { return {{8, 0, 0, 0}, {1, 0, 0, 1.832}}; }

constexpr double kThreshold = 1e-12;

// A fresh store with the molecule, its "Basis" (STO-3G unless another
// library is named), "S", "H" and the stored integrals "VNNNN" of the store
// member v_alg (1 classes, 0 by the contraction type).
struct System {
  int n = 0, natom = 0;
  int64_t np = 0;
  double nuclear = 0;
  int v_alg = 1;

  void load(const std::vector<TestAtom>& atoms, int routine = 1, const char* library = "sto-3g.bas") {
    scf_test::fresh_store();
    v_alg = routine;
    natom = static_cast<int>(atoms.size());
    basis_test::write_molecule(atoms);
    printed([library] {
      bas_read_basis_sets(scf_test::shipped_library(library).c_str(), "basis", "Basis", "Molecule", "Nbasis",
                          nullptr, nullptr, 137.0359895, 0, 0, 0, 0);
    });
    Molecule* mol = mol_read(1, "Molecule");
    n = bas_read(1, "Basis", mol)->nfunc;
    mem_release(mol);
    np = int64_t{n} * (n + 1) / 2;
    printed([&] {
      intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", nullptr, nullptr, nullptr, nullptr, nullptr,
                       &nuclear, nullptr, nullptr, 0, 0.0);
    });
    printed([&] {
      intd_two_electron_setup("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, v_alg, kThreshold);
    });
  }

  // Converged SCF from the core-Hamiltonian guess; returns the energy.
  double scf(int na, int nb, int restricted) {
    for (const char* name : {"Ca", "Cb"}) scf_test::declare(name, int64_t{n} * n);
    for (const char* name : {"ea", "eb"}) scf_test::declare(name, n);
    for (const char* name : {"Da", "Db", "D", "Fa", "Fb", "FJ", "W"}) scf_test::declare(name, np);
    std::vector<double> identity(int64_t{n} * n, 0.0);
    for (int i = 0; i < n; ++i) identity[int64_t{i} * n + i] = 1;
    put("Ca", identity);
    scf_orthonormalize_orbitals("S", "Ca", n);
    scf_canonicalize_block("H", "Ca", nullptr, "ea", n, 0, n);
    put("Cb", get("Ca", int64_t{n} * n));
    double total = 0, e1, ej, ek;
    printed([&] {
      scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG",
                    "scfX", "scfZ", &total, &e1, &ej, &ek, &nuclear, na, nb, n, 0, restricted, 1e-10, 200);
    });
    return total;
  }

  // The analytic gradient after scf(): "VNNNN" is overwritten by the pair
  // densities, "Gradient" written and returned.
  std::vector<double> gradient(bool closed_shell, const char* weights = nullptr) {
    if (closed_shell) jk_pair_density_restricted("VNNNN", "Da", "Da", n);
    else jk_pair_density_unrestricted("VNNNN", "Da", "Db", "Da", "Db", n);
    const double field[3] = {0, 0, 0};
    printed([&] {
      jk_one_electron_gradient("Molecule", "Basis", nullptr, "D", "W", "Gradient", field, 1, 1, 0, kThreshold);
      jk_moment_weight_gradient("Molecule", "Basis", weights, "Gradient", kThreshold);
      jk_stored_two_electron_gradient("Molecule", "Basis", "VNNNN", "Gradient", 0, v_alg, kThreshold);
    });
    return get("Gradient", 3 * int64_t{natom});
  }
};

// Rewrites the "Molecule" record as `atoms` with coordinate k of atom a
// moved by h (h = 0 restores the geometry exactly).
inline void displace(const std::vector<TestAtom>& atoms, int a, int k, double h) {
  std::vector<TestAtom> moved = atoms;
  double* c[3] = {&moved[a].x, &moved[a].y, &moved[a].z_coord};
  *c[k] += h;
  basis_test::write_molecule(moved);
}

// The "ECP" entries of a kinetic-energy correction: one Gaussian term
// (c 0.15, zeta 0.6) on each of n atoms, written to record "ECPt".
inline std::vector<AtomPotential> write_kinetic_entries(int n) {
  std::vector<AtomPotential> entries(n);
  std::memset(entries.data(), 0, sizeof(AtomPotential) * n);
  for (AtomPotential& e : entries) {
    e.kind = -2;
    e.lmax = -1;
    e.nlocal = 1;
    e.local_power[0] = 2;
    e.local_coef[0] = 0.15;
    e.local_exponent[0] = 0.6;
  }
  rec_write("ECPt", 0, entries.data(), static_cast<int64_t>(sizeof(AtomPotential)) * n);
  return entries;
}

}  // namespace kelvane::gradient_test
