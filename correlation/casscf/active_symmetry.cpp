/*
 * Reduces CAS-SCF orbitals to pure irreps and turns these into a mask over the rotation
 * parameters. Functions that need the point group read molecule and basis from the record store,
 * work on an in-memory copy of the orbital rows, and write back only after success.
 * casscf_orbital_symmetry delivers the irreps and the mask; casscf_keep_rotation_symmetry zeroes
 * the parameters the mask excludes, while casscf_symmetry_breaking_rotation moves along exactly
 * those. The mask is matched to a rotation vector by position alone, so both must share one
 * parameter order.
 */
#include "correlation/casscf/active_symmetry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/casscf/casscf_support.h"
#include "correlation/ci/cas_kernels.h"
#include "molecule/orbital_symmetry.h"
#include "runtime/runtime.h"

namespace kelvane {

using casscf::get;
using casscf::put;
using casscf::Vec;

void casscf_adapt_active_symmetry(const char* orbitals, const char* vectors, int32_t states, int32_t n, int32_t Nc,
                                  int32_t No, int32_t Na, int32_t Nb, int32_t restart, int32_t report) {
  // A single active orbital has no partner to mix with, hence the lower bound of two.
  if (!run_state.master || No < 2 || !rec_exists("Molecule") || !rec_exists("Basis")) return;
  Molecule* mol = mol_read(0, "Molecule");
  Basis* basis = bas_read(0, "Basis", mol);
  const OrbitalSymmetry sym = mol_orbital_symmetry(mol, basis);
  if (sym.generators > 0 && basis->nfunc == n) {
    Vec C = casscf::rows(orbitals, n, Nc, No), U(static_cast<size_t>(No) * No);
    std::vector<int32_t> irreps(No);
    const Vec before = C;
    // A negative return means every orbital became pure; otherwise it is the index of an offending
    // one. The exact comparison with the copy leaves both records unwritten when nothing was
    // rotated.
    if (mol_adapt_orbital_irreps(C.data(), U.data(), irreps.data(), sym, mol, basis, No) < 0 && C != before) {
      put(orbitals, C, int64_t{Nc} * n);
      if (restart != 0) {
        // The vector length follows from Na, Nb and No alone, without an excitation level, so the
        // record must hold full-CAS vectors, one state after another.
        const int64_t g = dci_cas_size(Na, Nb, No);
        Vec x = get(vectors, g * states);
        dci_cas_rotate_vectors(x.data(), states, U.data(), Na, Nb, No);
        put(vectors, x);
      }
      if (report != 0) {
        std::printf(" The degenerate active orbitals");
        // A diagonal element of exactly 1 marks an orbital left alone. Numbers are printed from 1
        // over all orbitals: Nc = 1, q = 0 gives 2.
        for (int32_t q = 0; q < No; ++q)
          if (U[int64_t{q} * No + q] != 1.0) std::printf(" %d", Nc + q + 1);
        std::printf(" are rotated into components of one symmetry each\n");
        std::fflush(stdout);
      }
    }
  }
  mem_release(mol);
}

// Example: n = 4, Nc = 1, No = 2 with irreps 0, 0, 1, 0 gives 1, 0 (core-active), 1
// (core-virtual), 1, 0 (active-virtual); with truncated set, a 0 for the active pair comes third.
std::vector<uint8_t> casscf_same_irrep_parameters(const int32_t* irrep, int32_t n, int32_t Nc, int32_t No,
                                                  int32_t truncated) {
  const int32_t Nv = n - Nc - No, a0 = Nc + No;
  std::vector<uint8_t> keep;
  keep.reserve(static_cast<size_t>(int64_t{Nc} * No + (truncated ? int64_t{No} * (No - 1) / 2 : 0) +
                                   int64_t{Nc} * Nv + int64_t{No} * Nv));
  auto same = [&](int32_t p, int32_t q) { keep.push_back(irrep[p] == irrep[q] ? 1 : 0); };
  for (int32_t i = 0; i < Nc; ++i)
    for (int32_t u = 0; u < No; ++u) same(i, Nc + u);
  if (truncated != 0)
    for (int32_t u = 1; u < No; ++u)
      for (int32_t w = 0; w < u; ++w) same(Nc + u, Nc + w);
  for (int32_t i = 0; i < Nc; ++i)
    for (int32_t a = 0; a < Nv; ++a) same(i, a0 + a);
  for (int32_t u = 0; u < No; ++u)
    for (int32_t a = 0; a < Nv; ++a) same(Nc + u, a0 + a);
  return keep;
}

CasscfOrbitalSymmetry casscf_orbital_symmetry(const char* orbitals, int32_t n, int32_t Nc, int32_t No,
                                              int32_t truncated, int64_t NX, int32_t report, double tolerance) {
  CasscfOrbitalSymmetry out;
  // The empty result returned here is what casscf_keep_rotation_symmetry takes as "zero nothing".
  if (!run_state.master || NX == 0 || !rec_exists("Molecule") || !rec_exists("Basis")) return out;
  Molecule* mol = mol_read(0, "Molecule");
  Basis* basis = bas_read(0, "Basis", mol);
  const OrbitalSymmetry sym = mol_orbital_symmetry(mol, basis);
  if (sym.generators > 0 && basis->nfunc == n) {
    Vec C = casscf::rows(orbitals, n, 0, n);
    std::vector<int32_t> irrep(static_cast<size_t>(n));
    int32_t bad = -1;
    // Class by class: rotations within a class leave the energy as it is,
    // except among the active orbitals of a truncated CI.
    const int32_t first[3] = {0, Nc, Nc + No}, count[3] = {Nc, No, n - Nc - No};
    for (int32_t k = 0; k < 3 && bad < 0; ++k) {
      if (count[k] == 0) continue;
      double* rows = C.data() + int64_t{first[k]} * n;
      int32_t* ir = irrep.data() + first[k];
      const int32_t b = k == 1 && truncated != 0
                            ? mol_orbital_irreps(ir, sym, mol, basis, rows, count[k], tolerance)
                            : mol_adapt_orbital_irreps(rows, nullptr, ir, sym, mol, basis, count[k], tolerance);
      // b counts within the class; adding the class start makes it an orbital index. With Nc = 2,
      // b = 1 among the active orbitals gives 3, reported as orbital 4.
      if (b >= 0) bad = first[k] + b;
    }
    if (bad < 0) {
      // Pure to rounding: a part of another irrep within the tolerance
      // would otherwise stay, its rotations being left out.
      mol_project_orbital_irreps(C.data(), irrep.data(), sym, mol, basis, n);
      // Reached only when all classes passed: if a later class fails, rotations already made in C
      // for earlier ones are dropped with the copy.
      put(orbitals, C);
      out.irrep = irrep;
      out.keep = casscf_same_irrep_parameters(irrep.data(), n, Nc, No, truncated);
      if (report != 0) std::printf(" The orbital rotations keep the point group %s of the orbitals\n", sym.group);
    } else if (report != 0) {
      std::printf(" The orbital rotations do not keep the point group %s: orbital %d is neither symmetric nor"
                  " antisymmetric under its operations\n", sym.group, bad + 1);
    }
    std::fflush(stdout);
  }
  mem_release(mol);
  return out;
}

// Tests a local copy, so the record keeps its orbitals even where degenerate sets had to be
// rotated to pass.
bool casscf_occupied_orbitals_symmetric(const char* orbitals, int32_t n, int32_t Nc, int32_t No, int32_t truncated,
                                        double tolerance) {
  if (!rec_exists("Molecule") || !rec_exists("Basis")) return true;
  Molecule* mol = mol_read(0, "Molecule");
  Basis* basis = bas_read(0, "Basis", mol);
  const OrbitalSymmetry sym = mol_orbital_symmetry(mol, basis);
  bool pure = true;
  if (sym.generators > 0 && basis->nfunc == n) {
    Vec C = casscf::rows(orbitals, n, 0, Nc + No);
    // Scratch for both calls in turn, hence sized for the larger class; the irreps themselves are
    // discarded.
    std::vector<int32_t> irrep(static_cast<size_t>(std::max(Nc, No)));
    if (Nc > 0) pure = mol_adapt_orbital_irreps(C.data(), nullptr, irrep.data(), sym, mol, basis, Nc, tolerance) < 0;
    double* active = C.data() + int64_t{Nc} * n;
    if (pure)
      pure = (truncated != 0 ? mol_orbital_irreps(irrep.data(), sym, mol, basis, active, No, tolerance)
                             : mol_adapt_orbital_irreps(active, nullptr, irrep.data(), sym, mol, basis, No, tolerance)) < 0;
  }
  mem_release(mol);
  return pure;
}

std::vector<double> casscf_symmetry_breaking_rotation(const CasscfOrbitalSymmetry& sym,
                                                      const std::vector<double>& preconditioner, double size) {
  const size_t NX = sym.keep.size();
  std::vector<double> x(NX, 0.0);
  uint64_t state = 0x9e3779b97f4a7c15ull;
  double largest = 0.0;
  for (size_t k = 0; k < NX; ++k) {
    // Advanced before the skip, so the number drawn for element k depends on k alone and not on
    // the mask.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    if (sym.keep[k] != 0) continue;
    // The top 53 bits fit a double exactly; scaling by 2/2^53 and subtracting 1 gives [-1, 1),
    // with 2^52 mapping to 0.
    const double r = static_cast<double>(state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    x[k] = r * preconditioner[k];
    largest = std::max(largest, std::fabs(x[k]));
  }
  // Also guards the division below when every candidate element came out zero.
  if (!(largest > 0.0)) return {};
  for (double& v : x) v *= size / largest;
  return x;
}

// Nodes other than the master get 0.0 rather than the true maximum. Without a mask the record is
// only read, but the maximum is still taken.
double casscf_keep_rotation_symmetry(const CasscfOrbitalSymmetry& sym, const char* record, int32_t row,
                                     int64_t NX) {
  if (!run_state.master) return 0.0;
  Vec x = get(record, NX, int64_t{row} * NX);
  double largest = 0.0;
  for (int64_t k = 0; k < NX; ++k) {
    if (!sym.keep.empty() && sym.keep[static_cast<size_t>(k)] == 0) x[static_cast<size_t>(k)] = 0.0;
    largest = std::max(largest, std::fabs(x[static_cast<size_t>(k)]));
  }
  if (!sym.keep.empty()) put(record, x, int64_t{row} * NX);
  return largest;
}

}  // namespace kelvane
