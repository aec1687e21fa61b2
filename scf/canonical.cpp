// Canonicalisation of orbitals within blocks.
#include "scf/canonical.h"

#include <cstring>

#include "linalg/diag.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Diagonalises F (packed n) in the block of count orbital rows C (T: count
// rows of scratch, P packed count, V count^2, e count); the block rows are
// replaced by V C. Collective.
void canonicalize_rows(const double* F, double* C, double* T, double* P, double* V, double* e,
                       int32_t n, int32_t count) {
  // Two steps bring F into the block: T = C F, then the packed count x count matrix P of F between
  // the block's orbitals.
  la_matrix_multiply(F, C, T, n, n, count, 0, 1, 1, 1.0, 0.0);
  la_matrix_multiply(C, T, P, count, n, count, -1, 1, 0, 1.0, 0.0);
  la_diagonalize(P, V, e, count);
  // The product goes to T because C is still being read; the copy back runs on the master alone,
  // since the other nodes hold null pointers.
  la_matrix_multiply(C, V, T, n, count, count, 1, 1, 1, 1.0, 0.0);
  if (run_state.master) vec_copy(C, T, static_cast<int64_t>(n) * count);
}

}  // namespace

// Couplings between different blocks are never removed, so the result diagonalises F just within
// each block.
void scf_diagonalize_blocks(const char* fa, const char* fb, const char* orbitals, const char* energies,
                            const char* spin_difference, int32_t n, int32_t a, int32_t b) {
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), n2 = static_cast<int64_t>(n) * n;
  const bool average = fb != nullptr && std::strcmp(fb, fa) != 0;
  double *C = nullptr, *T = nullptr, *F = nullptr, *P = nullptr, *V = nullptr, *e = nullptr;
  if (master) {
    // One allocation, sized for a block of all n orbitals, so each block reuses T, V and P. P also
    // serves as the buffer for Fb before the first block overwrites it.
    C = mem_take(3 * n2 + 2 * np + n);
    T = C + n2;
    V = T + n2;
    F = V + n2;
    P = F + np;
    e = P + np;
    scf_read_doubles(orbitals, 0, C, n2);
    scf_read_doubles(fa, 0, F, np);
    if (average) {
      scf_read_doubles(fb, 0, P, np);
      for (int64_t k = 0; k < np; ++k) F[k] = (F[k] + P[k]) * 0.5;
    }
  }
  // With n = 10, a = 3 and b = 2 the blocks start at 0, 3 and 5 and hold 3, 2 and 5 orbitals.
  const int32_t first[3] = {0, a, a + b};
  const int32_t count[3] = {a, b, n - a - b};
  tim_section("Diagonalization", '-');
  for (int k = 0; k < 3; ++k) {
    if (count[k] < 1) continue;
    canonicalize_rows(F, master ? C + static_cast<int64_t>(n) * first[k] : nullptr, T, P, V,
                      master ? e + first[k] : nullptr, n, count[k]);
  }
  tim_section("Diagonalization", '+');
  if (master) {
    scf_write_doubles(orbitals, 0, C, n2);
    scf_write_doubles(energies, 0, e, n);
  }
  // Needs fb to be named. Fa is read again because F may hold the average by now, and e can be
  // reused since the energies are already written.
  if (spin_difference != nullptr) {
    if (master) {
      scf_read_doubles(fa, 0, F, np);
      scf_read_doubles(fb, 0, P, np);
      for (int64_t k = 0; k < np; ++k) F[k] = (F[k] - P[k]) * 0.5;
    }
    la_matrix_multiply(F, C, T, n, n, n, 0, 1, 1, 1.0, 0.0);
    if (master) {
      // Row i of T is F times orbital i, so the dot product gives the diagonal element without
      // forming the full matrix.
      for (int32_t i = 0; i < n; ++i)
        e[i] = vec_dot(C + static_cast<int64_t>(n) * i, T + static_cast<int64_t>(n) * i, n);
      scf_write_doubles(spin_difference, 0, e, n);
    }
  }
  if (master) mem_release(C);
}

void scf_canonicalize_block(const char* fock, const char* orbitals, const char* rotation,
                            const char* energies, int32_t n, int32_t first, int32_t count) {
  // All nodes must pass the same count, or some would skip the collective steps below.
  if (count < 1) return;
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), nc = static_cast<int64_t>(n) * count,
                cc = static_cast<int64_t>(count) * count;
  double *F = nullptr, *C = nullptr, *T = nullptr, *P = nullptr, *V = nullptr, *e = nullptr;
  if (master) {
    F = mem_take(np + 2 * nc + cc + scf_packed_size(count) + count);
    C = F + np;
    T = C + nc;
    V = T + nc;
    P = V + cc;
    e = P + scf_packed_size(count);
    scf_read_doubles(fock, 0, F, np);
    // Reads just the block's rows, starting at element n * first; the other orbitals of the record
    // stay untouched.
    scf_read_doubles(orbitals, static_cast<int64_t>(n) * first, C, nc);
  }
  canonicalize_rows(F, C, T, P, V, e, n, count);
  if (master) {
    scf_write_doubles(orbitals, static_cast<int64_t>(n) * first, C, nc);
    scf_write_doubles(energies, first, e, count);
    if (rotation != nullptr) scf_write_doubles(rotation, 0, V, cc);
    mem_release(F);
  }
}

}  // namespace kelvane
