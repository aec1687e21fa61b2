// Connection lists and the finite-nucleus model of the Molecule record.
#include <cmath>
#include <cstdio>

#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Builds neighbour lists between atoms, completes them, and separately stores a nucleus model in
// the Molecule record. A list is a row of L slots per atom in index, filled from the front and
// ended by -1 unless it is full, with one number per slot in value. mol_connect_by_distance writes
// this layout from coordinates, and mol_symmetrize_connections relies on it when it adds the
// missing reverse links.
void mol_symmetrize_connections(int32_t* index, int32_t* value, int32_t L, int32_t natom) {
  for (int32_t i = 0; i < natom; ++i)
    for (int32_t s = 0; s < L && index[L * i + s] != -1; ++s) {
      const int32_t j = index[L * i + s];
      if (j < 0 || j >= natom) continue;
      int32_t* list = index + static_cast<int64_t>(L) * j;
      int32_t slot = 0;
      while (slot < L && list[slot] != i && list[slot] != -1) ++slot;
      if (slot == L) {
        std::printf("\n atom %d: more than %d connections\n", j + 1, L);
        run_fatal_stop();
      }
      list[slot] = i;
      // The value is written even if the reverse link already exists, so the lower-numbered atom
      // decides: if atom 0 lists 1 with value 2 and atom 1 lists 0 with value 1, both end up with
      // 2.
      value[static_cast<int64_t>(L) * j + slot] = value[L * i + s];
    }
}

void mol_connect_by_distance(int32_t* index, int32_t* value, const double* xyz,
                             const int32_t* atomic_number, int32_t L, int32_t natom) {
  for (int64_t k = 0; k < static_cast<int64_t>(L) * natom; ++k) {
    index[k] = -1;
    value[k] = 0;
  }
  for (int32_t i = 0; i < natom; ++i) {
    const double Ri = mol_connection_radius(atomic_number[i] > 0 ? atomic_number[i] : 0);
    int32_t filled = 0;
    // Neighbours are taken in atom order, and the scan ends without a message once L slots are
    // filled, so a full row has no closing -1.
    for (int32_t j = 0; j < natom && filled < L; ++j) {
      if (j == i) continue;
      const double Rj = mol_connection_radius(atomic_number[j] > 0 ? atomic_number[j] : 0);
      const double* a = xyz + 3 * i;
      const double* b = xyz + 3 * j;
      double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
      double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // Two equal radii R link up to 2.6 R: for R = 1 the limit is 1 + 1 + 1.2 * 1 / 2 = 2.6. The
      // radii are in bohr, so xyz must be too.
      if (r <= Ri + Rj + 1.2 * Ri * Rj / (Ri + Rj)) {
        index[static_cast<int64_t>(L) * i + filled] = j;
        value[static_cast<int64_t>(L) * i + filled] = 1;
        ++filled;
      }
    }
  }
}

void mol_set_finite_nucleus(const char* name, int32_t model) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, name);
  mol->nucleus_model = model;
  // Model 0 stores just the number and leaves the exponents and prefactors in the record as they
  // were.
  if (model != 0) {
    const int32_t N = mol->natom;
    for (int32_t i = 0; i < N; ++i) {
      int32_t Z = mol->atomic_number[i];
      mol_finite_nucleus_parameters(&mol->nucleus_exponent[i], &mol->nucleus_prefactor[i],
                                    Z < 0 ? -Z : Z);
    }
    std::printf("\n Finite nucleus model (%d):\n", model);
    for (int32_t i = 0; i < N; ++i) {
      int32_t Z = mol->atomic_number[i];
      if (Z < 0) continue;
      bool first = true;
      for (int32_t k = 0; k < i && first; ++k) first = mol->atomic_number[k] != Z;
      if (first)
        std::printf(" atomic number %3d:  a = %12.6e, c = %12.6e\n", Z, mol->nucleus_exponent[i],
                    mol->nucleus_prefactor[i]);
    }
  }
  mol_write(name, mol);
  mem_release(mol);
}

}  // namespace kelvane
