// Superposed atomic density.
#include "properties/atomic_density.h"

#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// The master turns the vectors and occupations stored in the basis blocks into one packed lower
// triangle, while the other nodes only take part in the reads. Each atom fills just its own
// diagonal block, so elements between atoms stay zero. Atoms lacking either table are skipped.
void prop_superposed_atomic_density(const char* molecule, const char* basis, const char* out) {
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  if (run_state.master) {
    const int64_t N = bas->nfunc, np = N * (N + 1) / 2;
    double* D = mem_take<double>(np + 1);
    vec_fill(D, 0.0, np);
    for (int32_t A = 0; A < bas->natom; ++A) {
      const AtomBasis* block = bas->blocks[A];
      const int64_t s = bas->atom_function_offset[A], c = block->nfunc;
      if (block->atomic_matrix == nullptr || block->atomic_vector2 == nullptr) continue;
      for (int64_t k = 0; k < c; ++k) {
        const double occupation = block->atomic_vector2[k];
        if (occupation == 0.0) continue;
        const double* v = block->atomic_matrix + k * c;
        for (int64_t i = 0; i < c; ++i) {
          // Row s + i of the packed triangle, moved on to the atom's first column: s = 3, i = 1
          // gives offset 4 * 5 / 2 + 3 = 13.
          double* row = D + (s + i) * (s + i + 1) / 2 + s;
          const double a = occupation * v[i];
          for (int64_t j = 0; j <= i; ++j) row[j] += a * v[j];
        }
      }
    }
    rec_write(out, 0, D, 8 * np);
    mem_release(D);
  }
  mem_release(mol);
}

}  // namespace kelvane
