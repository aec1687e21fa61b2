// Record operations of the SCF codes.
#include "scf/scf_records.h"

#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Runs vector and matrix operations on named records by reading them into a temporary workspace,
// computing there and writing the result back. Offsets and counts are in doubles and become bytes
// only in the two access functions, which leave the record untouched for a count of zero or less.
// The slice operations work on whichever node calls them; scf_records_combine adds the master
// test, and the change-build steps rest on it. In the collective routines the master alone reads
// and writes, while every node joins the multiplication, the others with null pointers.
void scf_read_doubles(const char* name, int64_t offset, double* buffer, int64_t count) {
  if (count > 0) rec_read(name, 8 * offset, buffer, 8 * count);
}

void scf_write_doubles(const char* name, int64_t offset, const double* buffer, int64_t count) {
  if (count > 0) rec_write(name, 8 * offset, buffer, 8 * count);
}

// ------------------------------------------------------------ slices

void scf_record_axpby(const char* out, const char* a, const char* b, double alpha, double beta,
                      int32_t out_offset, int32_t a_offset, int32_t b_offset, int32_t count) {
  if (count <= 0) return;
  // Widened before doubling, since twice a large 32-bit count would overflow.
  double* x = mem_take(2 * static_cast<int64_t>(count));
  double* y = x + count;
  if (alpha == 0) {
    // Filling with zeros instead of scaling by zero avoids reading A at all, and keeps any NaN or
    // infinity in it out of the result.
    vec_fill(x, 0.0, count);
  } else {
    scf_read_doubles(a, a_offset, x, count);
    vec_scale(x, alpha, count);
  }
  if (beta != 0) {
    scf_read_doubles(b, b_offset, y, count);
    vec_axpy(x, y, beta, count);
  }
  // Both inputs are fully in memory before this write, which is what lets the output be one of
  // them, even with overlapping slices.
  scf_write_doubles(out, out_offset, x, count);
  mem_release(x);
}

void scf_records_combine(const char* const* to, const char* const* first, const char* const* second, double sign,
                         int32_t count, int64_t np) {
  // Without `second`, the factor passed on is 0, so the null name is never read. The slice routine
  // counts in 32 bits, so np must fit in an int32_t.
  if (!run_state.master) return;
  for (int32_t s = 0; s < count; ++s)
    scf_record_axpby(to[s], first[s], second ? second[s] : nullptr, 1.0, second ? sign : 0.0, 0, 0, 0,
                     static_cast<int32_t>(np));
}

// The order matters: the change needs the old previous densities, which the second call replaces.
// With a density of 5 and a previous value of 3, the change becomes 2 and the previous value 5.
void scf_change_build_densities(const ScfChangeRecords& c) {
  scf_records_combine(c.change, c.densities, c.previous, -1.0, c.density_sets, c.np);
  scf_records_combine(c.previous, c.densities, nullptr, 0.0, c.density_sets, c.np);
}

void scf_change_build_matrices(ScfChangeBuilds* b, bool from_change, const ScfChangeRecords& c) {
  // Done before the early return below, so the matrices are whole even when nothing is kept for a
  // later build. Sums of 10 and a change part of 2 give matrices of 12, and the sums then become
  // 12 too.
  if (from_change) scf_records_combine(c.matrices, c.matrices, c.sums, 1.0, c.matrix_sets, c.np);
  if (!scf_change_build_done(b, from_change)) return;
  // A build from the change already stored its densities in scf_change_build_densities; a whole
  // build has not, so it stores them here. Otherwise the next change would be taken against the
  // wrong densities.
  if (!from_change) scf_records_combine(c.previous, c.densities, nullptr, 0.0, c.density_sets, c.np);
  scf_records_combine(c.sums, c.matrices, nullptr, 0.0, c.matrix_sets, c.np);
}

void scf_record_dot(const char* a, const char* b, double* result, int32_t a_offset,
                    int32_t b_offset, int32_t count) {
  // An empty slice gives 0 without taking workspace or touching either record.
  if (count <= 0) {
    *result = 0;
    return;
  }
  double* x = mem_take(2 * static_cast<int64_t>(count));
  double* y = x + count;
  scf_read_doubles(a, a_offset, x, count);
  scf_read_doubles(b, b_offset, y, count);
  *result = vec_dot(x, y, count);
  mem_release(x);
}

void scf_record_max_abs(const char* name, double* result, int32_t offset, int32_t count) {
  if (count <= 0) {
    *result = 0;
    return;
  }
  double* x = mem_take(count);
  scf_read_doubles(name, offset, x, count);
  *result = vec_max_abs(x, count);
  mem_release(x);
}

// ------------------------------------------------------------ densities, transforms

void scf_density_from_orbitals(const char* density, const char* difference, const char* orbitals,
                               int32_t n, int32_t occupied) {
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), no = static_cast<int64_t>(n) * occupied;
  double* C = nullptr;
  double* D = nullptr;
  if (master) {
    // C first holds the orbitals and later the packed difference, so it gets the larger of the two
    // sizes. With n = 10 and 2 occupied orbitals, that is 55 doubles rather than 20.
    C = mem_take((no > np ? no : np) + np);
    D = C + (no > np ? no : np);
    scf_read_doubles(orbitals, 0, C, no);
  }
  la_matrix_multiply(C, C, D, n, occupied, n, 1, -1, 0, 1.0, 0.0);
  if (master) {
    // The density record still holds the old density here, and must be read before the new one is
    // written below. The orbitals are no longer needed, so C takes -D_old + D_new.
    if (difference != nullptr) {
      scf_read_doubles(density, 0, C, np);
      vec_scale(C, -1.0, np);
      vec_axpy(C, D, 1.0, np);
      scf_write_doubles(difference, 0, C, np);
    }
    scf_write_doubles(density, 0, D, np);
    mem_release(C);
  }
}

