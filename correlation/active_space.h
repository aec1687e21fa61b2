// Active-space Hamiltonian and density transformations of the MCSCF and
// CISPT2 drivers.
//
// The subspace is orbitals first .. first + count - 1 of an orbital record
// (N rows of N coefficients, C(mu, p) at p N + mu); t, u, i, w run over it,
// P = count(count+1)/2 and pair(p, q) = p(p+1)/2 + q for p >= q.
//
// Four-index records are dealt out by their last subspace index w (node
// w mod nodes, local position w div nodes); one block per w:
//   (nn|oo): count packed triangles of order N, triangle i = (mu nu|i w)
//            (corr_transform_second_index makes it);
//   (no|oo): count sub-blocks of count rows t of N values,
//            (mu t|i w) at i count N + t N + mu;
//   (oo|oo): count packed triangles of order count, (u t|i w) at i P + pair(u,
//   t); (oo|oo) density: count rows of P values, row i = row pair(max(i,w),
//   min(i,w))
//            of the symmetric pair matrix;
//   (nn|no): the half-transformed layout of correlation/transform.h.
// An active pair matrix is the packed symmetric P x P matrix over the pairs,
// element (pair(w, v), pair(t, u)) = (t u|v w), held by the master; a record
// may hold several ("slots").
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. D_c = sum over the first `first` orbitals of C C^T (no factor
// 2) into `core_density`, F_c = H + 2J[D_c] - K[D_c] into `core_fock`, h =
// C_s F_c C_s^T (packed, order count) into `one_electron`; the master adds
// 2 tr(H D_c) + tr(G D_c) to *core_energy. The three out records are
// declared by the caller; `integrals` is the stored integral list.
void corr_active_core_hamiltonian(const char* one_electron, const char* core_fock, const char* core_density,
                                  const char* orbitals, const char* hamiltonian, const char* integrals,
                                  double* core_energy, int32_t N, int32_t first, int32_t count);
// Collective through the orbital broadcast; each declares its out record.
void corr_transform_third_index(const char* out, const char* in, const char* orbitals, int32_t N, int32_t first,
                                int32_t count);
void corr_transform_fourth_index(const char* out, const char* in, const char* orbitals, int32_t N, int32_t first,
                                 int32_t count);
// Collective: the distributed (oo|oo) blocks into one pair matrix on the
// master (record declared by the caller, P(P+1)/2 doubles).
void corr_gather_active_integrals(const char* out, const char* in, int32_t count);
// Collective: pair matrix `slot` of the master's record into the
// distributed (oo|oo) density layout.
void corr_scatter_active_density(const char* in, const char* out, int32_t slot, int32_t count);
// Adjoints of the forward steps: density (oo|oo) -> (no|oo) -> (nn|oo) ->
// (nn|no).
void corr_back_transform_fourth_index(const char* in, const char* out, const char* orbitals, int32_t N, int32_t first,
                                      int32_t count);
void corr_back_transform_third_index(const char* in, const char* out, const char* orbitals, int32_t N, int32_t first,
                                     int32_t count);
void corr_back_transform_second_index(const char* in, const char* out, const char* orbitals, int32_t N, int32_t first,
                                      int32_t count);

}  // namespace kelvane
