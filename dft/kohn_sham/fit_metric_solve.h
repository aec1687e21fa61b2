// Solves with the Coulomb metric of the fitting basis, V + shift 1, in the
// factorised forms that the Kohn-Sham SCF keeps in record "invA":
//   mode 0: the packed L D L^T factor of V (the shift is not applied);
//   mode 1, 2: the packed Householder reflectors of the tridiagonal reduction
//   of V, followed by the m diagonal and the m off-diagonal elements of T;
//   mode 2 adds one correction step to the tridiagonal solve.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

struct Basis;

// Doubles of the factor record for m fitting functions.
inline int64_t dft_fit_factor_size(int64_t m, int32_t mode) {
  return m * (m + 1) / 2 + (mode != 0 ? 2 * m : 0);
}

// Replaces the packed metric V (with room for dft_fit_factor_size doubles)
// by its factor. Mode 0 on the calling node alone; modes 1 and 2 are
// collective (all nodes call, V on the master).
void dft_factor_fit_metric(double* V, int32_t m, int32_t mode);

// The Coulomb metric of the fitting basis, factorised in `mode`: the
// master's copy (dft_fit_factor_size doubles), empty on the other nodes.
// Collective.
std::vector<double> dft_fit_metric_factor(const Basis* fit, int32_t mode);

// x = (V + shift 1)^-1 b for count right-hand sides of length m stored one
// after another; out may equal rhs. Master only.
void dft_solve_fit_metric(const double* factor, double* out, const double* rhs, double shift, int32_t m,
                          int32_t count, int32_t mode);

}  // namespace kelvane
