// Shared pieces of the Dirac-Coulomb Hartree-Fock and MP2 codes: transfers of
// long double arrays between the nodes, the record-space check of the large
// per-node records, and the dense spinor algebra on the master.
#pragma once

#include <cstdint>
#include <vector>

#include "relativistic/kohn_sham/complex_matrix.h"

namespace kelvane {

// Collective transfers of `count` doubles (any length; int32 pieces).
void dc_broadcast_doubles(double* x, int64_t count);
void dc_broadcast_doubles_from(double* x, int64_t count, int32_t root);
void dc_sum_doubles(double* x, int64_t count);
void dc_sum_doubles_onto(double* x, int64_t count, int32_t root);

// Collective: stops every node with a message naming the record, the node
// and the bytes when some node's record store cannot take `bytes` more.
void dc_require_record_space(const char* record, int64_t bytes, const char* what);

// Master: a packed Hermitian record as a full matrix, and back.
ComplexMatrix dc_read_hermitian(const char* record, int32_t n);
void dc_write_hermitian(const char* record, const ComplexMatrix& M);
// Master: `count` spinors of `n` coefficients from spinor `first`, and back.
ComplexMatrix dc_read_spinors(const char* record, int32_t n, int32_t first, int32_t count);
void dc_write_spinors(const char* record, const ComplexMatrix& C, int32_t first);
// Columns first .. first + count - 1 of C.
ComplexMatrix dc_columns(const ComplexMatrix& C, int32_t first, int32_t count);

// Gives every column the phase that makes its largest-modulus element real
// and positive (the first of equal moduli).
void dc_fix_phases(ComplexMatrix& C);

}  // namespace kelvane
