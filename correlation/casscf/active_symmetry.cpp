#include "correlation/casscf/active_symmetry.h"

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
  if (!run_state.master || No < 2 || !rec_exists("Molecule") || !rec_exists("Basis")) return;
  Molecule* mol = mol_read(0, "Molecule");
  Basis* basis = bas_read(0, "Basis", mol);
  const OrbitalSymmetry sym = mol_orbital_symmetry(mol, basis);
  if (sym.generators > 0 && basis->nfunc == n) {
    Vec C = casscf::rows(orbitals, n, Nc, No), U(static_cast<size_t>(No) * No);
    std::vector<int32_t> irreps(No);
    const Vec before = C;
    if (mol_adapt_orbital_irreps(C.data(), U.data(), irreps.data(), sym, mol, basis, No) < 0 && C != before) {
      put(orbitals, C, int64_t{Nc} * n);
      if (restart != 0) {
        const int64_t g = dci_cas_size(Na, Nb, No);
        Vec x = get(vectors, g * states);
        dci_cas_rotate_vectors(x.data(), states, U.data(), Na, Nb, No);
        put(vectors, x);
      }
      if (report != 0) {
        std::printf(" The degenerate active orbitals");
        for (int32_t q = 0; q < No; ++q)
          if (U[int64_t{q} * No + q] != 1.0) std::printf(" %d", Nc + q + 1);
        std::printf(" are rotated into components of one symmetry each\n");
        std::fflush(stdout);
      }
    }
  }
  mem_release(mol);
}

}  // namespace kelvane
