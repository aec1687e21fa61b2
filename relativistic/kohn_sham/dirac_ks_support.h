// Small dense helpers of the Dirac-Coulomb Kohn-Sham codes (master only):
// packed and full symmetric matrices and the record reads they share.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

struct Basis;

inline int64_t dc_packed(int64_t n) { return n * (n + 1) / 2; }

// Full n x n symmetric matrix from a packed lower triangle.
std::vector<double> dc_unpack(const double* packed, int32_t n);
// Packed lower triangle of a full matrix (its lower half).
void dc_pack(double* packed, const std::vector<double>& full, int32_t n);
// C = A B for full row-major matrices: A m x k, B k x n.
std::vector<double> dc_multiply(const std::vector<double>& A, const std::vector<double>& B, int32_t m, int32_t k,
                                int32_t n);
// The first `count` doubles of a record.
std::vector<double> dc_read(const char* name, int64_t offset, int64_t count);
double dc_read_double(const char* name);
int32_t dc_read_int(const char* name);
void dc_write_double(const char* name, double value);
void dc_write_int(const char* name, int32_t value);

// Every node: the Coulomb metric of the fitting basis, its L D L^T factor
// written to "invA" and returned on the master (empty elsewhere). A pivot
// that is not positive (a singular metric) stops the run with a message
// naming `method`.
std::vector<double> dc_factor_fit_metric(const Basis* fit, const char* method);

}  // namespace kelvane
