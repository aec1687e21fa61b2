// Record operations of the SCF codes: linear combinations, dot products and
// largest elements of record slices, densities from orbital records,
// transformations into an orbital basis, orthonormalisation of orbital
// records, and three products of packed symmetric matrices with blocks of
// vectors.
//
// Orbital records hold n orbitals of n coefficients, orbital after orbital;
// packed records hold a symmetric n x n matrix as its lower triangle
// (n(n+1)/2 doubles); block records hold m vectors of n doubles. Slice
// offsets and counts are in doubles.
//
// Collective (every node calls them with the same arguments; the master
// reads and writes): scf_density_from_orbitals, scf_transform_to_mo,
// scf_orthonormalize_orbitals, scf_copy_orthonormal_orbitals.
// Master only (other nodes return at once): scf_packed_times_block_records,
// scf_block_product_record, scf_packed_outer_product_record.
// No node test (they act on the caller's store): the three slice operations.
#pragma once

#include <cstdint>

#include "scf/change_builds.h"

namespace kelvane {

// out[o .. o+count) = alpha A[a ..) + beta B[b ..); A is not read when alpha
// is 0, B not when beta is 0. out may be A or B.
void scf_record_axpby(const char* out, const char* a, const char* b, double alpha, double beta,
                      int32_t out_offset, int32_t a_offset, int32_t b_offset, int32_t count);
// Records of np doubles, on the master (nothing elsewhere): to[s] =
// first[s] + sign second[s] (a copy of first[s] without `second`) for the
// `count` sets s.
void scf_records_combine(const char* const* to, const char* const* first, const char* const* second, double sign,
                         int32_t count, int64_t np);

// The records of two-electron builds from the density change
// (scf/change_builds.h): the densities, their values at the previous build
// and their change; the matrices built and their sums so far.
struct ScfChangeRecords {
  const char* const* densities;
  const char* const* previous;
  const char* const* change;
  int32_t density_sets;
  const char* const* matrices;
  const char* const* sums;
  int32_t matrix_sets;
  int64_t np;
};
// Before a build from the change: change = densities - previous, and the
// densities kept as the previous ones.
void scf_change_build_densities(const ScfChangeRecords& c);
// After a build: one from the change adds the sums so far to its matrices;
// then, unless the builds are whole ones to the end, the densities (of a
// whole build) and the matrices are kept for the next build.
void scf_change_build_matrices(ScfChangeBuilds* b, bool from_change, const ScfChangeRecords& c);

// *result = sum A[a+i] B[b+i], i < count.
void scf_record_dot(const char* a, const char* b, double* result, int32_t a_offset,
                    int32_t b_offset, int32_t count);
// *result = largest |x| of the slice (0 for count 0).
void scf_record_max_abs(const char* name, double* result, int32_t offset, int32_t count);

// Packed D = sum over the first `occupied` orbitals of c c^T (no factor 2);
// with a difference record also D_new - D_old there.
void scf_density_from_orbitals(const char* density, const char* difference, const char* orbitals,
                               int32_t n, int32_t occupied);
// Packed count x count matrix C M C^T over the first count orbitals, and
// optionally its diagonal.
void scf_transform_to_mo(const char* out, const char* diagonal, const char* matrix,
                         const char* orbitals, int32_t n, int32_t count);
// Gram-Schmidt of all n orbitals of the record in the metric S, in place.
void scf_orthonormalize_orbitals(const char* overlap, const char* orbitals, int32_t n);
// The first k orbitals from `source`, orbitals k .. n-1 from `destination`;
// all n orthonormalised in order and written to `destination`.
void scf_copy_orthonormal_orbitals(const char* overlap, const char* source, const char* destination,
                                   int32_t n, int32_t k);

// out row r = A (packed n x n) times row r of B, for m rows, each element
// summed in twice the precision (A may be an ill-conditioned inverse metric).
void scf_packed_times_block_records(const char* a, const char* b, const char* out, int32_t n,
                                    int32_t m);
// out(i, j) = sum over k < m of A(i, k) B(j, k), i >= j (packed n x n);
// A and B are n rows of m.
void scf_block_product_record(const char* out, const char* a, const char* b, int32_t m,
                              int32_t n);
// M = beta M + alpha x x^T (k = 1) or beta M + alpha (x y^T + y x^T)/2
// (k = 2), x and y the vectors of V; other k stop the run without a
// message. M is not read when beta is 0.
void scf_packed_outer_product_record(const char* matrix, const char* vectors, double alpha,
                                     double beta, int32_t n, int32_t k);

// Doubles-based access to records, for the SCF code.
inline int64_t scf_packed_size(int64_t n) { return n * (n + 1) / 2; }
void scf_read_doubles(const char* name, int64_t offset, double* buffer, int64_t count);
void scf_write_doubles(const char* name, int64_t offset, const double* buffer, int64_t count);

}  // namespace kelvane
