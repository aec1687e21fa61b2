// The superposed density of the free atoms at the nuclei, block-diagonal over
// the atoms in the orbital basis.
#pragma once

namespace kelvane {

// All nodes read "Molecule" and "Basis"; the master writes the packed
// density sum over atoms of sum_k occ_k c_k c_k^T (the atomic solutions
// stored in the basis blocks) to `out`.
void prop_superposed_atomic_density(const char* molecule, const char* basis, const char* out);

}  // namespace kelvane
