// The fitted Coulomb term from the stored three-centre integrals (index and
// values records of intd_three_centre_store): projections of densities,
// gamma_P = sum over m, n of (mn|P) D_mn, and Coulomb matrices, J_mn = sum
// over P of (mn|P) c_P. Each node streams its own records once; the results
// are summed onto the master, which writes the output record at offset 0.
// Densities and Coulomb matrices: `sets` packed symmetric matrices of the
// orbital basis (off-diagonal elements not doubled); fit vectors: `sets`
// vectors of nfit. Inputs are read by the master and broadcast. All nodes
// call together. The partner lists of the index must be mutual (the store
// guarantees it).
#pragma once

#include <cstdint>

namespace kelvane {

// n doubles broadcast from the master / summed onto the master, in pieces
// that fit a message count.
void intd_broadcast_doubles(double* x, int64_t n);
void intd_sum_doubles_onto_master(double* x, int64_t n);

void intd_fit_project_density_stored(const char* index, const char* values, const char* density,
                                     const char* output, int32_t sets);
void intd_coulomb_from_fit_stored(const char* index, const char* values, const char* output,
                                  const char* coefficients, int32_t sets);

}  // namespace kelvane
