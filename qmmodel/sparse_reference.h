// The reference energy of the QM model on the sparse path: the energy of the
// neutral-atom reference (every atom with its reference occupations) summed
// over the atoms and the atom pairs of a pattern, and its gradient. An
// atom's own terms come with its pattern row's self entry: the constant
// "ea", the repulsion of its one-centre tensor (and the three-body
// repulsion "ha" where the parameters have it), the change of that
// repulsion by every neighbour of its environment list; every other entry
// gives the reference pair energy of the two atoms.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// Sets *energy to 0 and adds every term. pattern: the symmetric set-1 atom
// pair pattern (column atoms, row starts), each pair once; environment: the
// neighbours of each atom (neighbours, starts; the self entry is skipped).
void qm_sparse_sum_reference_energy(double* energy, const double* xyz, const int32_t* z, QmData* data,
                                    const int32_t* pattern_columns, const int32_t* pattern_row_starts,
                                    const int32_t* environment, const int32_t* environment_starts, int32_t n);
// Adds the gradient of the same terms (3 n).
void qm_sparse_add_reference_gradient(double* gradient, const double* xyz, const int32_t* z, QmData* data,
                                      const int32_t* pattern_columns, const int32_t* pattern_row_starts,
                                      const int32_t* environment, const int32_t* environment_starts, int32_t n);

}  // namespace kelvane
