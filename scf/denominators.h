// Orbital-energy denominators: element-wise kernels over occupied-virtual
// arrays (nocc rows of nvirt doubles, element (i, a) at i nvirt + a) and
// over packed pair arrays (element (i, j), j <= i, at i(i+1)/2 + j). No
// allocation, no records; out may be the same array as in.
#pragma once

#include <cstdint>

namespace kelvane {

// in given: out(i,a) += (e_virt[a] - e_occ[i]) in(i,a); null: out(i,a) = e_virt[a] - e_occ[i].
void scf_apply_energy_gaps(double* out, const double* in, const double* e_occ, const double* e_virt,
                           int32_t nocc, int32_t nvirt);
// out(i,a) = in(i,a) / (e_virt[a] - e_occ[i] + shift); no test on the divisor.
void scf_divide_by_energy_gaps(double* out, const double* in, const double* e_occ,
                               const double* e_virt, double shift, int32_t nocc, int32_t nvirt);
// out(i,a) += (e_virt[a] - e_occ[i] + shift) in(i,a).
void scf_apply_shifted_energy_gaps(double* out, const double* in, const double* e_occ,
                                   const double* e_virt, double shift, int32_t nocc, int32_t nvirt);
// in given: out(i,j) += (e[i] - e[j]) in(i,j); null: out(i,j) = e[i] - e[j], j <= i.
void scf_apply_energy_gaps_packed(double* out, const double* in, const double* e, int32_t n);

}  // namespace kelvane
