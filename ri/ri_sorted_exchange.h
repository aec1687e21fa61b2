// Exchange energies and matrices from the sorted orbital-pair intermediates
// (ri_sorted.h): pair exchange energies with their back-transformation
// factors, the diagonal pair exchange integrals, the AO exchange matrix from
// the owners' complete blocks and the exchange gradient densities. The
// inverse metric is the first packed triangle of the metric record. All
// nodes call together; sums go to the master, which alone writes and prints.
#pragma once

#include <cstdint>

namespace kelvane {

// P = -V^-1 R per owned orbital (written to `p_values` on R's layout);
// Koo(a, a') = sum over m of R(m,a',a) P(m,a',a); the master stores the sum
// of all Koo elements in *energy and writes Koo (o2 x o2) to `koo` when it
// is named ("EKoo").
void ri_pair_exchange_energy(const char* r_values, const char* p_values, const char* layout, const char* metric,
                             const char* koo, double* energy);
// Kvo(a, a') = sum over m, m' of R(m,a',a) V^-1(m,m') R(m',a',a); the master
// writes o1 x o2 doubles (a o2 + a') and prints "Kvo:" with the matrix
// ("EKvo").
void ri_pair_exchange_integrals(const char* r_values, const char* layout, const char* metric, const char* out);
// K(n, n') = -sum over owned a of R(n,a) V^-1 R(n',a)^T, summed over the
// nodes; the master writes the packed matrix ("ri_FKnn").
void ri_exchange_matrix_from_owned_orbitals(const char* owner_values, const char* owner_layout, const char* metric,
                                            const char* out);
// On the pair densities P of ri_pair_exchange_energy: "PMM" = [-0.5 e d d^T
// if e, else old] + sum over pairs of 0.5 f P P^T; every pair block becomes
// f P, plus f d on the orbital's own pair ("PKoo").
void ri_pair_gradient_densities(const char* p_values, const char* layout, const char* pmm, const char* fit,
                                double e, double f);

// Robust pair exchange of the stored-integral chain R and the pair-local fit
// chain Q (both own the same orbitals in the same order), with the metric V
// (third triangle of the metric record): per owned orbital a and pair-domain
// orbital a', Koo = 2 R.Q - Q V Q on Q's rows and fitting functions; writes
// -Q (on R's layout) to `p_values` and V Q - R (on Q's layout) to
// `v_values`; the master stores -sum Koo in *energy and prints "EK=" and
// "Koo:" with the matrix.
void ri_robust_pair_exchange(const char* r_values, const char* p_values, const char* r_layout, const char* q_values,
                             const char* v_values, const char* q_layout, const char* metric, double* energy);
// Copies the entries of every fitting function that both lists cover from
// `source` into `target` (each at its position in its own list); the lists
// may be of different granularity (shells and atoms).
void ri_copy_common_fit_functions(double* target, const double* source, const int32_t* target_offsets,
                                  const int32_t* source_offsets, const int32_t* target_fits,
                                  const int32_t* source_fits, int32_t target_count, int32_t source_count);
// Rows of the common domain orbitals of a source pair block moved into a
// zeroed target block (rows of target_length and source_length).
void ri_reindex_pair_block(double* target, const double* source, const int32_t* target_offsets,
                           const int32_t* source_offsets, const int32_t* target_fits, const int32_t* source_fits,
                           const int32_t* target_domain, const int32_t* source_domain, int32_t target_fit_count,
                           int32_t source_fit_count, int32_t target_domain_size, int32_t source_domain_size,
                           int64_t target_row, int64_t source_row);

// full(f_r, f_c) += sub(r, c): the reverse of ri_extract_packed_subblock.
void ri_add_packed_subblock(double* full, const double* sub, const int32_t* offsets, const int32_t* shells,
                            int32_t count);
// The segments of the listed shells, one after another; returns the length.
int64_t ri_extract_vector_segments(const double* full, double* out, const int32_t* offsets, const int32_t* list,
                                   int32_t count);

}  // namespace kelvane