void scf_transform_to_mo(const char* out, const char* diagonal, const char* matrix,
                         const char* orbitals, int32_t n, int32_t count) {
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), nc = static_cast<int64_t>(n) * count;
  double *M = nullptr, *C = nullptr, *T = nullptr;
  if (master) {
    M = mem_take(np + 2 * nc);
    C = M + np;
    T = C + nc;
    scf_read_doubles(matrix, 0, M, np);
    scf_read_doubles(orbitals, 0, C, nc);
  }
  // T = M C^T as count rows of n. After this M is no longer needed and can receive the result.
  la_matrix_multiply(M, C, T, n, n, count, 0, 1, 1, 1.0, 0.0);
  // The count x count result fits where M was (count <= n).
  la_matrix_multiply(C, T, M, count, n, count, -1, 1, 0, 1.0, 0.0);
  if (master) {
    scf_write_doubles(out, 0, M, scf_packed_size(count));
    if (diagonal != nullptr) {
      // C is reused for the diagonal, as the orbitals are finished with by now.
      vec_get_diagonal(M, C, 0, count, 0);
      scf_write_doubles(diagonal, 0, C, count);
    }
    mem_release(M);
  }
}

namespace {

// Orthonormalises the n orbitals in C (rows) in the metric S, collectively.
void orthonormalize_rows(const double* S, double* C, double* SC, int32_t n) {
  // SC holds S times each orbital in the same row order as C, giving the orthonormalisation its
  // metric products.
  la_matrix_multiply(S, C, SC, n, n, n, 0, 1, 1, 1.0, 0.0);
  la_orthonormalize(C, SC, n, n);
}

}  // namespace

void scf_orthonormalize_orbitals(const char* overlap, const char* orbitals, int32_t n) {
  // With k = n, all rows come from the source and the second read has a count of zero, so using
  // one record for both is fine.
  scf_copy_orthonormal_orbitals(overlap, orbitals, orbitals, n, n);
}

void scf_copy_orthonormal_orbitals(const char* overlap, const char* source, const char* destination,
                                   int32_t n, int32_t k) {
  tim_section("Orthogonalize", '-');
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), n2 = static_cast<int64_t>(n) * n,
                nk = static_cast<int64_t>(n) * k;
  double *S = nullptr, *C = nullptr, *SC = nullptr;
  if (master) {
    S = mem_take(np + 2 * n2);
    C = S + np;
    SC = C + n2;
    scf_read_doubles(overlap, 0, S, np);
    scf_read_doubles(source, 0, C, nk);
    // The remaining rows must be read before the destination is overwritten. With n = 10 and k =
    // 3, 30 doubles come from the source and 70 from the destination, starting at offset 30.
    // Gram-Schmidt in row order keeps the space spanned by the first k orbitals.
    scf_read_doubles(destination, nk, C + nk, n2 - nk);
  }
  orthonormalize_rows(S, C, SC, n);
  if (master) {
    scf_write_doubles(destination, 0, C, n2);
    mem_release(S);
  }
  tim_section("Orthogonalize", '+');
}

// ------------------------------------------------------------ master-only products

void scf_packed_times_block_records(const char* a, const char* b, const char* out, int32_t n,
                                    int32_t m) {
  if (!run_state.master) return;
  const int64_t np = scf_packed_size(n), nm = static_cast<int64_t>(n) * m;
  double* A = mem_take(np + 2 * nm);
  double* B = A + np;
  double* R = B + nm;
  scf_read_doubles(a, 0, A, np);
  scf_read_doubles(b, 0, B, nm);
  vec_packed_times_vectors_compensated(A, B, R, n, m);
  scf_write_doubles(out, 0, R, nm);
  mem_release(A);
}

void scf_block_product_record(const char* out, const char* a, const char* b, int32_t m,
                              int32_t n) {
  if (!run_state.master) return;
  const int64_t np = scf_packed_size(n), nm = static_cast<int64_t>(n) * m;
  double* R = mem_take(np + 2 * nm);
  double* A = R + np;
  double* B = A + nm;
  scf_read_doubles(a, 0, A, nm);
  scf_read_doubles(b, 0, B, nm);
  // Only the lower triangle is formed, so the record stands for the full product A B^T only when
  // that product is symmetric.
  la_multiply_blocked(A, B, R, n, m, n, -1, 1, 0, 1.0, 0.0);
  scf_write_doubles(out, 0, R, np);
  mem_release(R);
}

void scf_packed_outer_product_record(const char* matrix, const char* vectors, double alpha,
                                     double beta, int32_t n, int32_t k) {
  if (!run_state.master) return;
  const int64_t np = scf_packed_size(n);
  double* M = mem_take(np + static_cast<int64_t>(n) * k);
  double* V = M + np;
  scf_read_doubles(vectors, 0, V, static_cast<int64_t>(n) * k);
  // With beta 0 the record may hold anything, since M starts from zeros.
  if (beta == 0) {
    vec_fill(M, 0.0, np);
  } else {
    scf_read_doubles(matrix, 0, M, np);
  }
  // Tested before y is set and before the matrix is written, so another k leaves the matrix record
  // unchanged.
  if (k != 1 && k != 2) {
    mem_release(M);
    run_fatal_stop();
  }
  // For k = 1, y is x itself, and the symmetric form (x y^T + y x^T)/2 reduces to x x^T: x = (1,
  // 2) gives (2 + 2)/2 = 2 off the diagonal.
  const double* y = k == 1 ? V : V + n;
  vec_rank_update(M, V, y, n, n, 0, alpha, beta);
  scf_write_doubles(matrix, 0, M, np);
  mem_release(M);
}

}  // namespace kelvane
