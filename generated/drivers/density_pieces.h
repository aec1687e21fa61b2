// Density pieces of the generated drivers that MP2 and CIS need: products
// of two singles or two doubles arrays added into the one- and two-particle
// blocks (same letters and shapes as the molecular-orbital blocks). None
// clears an output, allocates or prints; the same array may be passed as
// both inputs; no output may share storage with an input.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals, singles A and B (a + Nv i):
//   Doo(i,j) -= 1/2 sum_c [A(c,i) B(c,j) + B(c,i) A(c,j)]
//   Dvv(a,b) += 1/2 sum_k [A(a,k) B(b,k) + B(a,k) A(b,k)]
//   Pvovo(a,i,b,j) -= 1/2 [A(a,j) B(b,i) + B(a,j) A(b,i)]   (skipped when null)
void gk_s_dens_d_z1t1(const double* A, const double* B, double* Doo, double* Dvv, double* Pvovo, int32_t No,
                      int32_t Nv);

// Closed shell, singles A and B:
//   Dvv(a,b) += sum_k [A(a,k) B(b,k) + B(a,k) A(b,k)]
//   Doo(i,j) -= sum_c [A(c,i) B(c,j) + B(c,i) A(c,j)]
//   with Pvvoo given: Pvvoo(a,b,i,j) += 2 [A(a,i) B(b,j) + B(a,i) A(b,j)] and
//   Pvovo(a,i,b,j) -= [A(a,j) B(b,i) + B(a,j) A(b,i)]; a null Pvvoo skips both.
void gk_r_dens_d_z1t1(const double* A, const double* B, double* Doo, double* Dvv, double* Pvovo, double* Pvvoo,
                      int32_t No, int32_t Nv);

// Closed shell, doubles A and B, B~ = 2 B(a,b,i,j) - B(b,a,i,j):
//   Doo(i,j) -= s sum_{a,b,k} [A(a,b,k,i) B~(a,b,k,j) + B~(a,b,k,i) A(a,b,k,j)]
//   Dvv(a,b) += s sum_{c,k,l} [A(a,c,k,l) B~(b,c,k,l) + B~(a,c,k,l) A(b,c,k,l)]
// each skipped when null.
void gk_r_dens_d_z2t2_scaled(const double* A, const double* B, double* Doo, double* Dvv, double s, int32_t No,
                             int32_t Nv);

// Y(a,b,i,j) += s (2 X(a,b,i,j) - X(b,a,i,j)).
void gk_r_amp_t2_spin_adapt(const double* X, double* Y, double s, int32_t No, int32_t Nv);

}  // namespace kelvane
